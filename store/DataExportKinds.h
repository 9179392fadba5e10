// The kinds of file the data export writes, in the order its save form
// offers them (Access, dBase 5.0, FoxPro, Excel 8.0, text), with what each
// tells the batch copier, and where an export may go.
//
// Promises: the destination texts are the ones the copier's destination
// table carries; the Excel and text ones name files that the copier writes
// itself, so nothing ever opens them. A table kind (dBase, FoxPro) writes a
// table named after the shown table into the folder of the chosen file, and
// never into a folder that holds a system, whose own tables it could
// replace.
#pragma once

#include "store/ADOBatchMove.h"

#include <QList>
#include <QString>

namespace DataExport {

struct Kind {
    QString type;      // the save form's type, in Qt's filter form
    quint8 sourceKind; // as Unit_Initialize::SourceKind counts kinds
    TADOBatchFileMode fileMode;
};

const QList<Kind> &Kinds();

// Whether the kind writes a table into the chosen file's folder rather than
// the chosen file.
bool WritesTable(const Kind &kind);

// The destination's connection text for the chosen file (a full path).
QString DestinationConnection(const Kind &kind, const QString &file);

// Whether the folder holds a system: a metadata store Data.mdb or a system
// file (.dbs), whatever the case of their letters.
bool HoldsSystem(const QString &folder);

// Where the save form starts: the system folder's "Data" folder when there
// is one, else the system folder itself.
QString InitialFolder(const QString &systemFolder);

} // namespace DataExport
