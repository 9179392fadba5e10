// FoxPro's LIKE: "%" matches any run of characters (none too), "_" exactly
// one character (a Chinese character is one, whatever its bytes), every
// other character itself, with case counting. No escape character.
#pragma once

#include <QString>

namespace dbf {

bool foxLikeMatches(const QString &value, const QString &pattern);

} // namespace dbf
