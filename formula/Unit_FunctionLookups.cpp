// The lookups of the formula functions CellinTable, CellinTable2,
// CellinFieldTable, CellinFieldTable2 and TotalForMemoTable.
//
// Key values are bound, typed as the key column holds them; conditions
// are free-table dialect texts that the formula wrote (TableFor builds
// them with its values quoted) and stand in parentheses of their own. The
// quotes of a condition are made single only where that cannot end a
// string early.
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

// The first row's first value as text; empty without rows.
QString firstText(const db::ResultSet &rows)
{
    return rows.rows.empty() ? QString() : db::valueText(rows.rows.front().front());
}

// The column's value in the first row whose key column equals the text;
// null when none does.
db::Value valueByKey(const db::Connection &tables, const QString &table, const QString &column,
                     const QString &keyColumn, const QString &keyValue)
{
    const std::optional<db::Value> key = keyFor(columnKind(tables, table, keyColumn), keyValue);
    if (!key)
        return {};
    const db::ResultSet rows = tables.query(QStringLiteral("select %1 from %2 where %3 == ?")
                                                .arg(db::quotedName(column), db::quotedName(table),
                                                     db::quotedName(keyColumn)),
                                            {*key});
    return rows.rows.empty() ? db::Value() : rows.rows.front().front();
}

} // namespace

QString CellInTable(const QString &table, const QString &field, const QString &keyField, const QString &keyValue)
{
    return db::valueText(valueByKey(freeTables(), TDMF::StripBraces(table), TDMF::FieldPart(field),
                                    TDMF::FieldPart(keyField), keyValue));
}

QString CellInTable2(const QString &table, const QString &field, const QString &condition)
{
    const QString filter = conditionForEngine(condition);
    if (filter.isEmpty())
        return {};
    const QString name = TDMF::StripBraces(table);
    const db::Connection tables = freeTables();
    tables.columns(name); // a missing table is an error; a bad condition is not
    try {
        return firstText(tables.query(QStringLiteral("select %1 from %2 where (%3)")
                                          .arg(db::quotedName(TDMF::FieldPart(field)), db::quotedName(name), filter)));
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
    const db::Connection tables = freeTables();
    const db::Value owner =
        valueByKey(tables, name, QStringLiteral("RowID"), TDMF::FieldPart(mainField), mainValue);
    if (db::isNull(owner))
        return {};
    const db::ResultSet rows =
        tables.query(QStringLiteral("select %1, %2 from %3 where FieldRowID = ?")
                         .arg(db::quotedName(TDMF::MemoFieldPart(subField)),
                              db::quotedName(TDMF::MemoFieldPart(subFieldRef)), db::quotedName(fieldTable)),
                     {owner});
    for (const auto &row : rows.rows)
        if (db::valueText(row.at(0)).startsWith(subValue))
            return db::valueText(row.at(1));
    return {};
}

QString CellInFieldTable2(const QString &table, const QString &subFieldRef, const QString &mainCondition,
                          const QString &subCondition)
{
    const QString mainFilter = conditionForEngine(mainCondition);
    const QString subFilter = conditionForEngine(subCondition);
    if (mainFilter.isEmpty())
        return {};
    const QString name = TDMF::StripBraces(table);
    const QString fieldTable = fieldTableOf(name, TDMF::FieldPartOfMemoRef(subFieldRef));
    if (fieldTable.isEmpty())
        return {};
    const db::Connection tables = freeTables();
    const db::Value owner = firstRowId(tables, name, mainFilter);
    if (db::isNull(owner) || subFilter.isEmpty())
        return {};
    return firstText(tables.query(QStringLiteral("select %1 from %2 where FieldRowID = ? and (%3)")
                                      .arg(db::quotedName(TDMF::MemoFieldPart(subFieldRef)),
                                           db::quotedName(fieldTable), subFilter),
                                  {owner}));
}

double TotalForMemoTable(const QString &table, const QString &subFieldRef, const QString &tableCondition,
                         const QString &fieldTableCondition)
{
    const QString tableFilter = conditionForEngine(tableCondition);
    const QString fieldTableFilter = conditionForEngine(fieldTableCondition);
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
    const db::Connection tables = freeTables();
    const db::Value owner =
        tableFilter.isEmpty() ? db::Value(Unit_Initialize::CurRowID) : firstRowId(tables, name, tableFilter);
    if (db::isNull(owner))
        return 0;
    QString sql = QStringLiteral("select %1 from %2 where FieldRowID = ?")
                      .arg(db::quotedName(subField), db::quotedName(fieldTable));
    if (!fieldTableFilter.isEmpty())
        sql += QStringLiteral(" and (%1)").arg(fieldTableFilter);
    double sum = 0;
    for (const auto &row : tables.query(sql, {owner}).rows)
        if (!db::isNull(row.front()))
            sum += db::valueAsFloat(row.front(), subField);
    return text::roundTo(sum, 4);
}

} // namespace Unit_Function
