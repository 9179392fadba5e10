// A formula text compiled once and evaluated on as many rows as needed: the
// real-time calculation of a data table's row and of a field-table row
// both compile each formula of the list once per calculation.
//
// Promises: a text that does not compile, and an evaluation that cannot go
// on, give no result rather than an error; errors the language throws
// (db::Error) pass through to the caller.
#pragma once

#include "formula/Unit_FunctionStack.h"

#include <QString>
#include <memory>
#include <optional>

namespace db {
class DataSet;
}

class CompiledFormula {
public:
    explicit CompiledFormula(const QString &text);

    bool valid() const { return compiled; }
    // The result as text, with the references read from the current rows of
    // the field-table data set (may be null) and the table's data set.
    std::optional<QString> evaluate(db::DataSet *fieldTableDataSet, db::DataSet *tableDataSet) const;
    // A condition holds when it evaluates to a true Boolean reading.
    bool holds(db::DataSet *fieldTableDataSet, db::DataSet *tableDataSet) const;

    // What the language's Boolean reading makes of a text: True or False in
    // any letter case, or a number (0 is false); nothing for anything else.
    static std::optional<bool> booleanOf(const QString &text);

private:
    std::unique_ptr<TNewStack> values, postfix, tokens;
    bool compiled = false;
};
