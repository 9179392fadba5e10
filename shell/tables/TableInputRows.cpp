// Reading a table's input conditions; see TableInputRows.h.
#include "shell/tables/TableInputRows.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace TableInputRows {

namespace {

// The columns read, in the order the record's fields are filled from.
const QStringList inputColumns =
    QStringLiteral("FieldNumber IsEnum IsEnumTable EnumTableID EnumFieldID IsENumString EnumValue "
                   "IsEnumMemoTable ENumMemoTableNumber EnumMemoTableFieldNumber EnumMemoTableCondition "
                   "IsMatch MatchTID MatchRFID MatchFID ReplaceF DMRecord DMCondi DMValue "
                   "IsRange MinValue MaxValue IsAutoInput AISTableID AISFieldID")
        .split(u' ');

// Wraps each name in square brackets, so that a name the store would otherwise take for a keyword
// still reads as a column, and joins them with commas: FieldNumber and IsEnum become
// "[FieldNumber], [IsEnum]".
QString selectList(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << u'[' + column + u']';
    return quoted.join(QStringLiteral(", "));
}

// The null test comes first in these four helpers, so a null cell is never converted and gets the
// fixed default instead.
bool flag(const db::Value &value) { return !db::isNull(value) && value.toBool(); }
int number(const db::Value &value) { return db::isNull(value) ? 0 : value.toInt(); }
double real(const db::Value &value) { return db::isNull(value) ? 0 : value.toDouble(); }
QString text(const db::Value &value) { return db::isNull(value) ? QString() : value.toString(); }

// Takes the cells strictly by position, so these assignments must keep the order of inputColumns.
// A column added to or removed from one must change at the same place in the other, or every later
// field takes its neighbour's value. A result row with fewer cells than are asked for makes at()
// throw std::out_of_range.
InputRow rowOf(const std::vector<db::Value> &cells)
{
    size_t next = 0;
    // Each call hands out the next cell and moves on by one. The calls stand in separate
    // statements, which fixes their order; several in one argument list would not be bound to run
    // left to right.
    const auto cell = [&]() -> const db::Value & { return cells.at(next++); };
    InputRow row;
    row.FieldNumber = number(cell());
    row.IsEnum = flag(cell());
    row.IsEnumTable = flag(cell());
    row.EnumTableID = number(cell());
    row.EnumFieldID = number(cell());
    row.IsENumString = flag(cell());
    row.EnumValue = text(cell());
    row.IsEnumMemoTable = flag(cell());
    row.ENumMemoTableNumber = number(cell());
    row.EnumMemoTableFieldNumber = number(cell());
    row.EnumMemoTableCondition = text(cell());
    row.IsMatch = flag(cell());
    row.MatchTID = number(cell());
    row.MatchRFID = number(cell());
    row.MatchFID = number(cell());
    // Held in a reference because it is looked at twice; a second cell() would already be the next
    // column, DMRecord.
    const db::Value &replace = cell();
    row.ReplaceF = db::isNull(replace) ? -1 : replace.toInt();
    row.DMRecord = flag(cell());
    row.DMCondi = text(cell());
    row.DMValue = text(cell());
    row.IsRange = flag(cell());
    row.MinValue = real(cell());
    row.MaxValue = real(cell());
    row.IsAutoInput = flag(cell());
    row.AISTableID = number(cell());
    row.AISFieldID = number(cell());
    return row;
}

std::vector<InputRow> rowsOf(const db::ResultSet &result)
{
    std::vector<InputRow> rows;
    rows.reserve(result.rows.size());
    for (const std::vector<db::Value> &cells : result.rows)
        rows.push_back(rowOf(cells));
    return rows;
}

} // namespace

std::vector<InputRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber)
{
    // The temporary connection lives until the end of this full expression, by which time rowsOf
    // has built its own records. The two numbers fill the question marks in order.
    return rowsOf(db::Connection(dataConnection)
                      .query(QStringLiteral("select ") + selectList(inputColumns) +
                                 QStringLiteral(" from [TableInput] where [SystemNumber] = ? and [TableNumber] = ?"),
                             {systemNumber, tableNumber}));
}

std::optional<InputRow> ReadField(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber,
                                  int fieldNumber)
{
    const std::vector<InputRow> rows =
        rowsOf(db::Connection(dataConnection)
                   .query(QStringLiteral("select ") + selectList(inputColumns) +
                              QStringLiteral(" from [TableInput] where [SystemNumber] = ? and [TableNumber] = ? "
                                             "and [FieldNumber] = ?"),
                          {systemNumber, tableNumber, fieldNumber}));
    // The query sets no order, so when several rows share the field number the store decides which
    // one is the first.
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<Relations::FillRule> ReadFillRules(const QString &dataConnection, qint32 systemNumber,
                                               qint32 tableNumber)
{
    // The loop below reads these columns by index, 0 for IsFillOther to 6 for FieldNumber, so the
    // order of the select list matters. Rows without IsFill are filtered out here and therefore
    // pass no values on to later rules.
    const db::ResultSet result =
        db::Connection(dataConnection)
            .query(QStringLiteral("select [IsFillOther], [TRelationFieldID], [SRelationFieldID], [FillFieldID], "
                                  "[OtherTableID], [RelationFieldID], [FieldNumber] from [TableInput] where "
                                  "[SystemNumber] = ? and [TableNumber] = ? and [IsFill] = True"),
                   {systemNumber, tableNumber});
    std::vector<Relations::FillRule> rules;
    // Declared outside the loop so that its values survive from row to row: if the first row has
    // OtherTableID 4 and the second has null there, both rules get 4.
    Relations::FillRule carried;
    for (const std::vector<db::Value> &cells : result.rows) {
        // Leaves the target untouched on null, which is what carries the earlier value forward.
        const auto take = [&cells](size_t column, int &into) {
            if (!db::isNull(cells.at(column)))
                into = cells.at(column).toInt();
        };
        // The switch is carried like the numbers: a null here repeats the last stored true or
        // false.
        if (!db::isNull(cells.at(0)))
            carried.IsFillOther = cells.at(0).toBool();
        take(1, carried.TRelationFieldID);
        take(2, carried.SRelationFieldID);
        take(3, carried.FillFieldID);
        take(4, carried.OtherTableID);
        take(5, carried.RelationFieldID);
        take(6, carried.FieldNumber);
        // Adds a copy, so later changes to the carried rule don't reach the rules already in the
        // list.
        rules.push_back(carried);
    }
    return rules;
}

} // namespace TableInputRows
