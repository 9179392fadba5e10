// The staging table of a data import: the source's rows copied into a free
// table of the system folder, which the one statement of an import reads.
//
// Promises:
// - Staging never costs a table: the name is "Temp" only when no file of
//   that name (any extension, any case) is in the folder, else the first
//   free "Temp1", "Temp2"...; the files of that name are removed when the
//   staging object goes, however the import ended.
// - Columns are named by position (C1, C2...), so no source name, however
//   long or strange, ever reaches a statement; an append's staging table
//   carries the new rows' keys in a last column RowID, written with the
//   rows (no update per row).
// - Every source column's staging type is known before anything is
//   written: a column without one is refused by name (db::Error).
// - The source is read once, row by row, through the batch copier's
//   free-table sink.
#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}

class ImportStaging {
public:
    // The staging table of the free-table folder the connection names.
    explicit ImportStaging(const QString &dbfConnection);
    ~ImportStaging();
    ImportStaging(const ImportStaging &) = delete;
    ImportStaging &operator=(const ImportStaging &) = delete;

    static inline const QString keyColumn = QStringLiteral("RowID");
    // The staging column of the source column at that 0-based position.
    static QString columnName(int position);
    // The first name of the folder that no file bears (see above).
    static QString freeName(const QString &folder);

    const QString &tableName() const { return name; }

    // Makes the table with one column per field of the source and, when a
    // key drawer is given, the RowID column, then copies every row of the
    // source (from its first) with a key drawn for each. Sizes of texts
    // count characters when sizeInCharacters is set.
    void fill(db::DataSet &source, bool sizeInCharacters, const std::function<qint32()> &drawKey = {});

private:
    void removeFiles() const;

    QString connection;
    QString folder;
    QString name;
    bool made = false; // files of the name are ours once the table is begun
};
