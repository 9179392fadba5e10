// Prints the syntax tree of a FoxPro query or row change as SQLite SQL with
// the dialect's meaning.
//
// What it promises about the SQL:
// - Names are quoted with backticks, so a misspelt column is an error and
//   never a string, and any name the dialect accepts stays one name.
//   Column names, result names included, are SQLite's for them
//   (SqliteColumnNames.h), so "rowid", "oid" and "_rowid_" name columns
//   and never the record number.
// - Texts compare and sort in GBK byte order with trailing blanks ignored:
//   every comparison, IN, BETWEEN, ORDER BY and GROUP BY term carries
//   COLLATE GBK. "=" is that equality of whole texts (none of FoxPro's
//   prefix matching); "==" is exact, trailing blanks counting.
// - "+" joins texts, adds numbers and adds days to dates (seconds to
//   date-times); "-" subtracts numbers and dates. Where the types are not
//   known before the statement runs, fox_plus/fox_minus decide per value.
//   "/" always divides as real numbers.
// - .T./.F. are 1/0; LIKE is fox_like (case-sensitive, "_" one character);
//   IIF becomes CASE.
// - A select with GROUP BY and no ORDER BY is ordered by its groups, as
//   FoxPro's results are. A result column without a name gets FoxPro's: cnt
//   for count(*), sum_x for sum(x) (likewise avg, max, min, cnt for count),
//   exp_n for any other expression in place n.
// - A union of more terms than SQLite allows in one compound select is
//   nested, which keeps its meaning (unions group to the left).
// - In a select whose duplicates a UNION (or DISTINCT) removes, a table that
//   none of its expressions names (every column qualified) is replaced by
//   "EXISTS (SELECT 1 FROM t)": the same rows, without pairing each with
//   every row of that table, which the browse statement's selects for rows
//   without a match value would otherwise do for every match table.
// - UPDATE ... FROM becomes a correlated subquery: each target row that has
//   a matching source row takes its new values from the last matching one
//   (by rowid, the file's record order, last source table varying fastest);
//   target rows without a match are left alone. Names inside the SET values
//   and the condition that are not qualified are looked up in the source
//   tables first. The target may be listed in FROM only without an alias.
// - Operand types that can be seen to clash ("a" * 2, .T. + 1, text - text)
//   are refused with db::Error before anything runs.
#pragma once

#include "platform/dbf/FoxSyntax.h"

namespace dbf {

QString writeFoxSelect(const FoxSelect &select);
QString writeFoxInsert(const FoxInsertStatement &statement);
QString writeFoxUpdate(const FoxUpdateStatement &statement);
QString writeFoxDelete(const FoxDeleteStatement &statement);

} // namespace dbf
