// Turns a statement of the metadata store's dialect into SQLite SQL.
//
// The translation works token by token and keeps everything it does not
// change exactly as written:
//   - [name] and `name` become "name"; "text" becomes 'text' (double quotes
//     delimit strings in the dialect);
//   - True and False become -1 and 0, the store's logical values;
//   - "delete * from" becomes "delete from";
//   - "select [distinct] top n ..." becomes "select [distinct] ... limit n";
//   - LCASE, Len and DateValue are left as calls: the provider registers
//     them as functions (JetFunctions.h);
//   - a select over a single table (no join, grouping, aggregate, distinct
//     or union) gets "order by" the row key when it has no order of its own,
//     so its rows come back in insertion order, and, when asked, the row key
//     as an extra last column, so its rows can be written back.
// One statement per text: a second statement raises db::Error, and so do the
// "&" operator and "top n percent", which the store does not carry.
#pragma once

#include <QString>

namespace db::jet {

// The name of the row key column that a single-table select gets.
inline constexpr const char *rowKeyColumn = "_rowid_";

struct Translation {
    enum class Kind { Select, Insert, Update, Delete, CreateTable, Other };
    Kind kind = Kind::Other;
    QString sql;
    QString table; // the table of a single-table select, or the table a create-table makes
    bool hasRowKey = false; // the select's last column is the row key
};

Translation translate(const QString &statement, bool withRowKey);

} // namespace db::jet
