// A formula of a table's list compiled once for evaluation on many rows: the
// expression and, when it has one, its condition, each parsed into its own
// stacks. Whoever evaluates the list row after row (the real-time
// calculation, the recalculation of tables and field tables) compiles each
// entry once and asks it for a result per row.
//
// Promises:
// - A formula applies on a row only when it has no condition or its
//   condition reads as true there; a condition that does not compile or
//   evaluate counts as false.
// - A formula that does not compile or evaluate gives no result, so its
//   caller writes nothing, as the real-time calculation does.
// - An entry without a target or expression (the empty entry of an empty
//   list, or one the loader has not filled) never applies.
// Errors the language raises (db::Error) pass to the caller. Main thread only.
#pragma once

#include "formula/Unit_FunctionStack.h"
#include "store/Unit_DM.h"

#include <QString>
#include <memory>
#include <optional>

namespace db {
class DataSet;
}

namespace formulas {

// The language's Boolean reading of a text: True or False in any letter
// case, or a number (0 is false); nothing for anything else.
std::optional<bool> booleanOf(const QString &text);

// One text compiled into its stacks.
class CompiledText {
public:
    CompiledText(db::DataSet *dataSet, const QString &text);
    // The value as text on the current rows; nothing when the text did not
    // compile or its evaluation failed.
    std::optional<QString> evaluate(db::DataSet &tableRows, db::DataSet *fieldTableRows) const;

private:
    std::unique_ptr<TNewStack> values, postfix, tokens;
    bool valid = false;
};

class CompiledFormula {
public:
    CompiledFormula(db::DataSet *dataSet, const Unit_DM::TablesExpressionList &formula);

    const QString &target() const { return targetField; }
    bool isEmpty() const { return targetField.isEmpty() || !expression; }
    // Whether the target is a sub-field of a field table ("field@sub-field").
    bool hasSubFieldTarget() const { return targetField.contains(u'@'); }
    // The result to write on the current rows; nothing when the formula
    // does not apply there or gives no value.
    std::optional<QString> result(db::DataSet &tableRows, db::DataSet *fieldTableRows) const;

private:
    QString targetField;
    std::optional<CompiledText> expression;
    std::optional<CompiledText> condition;
};

} // namespace formulas
