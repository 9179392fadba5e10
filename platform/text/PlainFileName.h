// Whether a name typed by a user may become the name of a file or folder
// directly inside a folder the program chose.
//
// Promise: a name that passes can neither reach another folder ("..", a
// slash or backslash, ".") nor carry a control character, which no file
// name the program writes should hold.
#pragma once

#include <QString>

namespace text {

bool leavesItsFolder(const QString &name);

} // namespace text
