// The pick lists of the grid's columns, from the fields' enumeration
// conditions: the items of a text, the values of a field of another data
// table in that table's sort order, or the values of a sub-field of a field
// table in the rows whose owner row matches the current row.
//
// A field-table condition is a list of pairs "[O.f]=[T.g];": field f of the
// field table's owner table O equals field g of the current table T. Its
// values are read for the grid's current row, which is why the list is
// loaded again whenever a cell of such a column is entered. A condition
// that is not such a list, or names a field that is gone, offers nothing
// rather than every row.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "shell/tables/TableInputRows.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QHash>
#include <QRegularExpression>

#include <map>
#include <optional>

namespace {

// The items of an enumeration text: each item ends with "|"; a last piece
// without one is an item too.
QStringList enumerationItems(const QString &value)
{
    QStringList items = value.split(u'|');
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

QStringList columnValues(const db::ResultSet &result)
{
    QStringList values;
    for (const std::vector<db::Value> &row : result.rows)
        values << row.at(0).toString();
    return values;
}

QStringList tableValues(const TableInputRows::InputRow &input)
{
    using namespace Unit_Initialize;
    const QString table = IM->GetTableName(DataConnStr, CurSystemNumber, input.EnumTableID);
    const QString field = IM->GetFieldName(DataConnStr, CurSystemNumber, input.EnumTableID, input.EnumFieldID);
    if (table.isEmpty() || field.isEmpty())
        return {};
    QString sql = QStringLiteral("select %1 from %2").arg(db::quotedName(field), db::quotedName(table));
    const QString order = IM->BuildSortClause(DataConnStr, input.EnumTableID);
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return columnValues(db::Connection(DbfConnStr).query(sql));
}

struct OwnerPair {
    QString ownerField;
    const db::Field *currentField;
};

// The pairs of a stored field-table condition; none when the text is not a
// list of pairs of the owner table and the current table's fields.
std::optional<std::vector<OwnerPair>> ownerPairs(const QString &condition, qint32 ownerTable,
                                                 const db::DataSet &current)
{
    using namespace Unit_Initialize;
    static const QRegularExpression pair(QStringLiteral(R"(\[(-?\d+)\.(-?\d+)\]=\[(-?\d+)\.(-?\d+)\];)"));
    std::vector<OwnerPair> pairs;
    qsizetype position = 0;
    while (position < condition.size()) {
        const QRegularExpressionMatch match =
            pair.match(condition, position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch() || match.captured(1).toInt() != ownerTable ||
            match.captured(3).toInt() != CurTableNumber)
            return std::nullopt;
        const QString ownerField = IM->GetFieldName(DataConnStr, CurSystemNumber, ownerTable, match.captured(2).toInt());
        const db::Field *currentField =
            current.findField(IM->GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, match.captured(4).toInt()));
        if (ownerField.isEmpty() || !currentField)
            return std::nullopt;
        pairs.push_back({ownerField, currentField});
        position = match.capturedEnd();
    }
    return pairs;
}

QStringList fieldTableValues(const TableInputRows::InputRow &input, const db::DataSet &current)
{
    using namespace Unit_Initialize;
    const int memoTable = input.ENumMemoTableNumber;
    const QString memoName = IM->GetMemoTableName(DataConnStr, CurSystemNumber, memoTable);
    const qint32 ownerTable = IM->GetMemoTableOwnerTable(DataConnStr, CurSystemNumber, memoTable);
    const int ownerField = IM->GetMemoTableOwnerField(DataConnStr, CurSystemNumber, memoTable);
    const QString subField =
        IM->GetMemoFieldName(DataConnStr, CurSystemNumber, ownerTable, ownerField, input.EnumMemoTableFieldNumber);
    const QString ownerName = IM->GetTableName(DataConnStr, CurSystemNumber, ownerTable);
    const std::optional<std::vector<OwnerPair>> pairs =
        ownerPairs(input.EnumMemoTableCondition, ownerTable, current);
    if (memoName.isEmpty() || subField.isEmpty() || ownerName.isEmpty() || !pairs || !current.isActive())
        return {};
    if (pairs->empty())
        return columnValues(db::Connection(DbfConnStr).query(
            QStringLiteral("select %1 from %2").arg(db::quotedName(subField), db::quotedName(memoName))));
    // A field-table row hangs on its owner row by the owner's row key.
    QString sql = QStringLiteral("select m.%1 from %2 m, %3 o where m.`FieldRowID` = o.`RowID`")
                      .arg(db::quotedName(subField), db::quotedName(memoName), db::quotedName(ownerName));
    db::Parameters values;
    for (const OwnerPair &ownerPair : *pairs) {
        sql += QStringLiteral(" and o.%1 = ?").arg(db::quotedName(ownerPair.ownerField));
        values.add(ownerPair.currentField->value());
    }
    return columnValues(db::Connection(DbfConnStr).query(sql, values));
}

} // namespace

void TForm_Tablinum::LoadPickLists()
{
    using namespace Unit_Initialize;
    std::map<int, TableInputRows::InputRow> enumerations;
    for (const TableInputRows::InputRow &input : TableInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber))
        if (input.IsEnum)
            enumerations.emplace(input.FieldNumber, input);
    if (enumerations.empty())
        return;
    QHash<QString, int> fieldNumbers;
    for (const std::vector<db::Value> &row :
         db::Connection(DataConnStr)
             .query(QStringLiteral("select [Field_Name], [FieldNumber] from [TableField] where [SystemNumber] = ? "
                                   "and [TableNumber] = ?"),
                    {CurSystemNumber, CurTableNumber})
             .rows)
        fieldNumbers.insert(text::asciiLower(row.at(0).toString()), row.at(1).toInt());

    TDBGridTnColumns &columns = Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnTn &column = columns[i];
        const auto number = fieldNumbers.constFind(text::asciiLower(column.FieldName()));
        const auto input = number == fieldNumbers.cend() ? enumerations.end() : enumerations.find(*number);
        if (input == enumerations.end())
            continue;
        QStringList &items = column.GetPickList();
        items.clear();
        if (input->second.IsEnumTable)
            items = tableValues(input->second);
        else if (input->second.IsENumString)
            items = enumerationItems(input->second.EnumValue);
        else if (input->second.IsEnumMemoTable)
            items = fieldTableValues(input->second, *GridQuery);
    }
}
