// Conditions that reach the free-table engine apart from a statement: the
// filters of the formula lookups, which a formula may build from a row's
// text. Such a text is put into "where (...)" only once it is known to be
// one expression of the dialect over the columns of the table it filters,
// so that no text can add a union, another table, a subquery or a second
// statement, nor read a column of any other table.
#pragma once

#include <QString>
#include <QStringList>

namespace dbf {

// Returns when the condition is one whole expression whose columns are all
// among the table's columns, written bare or qualified by the table's name
// (both compared without regard to ASCII case). Otherwise db::Error naming
// what is wrong: the syntax, a column of no such name, a column qualified
// by another table (named), or a parameter ("?", ":name"), which the
// statement around the condition would bind.
void checkFoxCondition(const QString &condition, const QString &table, const QStringList &columns);

} // namespace dbf
