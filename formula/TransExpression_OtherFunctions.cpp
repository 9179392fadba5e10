// IIf, the lookups into other tables and field tables, and the TableFor
// and FieldTableFor condition builders.
#include "formula/TransExpression.h"
#include "formula/TransExpressionInternal.h"
#include "formula/Unit_Function.h"

#include "platform/text/NumberText.h"

namespace TransExpression::Internal {

namespace {

// The list with every third item (the values) read from the current row.
QStringList withValuesResolved(QStringList items)
{
    for (qsizetype i = 2; i < items.size(); i += 3)
        items[i] = ResolvedText(items[i]);
    return items;
}

} // namespace

bool otherFunction(const QString &name, const QStringList &listItems, const FunctionArguments &arguments,
                   QString &result)
{
    const auto argument = [&](int k) { return arguments.value(k); };
    const auto resolved = [&](int k) { return ResolvedText(arguments.value(k)); };
    if (name == u"iif") {
        // A field as the condition is read from the row, like any other operand.
        const bool condition = booleanOf(ResolvedText(argument(0)));
        result = resolved(condition ? 1 : 2);
    } else if (name == u"cellintable") {
        result = Unit_Function::CellInTable(argument(0), argument(1), argument(2), resolved(3));
    } else if (name == u"cellintable2") {
        result = Unit_Function::CellInTable2(argument(0), argument(1), argument(2));
    } else if (name == u"cellinfieldtable") {
        result = Unit_Function::CellInFieldTable(argument(0), argument(1), argument(2), resolved(3), argument(4), resolved(5));
    } else if (name == u"cellinfieldtable2") {
        result = Unit_Function::CellInFieldTable2(argument(0), argument(1), argument(2), argument(3));
    } else if (name == u"totalformemotable") {
        result = text::numberText(Unit_Function::TotalForMemoTable(argument(0), argument(1), argument(2), argument(3)));
    } else if (name == u"tablefor") {
        result = Unit_Function::BuildTableForCondition(withValuesResolved(listItems));
    } else if (name == u"fieldtablefor") {
        result = Unit_Function::BuildFieldTableForCondition(withValuesResolved(listItems));
    } else {
        return false;
    }
    return true;
}

} // namespace TransExpression::Internal
