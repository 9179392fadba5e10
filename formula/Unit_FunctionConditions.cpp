// The conditions that TableFor and FieldTableFor build from their lists.
//
// A field item must name a column of its table (a sub-field item one of its
// field table), which the condition names quoted; a comparator must be one
// of the dialect's comparisons. A value stands as written when it is a
// number compared with a number column, or one string literal in double
// quotes; anything else, whatever it holds, becomes a string literal of the
// dialect. So no item, read from a row or not, can add to the condition.
#include "formula/LookupSupport.h"
#include "formula/TDMF.h"
#include "formula/Unit_Function.h"

#include "platform/db/Error.h"
#include "platform/db/SqlName.h"
#include "platform/text/NumberText.h"

#include <functional>

namespace Unit_Function {

namespace {

using namespace FormulaLookup;

QString valueInCondition(ColumnKind kind, const QString &value)
{
    if (kind == ColumnKind::Number && text::parseNumber(value))
        return value;
    if (isOneDoubleQuotedLiteral(value))
        return value;
    return stringLiteral(value);
}

QString comparatorOf(const QString &function, const QString &item)
{
    static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("#"),  QStringLiteral("<"),
                                            QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
    const QString comparator = TDMF::DoubleToSingleQuotes(item).trimmed();
    if (!comparisons.contains(comparator))
        throw db::Error(QStringLiteral("函数%1的比较符“%2”不是比较运算符。").arg(function, item));
    return comparator;
}

// The table a list's first item names a column of; the column's name is
// found in it.
struct ItemColumn {
    QString table;
    QString name;
};

QString buildCondition(const QString &function, const QStringList &items,
                       const std::function<ItemColumn(const QString &)> &columnOf)
{
    if (items.isEmpty() || items.size() % 3 != 0)
        return {};
    QStringList parts;
    for (qsizetype i = 0; i < items.size(); i += 3) {
        const QString &item = items[i];
        const QString &comparator = items[i + 1];
        const QString &value = items[i + 2];
        if (item.isEmpty() || comparator.isEmpty() || value.isEmpty())
            return {};
        const ItemColumn named = columnOf(item);
        const TableColumn column = tableColumn(named.table, named.name);
        parts << db::quotedName(column.name) + comparatorOf(function, comparator) +
                     valueInCondition(column.kind, value);
    }
    return parts.join(QStringLiteral(" And "));
}

} // namespace

QString BuildTableForCondition(const QStringList &items)
{
    return buildCondition(QStringLiteral("TableFor"), items, [](const QString &item) {
        return ItemColumn{TDMF::TablePart(item), TDMF::FieldPart(item)};
    });
}

QString BuildFieldTableForCondition(const QStringList &items)
{
    return buildCondition(QStringLiteral("FieldTableFor"), items, [](const QString &item) {
        const QString fieldTable = fieldTableOf(TDMF::TablePart(item), TDMF::FieldPartOfMemoRef(item));
        if (fieldTable.isEmpty())
            throw db::Error(QStringLiteral("“%1”不是字段表的子字段。").arg(item));
        return ItemColumn{fieldTable, TDMF::MemoFieldPart(item)};
    });
}

} // namespace Unit_Function
