// Reading a field table's input conditions; see SubFieldInputRows.h.
#include "shell/fieldtables/SubFieldInputRows.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace SubFieldInputRows {

namespace {

// The columns read, in the order the record's members are filled from.
const QStringList inputColumns =
    QStringLiteral("MemoTableFieldNumber DenyShow IsEnum IsENumString EnumValue IsEnumTable EnumTableID EnumFieldID "
                   "IsEnumMemoTable ENumMemoTableNumber EnumMemoTableFieldNumber EnumMemoTableCondition "
                   "IsAutoNo IsTwoPartNo BeforeAutoNo InsertZero IsRange MinValue MaxValue "
                   "IsMatch MatchTID MatchRFID MatchFID ReplaceF "
                   "IsFill IsFillOther OtherTableID FillFieldID TRelationFieldID SRelationFieldID RelationFieldID")
        .split(u' ');

// Reads by position: each helper call takes the next cell, so the assignments must stand in
// exactly the order of inputColumns. The first call takes cell 0, MemoTableFieldNumber, and the
// second cell 1, DenyShow. A new column has to be added at the same place in both, or every later
// member gets its neighbour's value.
InputRow rowOf(const std::vector<db::Value> &cells)
{
    size_t next = 0;
    // The bounds-checked access throws when more members are read than columns were selected.
    const auto cell = [&]() -> const db::Value & { return cells.at(next++); };
    // A null cell becomes false here, and 0 or an empty text in the helpers below, so an unset
    // condition reads as switched off.
    const auto flag = [&] { const db::Value &v = cell(); return !db::isNull(v) && v.toBool(); };
    const auto number = [&] { const db::Value &v = cell(); return db::isNull(v) ? 0 : v.toInt(); };
    const auto real = [&] { const db::Value &v = cell(); return db::isNull(v) ? 0.0 : v.toDouble(); };
    const auto text = [&] { const db::Value &v = cell(); return db::isNull(v) ? QString() : v.toString(); };
    InputRow row;
    row.MemoTableFieldNumber = number();
    row.DenyShow = flag();
    row.IsEnum = flag();
    row.IsENumString = flag();
    row.EnumValue = text();
    row.IsEnumTable = flag();
    row.EnumTableID = number();
    row.EnumFieldID = number();
    row.IsEnumMemoTable = flag();
    row.ENumMemoTableNumber = number();
    row.EnumMemoTableFieldNumber = number();
    row.EnumMemoTableCondition = text();
    row.IsAutoNo = flag();
    row.IsTwoPartNo = flag();
    row.BeforeAutoNo = number();
    row.InsertZero = flag();
    row.IsRange = flag();
    row.MinValue = real();
    row.MaxValue = real();
    row.IsMatch = flag();
    row.MatchTID = number();
    row.MatchRFID = number();
    row.MatchFID = number();
    // Read without the number helper because null must become -1 here, which keeps an unset
    // ReplaceF apart from a stored 0.
    const db::Value &replace = cell();
    row.ReplaceF = db::isNull(replace) ? -1 : replace.toInt();
    row.IsFill = flag();
    row.IsFillOther = flag();
    row.OtherTableID = number();
    row.FillFieldID = number();
    row.TRelationFieldID = number();
    row.SRelationFieldID = number();
    row.RelationFieldID = number();
    return row;
}

} // namespace

// Returns one record for each condition row of the given field, and an empty vector when it has
// none. The table is queried on each call and nothing is cached, so callers see the conditions as
// they are stored at that moment.
std::vector<InputRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber, int fieldNumber)
{
    // Builds the select list from the same column names that rowOf follows, as
    // "[MemoTableFieldNumber], [DenyShow], ...", so the query fixes the cell order. The three key
    // values are bound as parameters.
    QStringList quoted;
    for (const QString &column : inputColumns)
        quoted << u'[' + column + u']';
    const db::ResultSet found = db::Connection(dataConnection)
                                    .query(QStringLiteral("select %1 from [MemoTableInput] where [SystemNumber] = ? "
                                                          "and [TableNumber] = ? and [FieldNumber] = ?")
                                               .arg(quoted.join(QStringLiteral(", "))),
                                           {systemNumber, tableNumber, fieldNumber});
    std::vector<InputRow> rows;
    rows.reserve(found.rows.size());
    for (const std::vector<db::Value> &cells : found.rows)
        rows.push_back(rowOf(cells));
    return rows;
}

} // namespace SubFieldInputRows
