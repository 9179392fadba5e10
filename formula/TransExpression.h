// TransExpression: the formula language. A formula in display form is
// compiled once (ParseExpression: tokens, adjacency check, postfix order)
// and the postfix sequence is then evaluated per row (EvaluateExpression)
// on the current row of a table's data set and, for field-table formulas,
// of the field table's data set.
//
// The value model: every value is a text. Numbers are written with "." and
// at most 15 significant digits (a result is kept as the number its text
// reads as, and written only where it is read as text), Booleans as "True"
// and "False"; field and sub-field references stay references on the value
// stack and are read where an operator or function needs their value. The
// evaluator's reading of a compiled formula is kept with its postfix stack,
// and the fields its references name are remembered. A literal in double
// quotes stays one token as written, quotes and case included, and its
// value is its text between the quotes wherever it is read. The tokenizer
// lower-cases everything outside quotes, so names, functions and keywords
// match in any case.
//
// Failures: a syntax error is the text "语法错误" from ParseExpression; an
// evaluation that cannot go on returns false (with the argument check's
// message when a function refused its arguments). Errors the language does
// not catch (division by a zero that is not null, a text that is no Boolean
// or no date where one is read, a store error inside a lookup) are thrown
// as db::Error and end the calculation that asked.
//
// Main thread only: the two data-set variables below are process-wide.
#pragma once

#include "formula/FunctionArguments.h"
#include "formula/Unit_FunctionStack.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {
class DataSet;
class Field;
}

namespace TransExpression {

// The data sets of the running evaluation (FieldTableDataSet null for data
// table formulas); cleared when an evaluation succeeds.
extern db::DataSet *TableDataSet;
extern db::DataSet *FieldTableDataSet;

// --- the function catalogue as the language sees it
// Whether the text is a catalogue name, ignoring ASCII letter case.
bool IsFunctionName(const QString &text);
// The number of arguments of an evaluable function (lower-case name);
// nullopt for every other name, catalogue names included.
std::optional<int> FunctionArgumentCount(const QString &name);

// --- compiling
// Pushes the tokens of the text; false when the stack could not take them all.
bool TokenizeExpression(TNewStack &tokenStack, const QString &text);
// The adjacency rules between neighbouring tokens.
bool CheckTokenSequence(const TNewStack &tokenStack);
// False for a ")" without "(" and when a stack overflows.
bool InfixToPostfix(TNewStack &operatorStack, const TNewStack &tokenStack, TNewStack &postfixStack);
// Makes the three stacks (always, even when the formula is refused) and
// fills them; errorText is "语法错误" or empty. The data set is not read:
// the callers pass their grid's.
void ParseExpression(db::DataSet *dataSet, const QString &text, std::unique_ptr<TNewStack> &operatorStack,
                     QString &errorText, std::unique_ptr<TNewStack> &postfixStack,
                     std::unique_ptr<TNewStack> &tokenStack);

// --- evaluating
// Runs the postfix sequence on the current rows. valueStack is the operator
// stack that ParseExpression made; the token stack is not read. On success
// result holds the value as text; on failure it holds the integer 0 and
// errorText a message when a function's argument check gave one.
bool EvaluateExpression(TNewStack &valueStack, const TNewStack &tokenStack, const TNewStack &postfixStack,
                        QString &errorText, db::Value &result, db::DataSet *fieldTableDataSet,
                        db::DataSet *tableDataSet);
// Whether the arguments on top of the value stack fit the function's count.
bool CheckArgumentCount(const TNewStack &valueStack, const QString &name);

// --- operands
bool IsTableFieldRef(const QString &text);
bool IsMemoFieldRef(const QString &text);
// The fields those references name; null for any other text.
db::Field *ReferencedTableField(const QString &text);
db::Field *ReferencedMemoField(const QString &text);
// The text behind the first "." when it starts with the current table's name
// and "."; the text itself otherwise.
QString StripCurrentTablePrefix(const QString &text);
// When read is true, a reference of the current table (a sub-field
// reference of its field table) gives its field's value and a literal its
// text without the quotes; anything else, and everything when read is
// false, gives the text as written.
void ResolveOperand(const QString &text, bool read, db::Value &value);
// ResolveOperand with read true, as text: null is the empty text.
QString ResolvedText(const QString &text);
db::Value TableFieldValue(const QString &name);
db::Value FieldTableFieldValue(const QString &name);

// --- functions (the evaluator calls these once the count has passed)
// Takes the function's arguments off the stack (the list items of TableFor
// and FieldTableFor, else the arguments in written order) and checks them.
bool CheckFunctionArguments(TNewStack &valueStack, const QString &name, int count, QString &errorText,
                            QStringList &listItems, FunctionArguments &arguments);
// Pushes the function's result (a number result as a number); a name it
// does not know pushes nothing.
void EvaluateFunction(TNewStack &valueStack, const QString &name, int count, const QStringList &listItems,
                      const FunctionArguments &arguments);
// Argument k (0-based) resolved and read as a number (as a whole number when
// integer is true); code is 0 when it read, non-zero when it did not. A
// field that is null reads as 0.
double NumericArgument(const FunctionArguments &arguments, int k, bool integer, int &code);

} // namespace TransExpression
