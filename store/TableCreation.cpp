// Making a data table; see TableCreation.h.
#include "store/TableCreation.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/Gbk.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/TableNames.h"

#include <QStringList>
#include <algorithm>
#include <unordered_set>

namespace {

constexpr int tablePositions = 1000;
constexpr int fieldPositions = 500000;
// A free table holds at most 255 columns, and RowID is one of them.
constexpr int maximumFields = 254;

// One field's column in three forms that must agree: the SQL type for the create statement, the
// letter for a file description, and the numbers that writeRows stores as Field_width and
// Field_Digital.
struct Column {
    QString type; // the column type of the create-table statement
    char code;    // the file's type letter
    int width = 0;
    int decimals = 0;
};

// Statement text, metadata row and file description all take their column from this one mapping,
// so they cannot drift apart. Type code 8 with width 10 and 2 decimals gives "Numeric(10,2)", 'N',
// 10, 2.
Column columnOf(const TableFieldDefinition &field)
{
    // The numbers are checked before the switch because the Char and Numeric cases write them
    // straight into the type text.
    if (const ColumnNumbersCheck check = CheckColumnNumbers(field); check.fault != ColumnNumbersCheck::Fault::None)
        throw db::Error(check.message);
    switch (field.typeCode) {
    case 0: return {QStringLiteral("Char(%1)").arg(field.width), 'C', field.width, 0};
    // From here to Memo the width is fixed by the kind, and whatever width or decimals the
    // definition carries are ignored.
    case 1: return {QStringLiteral("Date"), 'D', 8, 0};
    case 4: return {QStringLiteral("General"), 'G', 4, 0};
    case 5: return {QStringLiteral("Integer"), 'I', 4, 0};
    case 6: return {QStringLiteral("Logical"), 'L', 1, 0};
    case 7: return {QStringLiteral("Memo"), 'M', 4, 0};
    case 8:
        return {QStringLiteral("Numeric(%1,%2)").arg(field.width).arg(field.decimals), 'N', field.width,
                field.decimals};
    default:
        throw db::Error(QStringLiteral("字段“%1”的类型代码%2不是有效的字段类型。").arg(field.name).arg(field.typeCode));
    }
}

std::unordered_set<int> usedPositions(const db::Connection &store, const QString &sql, int systemNumber)
{
    std::unordered_set<int> used;
    for (const auto &row : store.query(sql, {systemNumber}).rows)
        used.insert(row.at(0).toInt());
    return used;
}

// A position from 1 to limit that is not in used, which it joins.
int drawPosition(std::unordered_set<int> &used, int limit, const QString &fullMessage)
{
    // Stored values outside the range take up no room: with limit 3 and used {0, 1, 2}, two are
    // taken and 3 can still be drawn. The count also guarantees that the redraw loop below can
    // end, since at least one position is free.
    const auto taken = std::count_if(used.begin(), used.end(), [limit](int p) { return p >= 1 && p <= limit; });
    if (taken >= limit)
        throw db::Error(fullMessage);
    // RandomBelow counts from 0, so adding 1 moves the draw into 1 to limit.
    int position = RowKeys::RandomBelow(limit) + 1;
    while (used.contains(position))
        position = RowKeys::RandomBelow(limit) + 1;
    // Joining the set keeps the next draw of the same batch from returning this position again.
    used.insert(position);
    return position;
}

// count positions from 1 to limit that none of the rows the statement reads
// holds, all different.
std::vector<int> drawPositions(const QString &dataConnection, const QString &usedSql, int systemNumber,
                               std::size_t count, int limit, const QString &fullMessage)
{
    // The store is read once, and further draws are tracked in this set alone. When room runs out
    // in the middle of a batch the exception discards the earlier draws, and nothing has been
    // written. A count of 0 gives an empty result.
    auto used = usedPositions(db::Connection(dataConnection), usedSql, systemNumber);
    std::vector<int> drawn;
    for (std::size_t index = 0; index < count; ++index)
        drawn.push_back(drawPosition(used, limit, fullMessage));
    return drawn;
}

// The outcome of the checks: whatever can be refused is settled here before CreateDataTable makes
// its first change. Entry i of columns and of fieldPositions belongs to field i.
struct Plan {
    QString createStatement;
    std::vector<Column> columns;
    int tablePosition = 0;
    std::vector<int> fieldPositions;
};

// Reads and checks but writes nothing. The checks that need no database come first, then the
// search for the name, then the position draws.
Plan plan(const QString &dataConnection, const QString &dbfConnection, int systemNumber, const QString &tableName,
          const std::vector<TableFieldDefinition> &fields)
{
    // This must come before the name is used below, because it enters the create statement as text
    // between back quotes and not as a bound parameter.
    tablenames::CheckTableName(tableName);
    QStringList names;
    for (const TableFieldDefinition &field : fields)
        names << field.name;
    // The names are checked as one list because duplicates show only by comparison with each
    // other.
    tablenames::CheckFieldNames(names);
    if (fields.size() > std::size_t(maximumFields))
        throw db::Error(QStringLiteral("一个数据表最多有%1个字段。").arg(maximumFields));

    Plan result;
    QStringList columns{QStringLiteral("`RowID` Integer null")};
    for (const TableFieldDefinition &field : fields) {
        result.columns.push_back(columnOf(field));
        columns << FreeTableColumn(field);
    }
    // For table T with a field A of type code 0 and width 10 this gives "create table `T` (`RowID`
    // Integer null, `A` Char(10) null)".
    result.createStatement =
        QStringLiteral("create table `%1` (%2)").arg(tableName, columns.join(QStringLiteral(", ")));

    tablenames::CheckTableNameIsFree(dataConnection, dbfConnection, systemNumber, tableName);
    // The result has a first element, because asking for one position either yields one or throws.
    result.tablePosition = DrawTablePositions(dataConnection, systemNumber, 1).front();
    result.fieldPositions = DrawFieldPositions(dataConnection, systemNumber, fields.size());
    return result;
}

// Writes the metadata rows; tableNumber is the new table's number as soon
// as its row exists.
void writeRows(const QString &connection, int systemNumber, const QString &tableName,
               const std::vector<TableFieldDefinition> &fields, const Plan &plan, int &tableNumber)
{
    const db::Connection store(connection);
    store.execute(QStringLiteral("insert into [TableName] ([SystemNumber], [TableName], [AutoCalcSum], [DenyWrite], "
                                 "[TablePosition]) values (?, ?, ?, ?, ?)"),
                  {systemNumber, tableName, false, false, plan.tablePosition});
    const TIM im;
    // The number is set before the first field row is written, so that the caller's clean-up can
    // find those rows. If the insert or this lookup throws, it stays 0.
    tableNumber = im.GetTableNumber(connection, tableName, systemNumber);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const TableFieldDefinition &field = fields[index];
        const Column &column = plan.columns[index];
        const QString title = field.title.isEmpty() ? field.name : field.title;
        // A width of 4 with the title "客户名称" gives a display width of 8, because the title is
        // measured in bytes and a Chinese character counts as two. A positive width in the
        // definition overrides this.
        const int displayWidth =
            field.displayWidth > 0 ? field.displayWidth : std::max(column.width, text::byteLength(title));
        // The width comes from the made column and not from the definition, so a date field
        // defined with width 0 is stored with 8. FieldOrder is the index plus 1.
        store.execute(QStringLiteral("insert into [TableField] ([SystemNumber], [TableNumber], [Field_Name], "
                                     "[FieldTitle], [DisplayWidth], [FieldOrder], [Field_width], [Field_Digital], "
                                     "[FieldPosition]) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {systemNumber, tableNumber, field.name, title, displayWidth, int(index) + 1, column.width,
                       column.decimals, plan.fieldPositions[index]});
        // The field number is read back by name, so the TableField row must be inserted before the
        // TableInput row that refers to it.
        const int fieldNumber = im.GetFieldNumber(connection, systemNumber, tableNumber, field.name);
        store.execute(QStringLiteral("insert into [TableInput] ([SystemNumber], [TableNumber], [FieldNumber]) "
                                     "values (?, ?, ?)"),
                      {systemNumber, tableNumber, fieldNumber});
    }
}

// Takes back what a failed creation made, each piece on its own, so that
// one piece that cannot be removed does not keep the others. The first
// failure is the one the caller hears of; failures while clearing up do not
// replace it.
void removeTable(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                 const QString &tableName, int tableNumber) noexcept
{
    // Each call opens its own connection, since the pieces lie in two databases. A step added here
    // must raise nothing but db::Error: the function is noexcept, so another exception type would
    // end the program.
    const auto attempt = [](const QString &connection, const QString &sql, const db::Parameters &parameters) {
        try {
            db::Connection(connection).execute(sql, parameters);
        } catch (const db::Error &) {
        }
    };
    // Zero means that writeRows failed before it knew the number, and therefore before it wrote a
    // field row.
    if (tableNumber != 0) {
        for (const char *table : {"TableInput", "TableField"})
            attempt(dataConnection,
                    QStringLiteral("delete from [%1] where [SystemNumber] = ? and [TableNumber] = ?")
                        .arg(QLatin1String(table)),
                    {systemNumber, tableNumber});
    }
    // The row is found by name and not by number, so it also goes when the insert succeeded but
    // the number lookup failed.
    attempt(dataConnection, QStringLiteral("delete from [TableName] where [SystemNumber] = ? and [TableName] = ?"),
            {systemNumber, tableName});
    attempt(dbfConnection, QStringLiteral("drop table `%1`").arg(tableName), {});
}

} // namespace

// Returns the fault instead of throwing, so a caller can tell which number is wrong; columnOf
// turns it into the exception. The width is tested first and is the fault reported when both
// numbers are wrong.
ColumnNumbersCheck CheckColumnNumbers(const TableFieldDefinition &field)
{
    using Fault = ColumnNumbersCheck::Fault;
    if (field.typeCode == 0 && (field.width < 1 || field.width > 254))
        return {Fault::Width, QStringLiteral("字符型字段“%1”的宽度必须在1到254之间。").arg(field.name)};
    // Unknown type codes also pass here; columnOf refuses them in its default case.
    if (field.typeCode != 8)
        return {};
    const QString refusal = QStringLiteral("实数型字段“%1”的宽度必须在1到20之间，小数位数不能多于宽度减2。").arg(field.name);
    if (field.width < 1 || field.width > 20)
        return {Fault::Width, refusal};
    // Width 10 allows up to 8 decimals, which leaves room for the point and one digit before it.
    // The test for decimals above 0 lets width 1 with no decimals pass, where 0 > -1 would
    // otherwise refuse it.
    if (field.decimals < 0 || (field.decimals > 0 && field.decimals > field.width - 2))
        return {Fault::Decimals, refusal};
    return {};
}

QString FreeTableColumn(const TableFieldDefinition &field)
{
    return QStringLiteral("`%1` %2 null").arg(field.name, columnOf(field).type);
}

dbf::Column FreeTableColumnDefinition(const TableFieldDefinition &field)
{
    const Column made = columnOf(field);
    dbf::Column column;
    column.name = field.name;
    column.type = made.code;
    column.width = made.width;
    column.decimals = made.decimals;
    column.nullable = true;
    column.binary = made.code == 'G';
    return column;
}

// Nothing is reserved in the store. The positions count as held once the caller has inserted its
// rows, so a second call before that may return the same ones.
std::vector<int> DrawTablePositions(const QString &dataConnection, int systemNumber, std::size_t count)
{
    return drawPositions(dataConnection, QStringLiteral("select [TablePosition] from [TableName] where [SystemNumber] = ?"),
                         systemNumber, count, tablePositions,
                         QStringLiteral("系统中的数据表已达%1个，不能再建立新表。").arg(tablePositions));
}

std::vector<int> DrawFieldPositions(const QString &dataConnection, int systemNumber, std::size_t count)
{
    // The query covers the fields of the whole system, not those of one table.
    return drawPositions(dataConnection, QStringLiteral("select [FieldPosition] from [TableField] where [SystemNumber] = ?"),
                         systemNumber, count, fieldPositions,
                         QStringLiteral("系统中的字段已达%1个，不能再建立新字段。").arg(fieldPositions));
}

int CreateDataTable(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                    const QString &tableName, const std::vector<TableFieldDefinition> &fields)
{
    // Planning stays outside the try block: if the name is already in use, the clean-up would
    // otherwise delete the existing table's row and drop its file.
    const Plan made = plan(dataConnection, dbfConnection, systemNumber, tableName, fields);
    // The file is made before the metadata rows, so the clean-up below can count on a file that
    // this call created.
    db::Connection(dbfConnection).execute(made.createStatement);
    int tableNumber = 0;
    try {
        writeRows(dataConnection, systemNumber, tableName, fields, made, tableNumber);
    } catch (...) {
        // writeRows has set tableNumber by reference as far as it got. removeTable cannot throw,
        // so the rethrow passes on the original error.
        removeTable(dataConnection, dbfConnection, systemNumber, tableName, tableNumber);
        throw;
    }
    return tableNumber;
}
