// The lookups of the formula functions CellinTable, CellinTable2,
// CellinFieldTable, CellinFieldTable2 and TotalForMemoTable.
//
// Key values are bound, typed as the key column holds them; names are
// checked against the table's columns and quoted. A condition goes into a
// where clause, in parentheses of its own, only once it has been read as one
// expression over the filtered table's columns (LookupSupport.h), and all
// conditions of a call are checked before anything is read. Statements whose
// text is the same for every row are kept prepared while a calculation runs
// (LookupRun.h).
#include "formula/LookupSupport.h"
#include "formula/TDMF.h"
#include "formula/Unit_Function.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"
#include "platform/text/NumberText.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

namespace Unit_Function {

namespace {

using namespace FormulaLookup;
using Rows = dbf::PreparedSelect::Rows;

// The first row's first value as text; empty without rows.
QString firstText(const db::ResultSet &rows)
{
    return rows.rows.empty() ? QString() : db::valueText(rows.rows.front().front());
}

// The column as the statement names it: checked against the table, quoted.
QString columnName(const QString &table, const QString &column)
{
    return db::quotedName(tableColumn(table, column).name);
}

// The column's value in the first row whose key column equals the text;
// null when none does.
db::Value valueByKey(const QString &table, const QString &column, const QString &keyColumn, const QString &keyValue)
{
    const TableColumn key = tableColumn(table, keyColumn);
    const std::optional<db::Value> bound = keyFor(key.kind, keyValue);
    if (!bound)
        return {};
    const db::ResultSet rows = fixedSelectRows(QStringLiteral("select %1 from %2 where %3 == ?")
                                                   .arg(columnName(table, column), db::quotedName(table),
                                                        db::quotedName(key.name)),
                                               {*bound}, Rows::FirstOnly);
    return rows.rows.empty() ? db::Value() : rows.rows.front().front();
}

} // namespace

QString CellInTable(const QString &table, const QString &field, const QString &keyField, const QString &keyValue)
{
    return db::valueText(
        valueByKey(TDMF::StripBraces(table), TDMF::FieldPart(field), TDMF::FieldPart(keyField), keyValue));
}

QString CellInTable2(const QString &table, const QString &field, const QString &condition)
{
    const QString filter = writtenCondition(condition);
    if (filter.isEmpty())
        return {};
    const QString name = TDMF::StripBraces(table);
    const QString column = columnName(name, TDMF::FieldPart(field)); // a missing table is an error; a bad condition is not
    try {
        checkCondition(name, filter);
        return firstText(freeTables().query(
            QStringLiteral("select %1 from %2 where (%3)").arg(column, db::quotedName(name), filter)));
    } catch (const db::Error &) {
        return {};
    }
}

QString CellInFieldTable(const QString &table, const QString &subFieldRef, const QString &mainField,
                         const QString &mainValue, const QString &subField, const QString &subValue)
{
    const QString name = TDMF::StripBraces(table);
    const QString fieldTable = fieldTableOf(name, TDMF::FieldPartOfMemoRef(subFieldRef));
    if (fieldTable.isEmpty())
        return {};
    const db::Value owner = valueByKey(name, QStringLiteral("RowID"), TDMF::FieldPart(mainField), mainValue);
    if (db::isNull(owner))
        return {};
    const db::ResultSet rows = fixedSelectRows(
        QStringLiteral("select %1, %2 from %3 where FieldRowID = ?")
            .arg(columnName(fieldTable, TDMF::MemoFieldPart(subField)),
                 columnName(fieldTable, TDMF::MemoFieldPart(subFieldRef)), db::quotedName(fieldTable)),
        {owner}, Rows::All);
    for (const auto &row : rows.rows)
        if (db::valueText(row.at(0)).startsWith(subValue))
            return db::valueText(row.at(1));
    return {};
}

QString CellInFieldTable2(const QString &table, const QString &subFieldRef, const QString &mainCondition,
                          const QString &subCondition)
{
    const QString mainFilter = writtenCondition(mainCondition);
    const QString subFilter = writtenCondition(subCondition);
    if (mainFilter.isEmpty())
        return {};
    const QString name = TDMF::StripBraces(table);
    const QString fieldTable = fieldTableOf(name, TDMF::FieldPartOfMemoRef(subFieldRef));
    if (fieldTable.isEmpty())
        return {};
    checkCondition(name, mainFilter);
    if (!subFilter.isEmpty())
        checkCondition(fieldTable, subFilter);
    const db::Value owner = firstRowId(name, mainFilter);
    if (db::isNull(owner) || subFilter.isEmpty())
        return {};
    return firstText(freeTables().query(
        QStringLiteral("select %1 from %2 where FieldRowID = ? and (%3)")
            .arg(columnName(fieldTable, TDMF::MemoFieldPart(subFieldRef)), db::quotedName(fieldTable), subFilter),
        {owner}));
}

double TotalForMemoTable(const QString &table, const QString &subFieldRef, const QString &tableCondition,
                         const QString &fieldTableCondition)
{
    const QString tableFilter = writtenCondition(tableCondition);
    const QString fieldTableFilter = writtenCondition(fieldTableCondition);
    const QString name = TDMF::StripBraces(table);
    const QString subField = TDMF::MemoFieldPart(subFieldRef);
    if (subField.isEmpty())
        return 0;
    const TIM lookups;
    const QString &store = Unit_Initialize::DataConnStr;
    const int system = Unit_Initialize::CurSystemNumber;
    const int tableNumber = lookups.GetTableNumber(store, name, system);
    const int fieldNumber = lookups.GetFieldNumber(store, system, tableNumber, TDMF::FieldPartOfMemoRef(subFieldRef));
    if (lookups.GetMemoFieldNumber(store, system, tableNumber, fieldNumber, subField) == 0)
        return 0;
    const QString fieldTable = lookups.GetMemoTableNameOfField(store, system, tableNumber, fieldNumber);
    if (!tableFilter.isEmpty())
        checkCondition(name, tableFilter);
    if (!fieldTableFilter.isEmpty())
        checkCondition(fieldTable, fieldTableFilter);
    const db::Value owner =
        tableFilter.isEmpty() ? db::Value(Unit_Initialize::CurRowID) : firstRowId(name, tableFilter);
    if (db::isNull(owner))
        return 0;
    const QString sql = QStringLiteral("select %1 from %2 where FieldRowID = ?")
                            .arg(columnName(fieldTable, subField), db::quotedName(fieldTable));
    const db::ResultSet rows = fieldTableFilter.isEmpty()
                                   ? fixedSelectRows(sql, {owner}, Rows::All)
                                   : freeTables().query(sql + QStringLiteral(" and (%1)").arg(fieldTableFilter), {owner});
    double sum = 0;
    for (const auto &row : rows.rows)
        if (!db::isNull(row.front()))
            sum += db::valueAsFloat(row.front(), subField);
    return text::roundTo(sum, 4);
}

} // namespace Unit_Function
