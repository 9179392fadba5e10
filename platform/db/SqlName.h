// Table and column names that the program's own code writes into statements.
//
// Both dialects (the metadata store's and the free tables') read a name
// between backticks as a name whatever it holds, so one quoting serves both.
// A name that could end its quotes early, or that is empty, is refused
// rather than escaped: neither dialect has a way to write a backtick inside
// a quoted name.
#pragma once

#include <QString>

namespace db {

// `name`; db::Error naming the name when it is empty or holds a backtick or
// a control character.
QString quotedName(const QString &name);

} // namespace db
