// The batch copier's properties, its dispatch and the parts every kind of
// transfer shares: the columns to copy, the row loop with its progress
// window, and the transfer into tables. Each destination's own work is in
// its BatchMove*.cpp file behind BatchMoveSink.h.
#include "store/ADOBatchMove.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MessageBox.h"
#include "store/BatchMoveSink.h"
#include "store/UnitDoublegauge.h"
#include "store/Unitgauge.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

// Copies the rows of a source data set to a text file, a spreadsheet or a database table, as
// FileMode says. The source is a clone of the caller's data set, and a source must be set before
// Execute, as must a destination for table transfers. Execute picks the kind of transfer; a table
// transfer either appends to the open destination or creates the table anew. Both of these end in
// CopyRows, which reads the source in batches and passes the rows to a BatchMoveSink.
TADOBatchMove::TADOBatchMove(QObject *owner) : QObject(owner) {}

TADOBatchMove::~TADOBatchMove() = default;

void TADOBatchMove::setSource(const db::DataSet &from, TADOSourceMode mode)
{
    // The clone sees the rows the caller's data set shows, in its order.
    auto copy = from.clone();
    if (!from.filter().isEmpty())
        copy->setFilter(from.filter());
    copy->setFiltered(from.isFiltered());
    copy->setSort(from.sort());
    // Assigned after the clone is fully set up, so an error on the way leaves the previous source
    // in place.
    source = std::move(copy);
    sourceMode = mode;
}

void TADOBatchMove::SetSourceTable(const db::Table &table) { setSource(table, dsTable); }

void TADOBatchMove::SetSourceQuery(const db::Query &query) { setSource(query, dsQuery); }

// Takes ownership of the table; one set earlier is destroyed.
void TADOBatchMove::SetDestTable(std::unique_ptr<db::Table> table) { destination = std::move(table); }

const db::DataSet &TADOBatchMove::requireSource() const
{
    if (!source)
        throw db::Error(QStringLiteral("数据传输没有数据来源。"));
    return *source;
}

db::Table &TADOBatchMove::requireDestination() const
{
    if (!destination)
        throw db::Error(QStringLiteral("数据传输没有目标数据表。"));
    return *destination;
}

std::vector<TADOBatchMove::CopyColumn> TADOBatchMove::CopyColumns() const
{
    const db::DataSet &rows = requireSource();
    std::vector<CopyColumn> columns;
    if (FieldList.isEmpty()) {
        for (int i = 0; i < rows.fieldCount(); ++i)
            columns.push_back({i, rows.field(i).name()});
        return renamed(std::move(columns));
    }
    for (const QString &name : FieldList) {
        int found = -1;
        for (int i = 0; i < rows.fieldCount() && found < 0; ++i) {
            const QString &field = rows.field(i).name();
            // Names are matched without regard to ASCII case for a table but exactly for a query.
            // The first match ends the search.
            if (sourceMode == dsTable ? text::equalsIgnoringAsciiCase(field, name) : field == name)
                found = i;
        }
        if (found < 0)
            throw db::Error(QStringLiteral("数据来源中没有字段“%1”，不能传输数据。").arg(name));
        // The column takes the source's own spelling of the name, which may differ in case from
        // the one in FieldList.
        columns.push_back({found, rows.field(found).name()});
    }
    return renamed(std::move(columns));
}

std::vector<TADOBatchMove::CopyColumn> TADOBatchMove::renamed(std::vector<CopyColumn> columns) const
{
    if (DestFieldNames.isEmpty())
        return columns;
    // New names are assigned by position, so the counts must agree: with fields A and C and the
    // names X and Y, A is written as X and C as Y.
    if (std::size_t(DestFieldNames.size()) != columns.size())
        throw db::Error(QStringLiteral("目标字段名的个数与传输的字段数不同，不能传输数据。"));
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i].name = DestFieldNames[qsizetype(i)];
    return columns;
}

bool TADOBatchMove::Execute()
{
    bool transferred = false;
    switch (FileMode) {
    case batText:
        transferred = ExportToText();
        break;
    case batExcel80:
        transferred = ExportToExcel();
        break;
    case batAccess:
    case batFoxpro:
    case batDbase50:
        transferred = TransferTable();
        break;
    }
    // A transfer that returned false counts too, while one that raised does not get here. CopyRows
    // shows this count as the progress through the series.
    ++transfersDone;
    return transferred;
}

void TADOBatchMove::CopyRows(const std::vector<CopyColumn> &columns, BatchMoveSink &sink)
{
    const db::DataSet &rows = requireSource();
    const int count = rows.recordCount();
    std::unique_ptr<ProgressWindow> window;
    QProgressBar *gauge = nullptr;
    if (FileCount > 1) {
        auto series = std::make_unique<TFrmDoublegauge>();
        series->setGaugeMaximum(*series->FileCount_Gauge, FileCount);
        // The second of three transfers starts with transfersDone at 1 and shows 2 of 3. qMin
        // keeps the gauge within its maximum when there are more transfers than FileCount.
        series->moveGauge(*series->FileCount_Gauge, qMin(transfersDone + 1, FileCount));
        gauge = series->Gauge;
        window = std::move(series);
    } else {
        auto single = std::make_unique<TFrmgauge>();
        gauge = single->Gauge;
        window = std::move(single);
    }
    // gauge points into the window, so the window has to live until the loop ends.
    window->setGaugeMaximum(*gauge, count);
    // Rows are read a batch at a time, one column after the other: a sorted
    // or filtered source visits its rows out of their stored order, and
    // reads that do not wait for one another wait for memory together.
    constexpr int batchRows = 256;
    std::vector<std::vector<db::Value>> batch(size_t(qMin(count, batchRows)), std::vector<db::Value>(columns.size()));
    for (int first = 0; first < count; first += batchRows) {
        // The last batch may be short: 600 rows are read as 256, 256 and 88.
        const int rowsInBatch = qMin(batchRows, count - first);
        for (size_t k = 0; k < columns.size(); ++k)
            for (int row = 0; row < rowsInBatch; ++row)
                batch[size_t(row)][k] = rows.valueAt(first + row, columns[k].field);
        for (int row = 0; row < rowsInBatch; ++row) {
            // The next batch overwrites these values, so a sink cannot rely on a reference to them
            // after add() returns.
            sink.add(batch[size_t(row)]);
            window->moveGauge(*gauge, first + row + 1);
            window->showProgress();
        }
    }
    // A source without rows skips the loop but still reaches this call, so the sink is finished in
    // that case too.
    sink.finish();
}

bool TADOBatchMove::DestTableExists()
{
    db::Table &table = requireDestination();
    // This has a lasting effect on the destination: the table stays closed after the question is
    // answered.
    table.close();
    // Free-table names find their files without regard to letter case, so
    // they are compared that way.
    const QStringList names = db::Connection(table.connectionString()).tables();
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &name) { return text::equalsIgnoringAsciiCase(name, table.tableName()); });
}

void TADOBatchMove::CreateDestTable(const std::vector<CopyColumn> &columns)
{
    const db::DataSet &rows = requireSource();
    std::vector<DestinationColumn> definition;
    for (const CopyColumn &column : columns) {
        const db::Field &field = rows.field(column.field);
        const QString type = FieldTypeToSql(FileMode, field.kind(), field.size());
        // The types are checked before a sink is made, so an unsupported field stops the transfer
        // before a new table is begun.
        if (type.isEmpty())
            throw db::Error(QStringLiteral("字段“%1”的类型不能用在目标数据表中，不能传输数据。").arg(field.name()));
        definition.push_back({column.name, type, field.isNullable()});
    }
    const bool exists = DestTableExists();
    const db::Table &table = requireDestination();
    // TransferTable has already refused batAccess, so on that path anything but batFoxpro is
    // batDbase50.
    std::unique_ptr<BatchMoveSink> sink =
        FileMode == batFoxpro ? newFreeTable(table.connectionString(), table.tableName(), definition, exists)
                              : newDbaseTable(table.connectionString(), table.tableName(), definition, exists);
    CopyRows(columns, *sink);
}

bool TADOBatchMove::CheckTableTransfer() const
{
    const db::DataSet &rows = requireSource();
    const db::Table &table = requireDestination();
    // An empty source counts as a failed check, so appending nothing is reported as a failure
    // rather than a success.
    if (rows.isEmpty() || !table.isActive() || rows.fieldCount() != table.fieldCount())
        return false;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const db::Field &to = table.field(i);
        const db::Field &from = rows.field(i);
        // An auto-number field in the destination accepts any source type. Other fields are
        // compared by the SQL type they map to, so two kinds that map to the same type match.
        if (to.kind() != db::FieldKind::AutoInc
            && FieldTypeToSql(FileMode, to.kind(), to.size()) != FieldTypeToSql(FileMode, from.kind(), from.size()))
            return false;
    }
    return true;
}

void TADOBatchMove::AppendRows()
{
    const db::DataSet &rows = requireSource();
    // Appending goes by position over all the source fields; FieldList and DestFieldNames play no
    // part here.
    std::vector<CopyColumn> columns;
    for (int i = 0; i < rows.fieldCount(); ++i)
        columns.push_back({i, rows.field(i).name()});
    // The temporary returned by appendingTo lives until the end of this statement, so the sink
    // outlasts the copying.
    CopyRows(columns, *appendingTo(requireDestination()));
}

bool TADOBatchMove::TransferTable()
{
    if (FileMode == batAccess)
        throw db::Error(AccessRefusal);
    // Called for its check alone: a missing source is reported before the destination is looked
    // at.
    requireSource();
    db::Table &table = requireDestination();
    if (Mode == batAppend) {
        // After a failed check the method returns with source and destination left as they were,
        // not closed.
        if (!CheckTableTransfer()) {
            ui::showMessage(QStringLiteral("传输数据失败！"), QCoreApplication::applicationName(), ui::Icon::None,
                            ui::Button::Ok);
            return false;
        }
        AppendRows();
    } else {
        CreateDestTable(CopyColumns());
    }
    // Both are closed after a success. Another append to the same table has to open it first,
    // since CheckTableTransfer requires it to be active.
    table.close();
    source->close();
    return true;
}
