// How the program calls the table designer: libTnDesign.so in the program
// folder, loaded by its full path for each use and unloaded afterwards, so
// a designer replaced between two commands is the one that runs.
//
// A missing library, a library without the export, or one that refuses the
// call record's version is passed over without a message: the caller's
// command goes on as if the designer had made nothing.
#pragma once

#include "tabledesign/TnDesignContract.h"

#include <QString>
#include <functional>
#include <optional>

namespace TnDesignLibrary {

// A call record whose system and table arguments point at the working
// state's variables (Unit_Initialize), for the mode given; the caller adds
// the main window, the function list, the tree and the data set.
TnDesignCall WorkingStateCall(qint32 mode);

// Loads the library from Unit_Initialize::AppPath and, when it has the
// export, runs prepare (when given) and makes the call; the library is
// unloaded whatever happens. Returns the designer's answer, or nothing when
// the designer was not called. A failure inside the designer raises
// db::Error with its text once the library is unloaded.
std::optional<QString> ShowNewTableWindows(TnDesignCall &call,
                                           const std::function<void(TnDesignCall &)> &prepare = {});

} // namespace TnDesignLibrary
