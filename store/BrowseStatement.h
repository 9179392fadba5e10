// The text of a browse statement: a table joined with its match tables,
// with a union that keeps the rows whose match fields are empty, which the
// join alone would lose.
//
// The text is fixed to the character, spaces included: the name and number
// translators, the condition builder and stored report conditions all read
// it back, so names stand in it as plain text exactly as stored (the name
// checks made when tables and fields are created keep them plain names).
//
// Promises: the browsed table is "a"; the distinct match tables, in the
// order of their numbers read as decimal texts, are "b", "c", ...; each
// select of the union names every match table in its from-list and relies
// on the union to remove the duplicate rows this gives. Pure: reads only
// its arguments.
#pragma once

#include <QString>
#include <vector>

namespace browse {

// One match field of the browsed table.
struct MatchColumn {
    QString field;        // the browsed table's field
    int matchTable = 0;   // number of the match table
    QString matchName;    // its name
    QString shownField;   // its field shown beside the match field
    QString comparedField; // its field compared with the match field
    QString replaceF;     // "0" shows the matched value alone; anything else prefixes the code
};

// At most this many match fields: the union has one select per non-empty
// subset of them.
inline constexpr int maximumMatchColumns = 9;

// The statement over `table` (a data table or a field table). Without match
// columns it is "Select * From " and the table; the condition, when used,
// restricts every select. More match columns than the maximum raise
// db::Error.
QString browseStatement(const QString &table, const std::vector<MatchColumn> &matches, bool useCondition,
                        const QString &condition);

} // namespace browse
