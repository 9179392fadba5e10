// The checks a formula and a calculation condition pass before the formula
// manager's list takes them: the rules of the language, a compilation, and
// a trial run on the grid's current row.
//
// Promises:
// - The text checked is the text that runs: a formula as given, a
//   condition in the reading the formula-list loader gives it.
// - A trial run needs a row: on a table (or, for a sub-field target, a
//   field table) without rows it is skipped and the compilation decides.
// - A trial run reads the rows and writes nothing; an error the language
//   raises during it counts as a failure of the text, not of the command.
// Widget-free. Main thread only (the language's data sets are process-wide).
#pragma once

#include <QString>

namespace db {
class DataSet;
}

namespace formulas {

inline const QString subFieldRule = QStringLiteral("字段和字段表子字段之间必须使用特定的函数进行计算！");
inline const QString syntaxError = QStringLiteral("表达式语法错误，请检查！");
inline const QString conditionError = QStringLiteral("查询条件语法错误，请检查！");

// Why the formula may not be accepted for the target of the current table
// (Unit_Initialize's); empty when it may. A data-table target reaches
// sub-fields only through the functions that read field tables; the
// formula must compile and evaluate on the current row of the table's rows,
// with the first row of the target's field table for a sub-field target
// (the evaluation's own message, followed by "，请检查！", says why not).
QString formulaFault(const QString &formula, const QString &target, db::DataSet &tableRows);

// Whether the calculation condition compiles and evaluates on the current
// row; an empty condition (none) always does.
bool conditionRuns(const QString &condition, db::DataSet &tableRows);

} // namespace formulas
