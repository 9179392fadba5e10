// The parser of the free-table SQL dialect: the FoxPro statement text in,
// its syntax tree (FoxSyntax.h) out.
//
// Accepted statements:
//   select [distinct] items from t [[as] a], ... [into table x] [where c]
//       [group by e, ...] [having c] {union [all] select ...}
//       [order by e|n [asc|desc], ...] [into table x]
//   insert into t [(c, ...)] values (e, ...) | insert into t [(c, ...)] select ...
//   update t set c = e, ... [from s [[as] b], ...] [where c]
//   delete from t [where c]
//   create table t [free] (c type [nocptrans] [null|not null], ...)
//   alter table t add [column] c type ... | drop [column] c
//       | alter [column] c type ... | rename [column] c to d
//   drop table t
//   pack t | pack t.dbf
// Types: char|character|c (w), numeric|n (w[, d]), float|f [(w[, d])],
// integer|int|i, logical|l, date|d, datetime|t, memo|m, general|g. A float
// without a width is F(20,4). Widths: character 1-254; numeric and float 1-20
// with at most width - 2 decimals. Column names hold at most 10 GBK bytes,
// the limit of the .dbf format.
//
// Reserved words, which a bare name may not be (a name in backticks may):
// select from where group having order union into and or not like is in
// between as asc desc set values. "null" as a bare name is the null value.
//
// Errors (syntax, unknown function, wrong argument count, a type that the
// dialect cannot store) throw db::Error with the position.
#pragma once

#include "platform/dbf/FoxSyntax.h"

namespace dbf {

FoxStatement parseFox(const QString &statement);

// One expression and nothing after it, as a condition that comes apart from
// its statement: the words of a statement (select, from, union ...) cannot
// stand in it. A "?" or ":name" in it is a Parameter node.
FoxExprPtr parseFoxExpression(const QString &text);

} // namespace dbf
