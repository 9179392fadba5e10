// The conditions that TableFor and FieldTableFor build from their lists.
//
// A value stands as written when it is a number compared with a number
// column (or a column not found), or one string literal in double quotes;
// anything else, whatever it holds, becomes a string literal of the
// dialect, so a value read from a row can never end its literal early and
// add to the condition.
#include "formula/LookupSupport.h"
#include "formula/TDMF.h"
#include "formula/Unit_Function.h"

#include "platform/text/NumberText.h"

#include <functional>

namespace Unit_Function {

namespace {

using namespace FormulaLookup;

bool isOneDoubleQuotedLiteral(const QString &value)
{
    return value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"') &&
           !QStringView(value).mid(1, value.size() - 2).contains(u'"');
}

QString valueInCondition(ColumnKind kind, const QString &value)
{
    const bool numberColumn = kind == ColumnKind::Number || kind == ColumnKind::Missing;
    if (numberColumn && text::parseNumber(value))
        return value;
    if (isOneDoubleQuotedLiteral(value))
        return value;
    return stringLiteral(value);
}

// Where the column of a list's first item lives: the table whose columns
// tell its kind, and the column's name in the condition.
struct Column {
    QString table;
    QString name;
};

QString buildCondition(const QStringList &items, const std::function<Column(const QString &)> &columnOf)
{
    if (items.isEmpty() || items.size() % 3 != 0)
        return {};
    const db::Connection tables = freeTables();
    QStringList parts;
    for (qsizetype i = 0; i < items.size(); i += 3) {
        const QString &item = items[i];
        const QString &comparator = items[i + 1];
        const QString &value = items[i + 2];
        if (item.isEmpty() || comparator.isEmpty() || value.isEmpty())
            return {};
        const Column column = columnOf(item);
        parts << column.name + TDMF::DoubleToSingleQuotes(comparator) +
                     valueInCondition(columnKind(tables, column.table, column.name), value);
    }
    return parts.join(QStringLiteral(" And "));
}

} // namespace

QString BuildTableForCondition(const QStringList &items)
{
    return buildCondition(items, [](const QString &item) {
        return Column{TDMF::TablePart(item), TDMF::FieldPart(item)};
    });
}

QString BuildFieldTableForCondition(const QStringList &items)
{
    return buildCondition(items, [](const QString &item) {
        return Column{fieldTableOf(TDMF::TablePart(item), TDMF::FieldPartOfMemoRef(item)), TDMF::MemoFieldPart(item)};
    });
}

} // namespace Unit_Function
