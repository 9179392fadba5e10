// Whether a name given by a user may become the last part of a path: one
// that names a file or folder directly inside a chosen folder and nothing
// else. Such a name reaches no other folder ("/", "\", "..", or the folder
// itself as ".") and holds no control character, which no file name should.
#pragma once

#include <QString>

namespace text {

// True when the name would reach outside its folder or is no plain name;
// the empty name is left to the caller, which words its own message.
bool leavesItsFolder(const QString &name);

} // namespace text
