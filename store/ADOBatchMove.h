// The batch copier: copies the rows of a table or a query into a new (or
// an existing) free table or dBase table, a separated text file or an Excel
// workbook, showing its progress in a small window.
//
// Callers assign a source (the copier works on a clone of it with the
// same filter and sort, so the caller's cursor stays where it is), a
// destination table (owned by the copier from then on) and the mode, and
// call Execute once. With FieldList only the fields it names are copied,
// in its order; a name that is no field of the source is refused before
// anything is written.
//
// Promises of a copy (batCopy) into a table: every column's type is known
// and the new definition has been tried before the destination is dropped,
// so a copy that cannot be made leaves an existing destination as it was.
// A text or workbook file is written whole under a temporary name and only
// then replaces the file of that name. Execute returns as soon as its work
// is done, and errors of the stores and files propagate (db::Error) to the
// caller's command.
//
// A metadata-store (Access) destination is refused: nothing on this system
// writes Jet databases.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace db {
class DataSet;
class Query;
class Table;
enum class FieldKind;
} // namespace db

class BatchMoveSink;

enum TADOSourceMode { dsTable, dsQuery };
enum TADOBatchMode { batAppend, batCopy };
enum TADOBatchFileMode { batAccess, batFoxpro, batDbase50, batText, batExcel80 };

class TADOBatchMove : public QObject {
    Q_OBJECT

public:
    explicit TADOBatchMove(QObject *owner = nullptr);
    ~TADOBatchMove() override;

    TADOSourceMode SourceMode() const { return sourceMode; }
    // The source must be open. Assigning one drops the other.
    void SetSourceTable(const db::Table &table);
    void SetSourceQuery(const db::Query &query);
    void SetDestTable(std::unique_ptr<db::Table> table);
    db::Table *DestTable() const { return destination.get(); }

    QStringList FieldList;
    // The names the copied fields get at the destination, one per copied
    // field in order; their source names when empty. A list of another
    // length is refused before anything is written.
    QStringList DestFieldNames;
    TADOBatchMode Mode = batAppend;
    QString FileName;
    TADOBatchFileMode FileMode = batAccess;
    // Above 1, Execute is one transfer of a series of that many, and the
    // progress window shows the transfers done of the series too.
    int FileCount = 1;

    // False when nothing was transferred because the user cancelled the
    // separator window, an append did not meet its precondition (after its
    // box), or a workbook was asked to append.
    bool Execute();

    // The refusal of an Access destination, which callers that know the
    // kind beforehand show instead of starting a copy.
    static inline const QString AccessRefusal = QStringLiteral(
        "本系统不能写入Access数据库，请把数据传输到FoxPro或dBase数据表、文本文件或Excel文件。");

    // The column type a destination gets for a field of that kind and size;
    // empty when the destination kind has none.
    static QString FieldTypeToSql(TADOBatchFileMode mode, db::FieldKind kind, int size);

private:
    struct CopyColumn {
        int field;    // index of the source field
        QString name; // the column's name in the destination
    };

    void setSource(const db::DataSet &from, TADOSourceMode mode);
    const db::DataSet &requireSource() const;
    db::Table &requireDestination() const;
    // The source fields to copy, FieldList names matched ignoring ASCII case
    // for a table source and exactly for a query source.
    std::vector<CopyColumn> CopyColumns() const;
    // The columns under DestFieldNames, when it names them.
    std::vector<CopyColumn> renamed(std::vector<CopyColumn> columns) const;

    bool TransferTable();
    bool DestTableExists();
    void CreateDestTable(const std::vector<CopyColumn> &columns);
    bool CheckTableTransfer() const;
    void AppendRows();
    bool ExportToText();
    bool ExportToExcel();
    // Hands every source row (the values of the columns, in order) to the
    // sink, moving the gauge, then finishes the sink.
    void CopyRows(const std::vector<CopyColumn> &columns, BatchMoveSink &sink);

    TADOSourceMode sourceMode = dsTable;
    std::unique_ptr<db::DataSet> source;
    std::unique_ptr<db::Table> destination;
    int transfersDone = 0; // of the series
};
