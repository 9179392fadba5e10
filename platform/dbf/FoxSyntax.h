// The syntax tree of one statement of the free-table SQL dialect, as the
// parser builds it and the SQL writer prints it. Internal to the dialect
// layer: the engine sees only the plans of FoxPlan.h.
//
// Invariants the parser guarantees:
// - Names are as written (backticks removed); qualifiers likewise.
// - A Call's name is lower-case ASCII and known to the function catalog,
//   with an argument count it accepts.
// - A Parameter's slot is 1-based; every "?" gets a slot of its own, every
//   ":name" the slot of its first occurrence.
#pragma once

#include "platform/dbf/FoxPlan.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace dbf {

struct FoxExpr;
using FoxExprPtr = std::unique_ptr<FoxExpr>;

struct FoxExpr {
    enum class Kind {
        Number,     // text: as written
        String,     // text: the content
        True,
        False,
        Null,
        Parameter,  // slot
        Column,     // qualifier (may be empty), text: the name
        Star,       // qualifier (may be empty): "*" or "q.*", only as a select item or count(*)'s operand
        Unary,      // text: "-", "+" or "not"; operands[0]
        Binary,     // text: + - * / = == <> < > <= >= and or; operands[0], operands[1]
        Like,       // negated; operands: value, pattern
        IsNull,     // negated; operands[0]
        In,         // negated; operands: value, then the list
        Between,    // negated; operands: value, low, high
        Call        // text: lower-case name; operands: the arguments; distinct for count(distinct x)
    };
    Kind kind = Kind::Null;
    QString text;
    QString qualifier;
    int slot = 0;
    bool negated = false;
    bool distinct = false;
    int position = 0;
    std::vector<FoxExprPtr> operands;
};

struct FoxSelectItem {
    FoxExprPtr expr;
    QString alias; // empty when none was written
};

struct FoxFromItem {
    QString table;
    QString alias; // empty when none was written
};

struct FoxSelectCore {
    bool distinct = false;
    std::vector<FoxSelectItem> items;
    std::vector<FoxFromItem> from;
    FoxExprPtr where;
    std::vector<FoxExprPtr> groupBy;
    FoxExprPtr having;
};

struct FoxOrderTerm {
    FoxExprPtr expr;
    bool descending = false;
};

struct FoxSelect {
    std::vector<FoxSelectCore> cores;
    std::vector<bool> unionAll; // between cores[i] and cores[i + 1]
    std::vector<FoxOrderTerm> orderBy;
};

struct FoxQueryStatement {
    FoxSelect select;
    QString intoTable; // empty without "into table"
};

struct FoxInsertStatement {
    QString table;
    QStringList columns;              // empty when none were written
    std::vector<FoxExprPtr> values;   // the values form
    std::optional<FoxSelect> select;  // the select form
};

struct FoxAssignment {
    QString column;
    FoxExprPtr value;
};

struct FoxUpdateStatement {
    QString table;
    std::vector<FoxAssignment> assignments;
    std::vector<FoxFromItem> from; // the tables of "update ... from"
    FoxExprPtr where;
};

struct FoxDeleteStatement {
    QString table;
    FoxExprPtr where;
};

// The data-definition statements parse straight into their plans.
using FoxStatementBody =
    std::variant<FoxQueryStatement, FoxInsertStatement, FoxUpdateStatement, FoxDeleteStatement, CreateTablePlan,
                 AddColumnPlan, DropColumnPlan, AlterColumnPlan, RenameColumnPlan, DropTablePlan, PackTablePlan>;

struct FoxStatement {
    FoxStatementBody body;
    std::vector<ParameterRef> parameters; // indexed by slot - 1
};

} // namespace dbf
