// Whole-table operations that replace or remove a table's files: pack,
// rewrite with a new column list (alter table), drop.
//
// Pack and rewrite read the table under its exclusive lock, write new files
// beside it and put them in place through TableReplacement, so the table is
// either wholly old or wholly new whatever happens; a refused value leaves
// it old. Open Tables see the new files at their next refresh or write.
#pragma once

#include "platform/dbf/DbfSchema.h"

#include <QString>
#include <vector>

namespace dbf {

// Removes the records marked deleted; memo data of the records that stay is
// copied, so the memo file loses what no record refers to.
void pack(const QString &tablePath);

// Rewrites the table with new columns (as checkedNewColumns accepts them):
// new column i takes its values from old column sources[i], or is empty
// (null where nullable) when sources[i] is -1. Values of a column whose type,
// width and decimals stay are copied byte for byte; others are converted with
// the data layer's field rules (db::toFieldValue), and a value the new type
// cannot take becomes empty, as FoxPro's alter column empties it. A number
// too wide for its new field refuses the rewrite. Deleted records stay,
// still marked.
void rewrite(const QString &tablePath, const std::vector<Column> &columns, const std::vector<int> &sources);

// Removes the table file, then its memo and index files.
void dropTable(const QString &tablePath);

} // namespace dbf
