// How the program calls the input-condition library: libTnBase.so in the
// program folder, loaded by its full path for each command and unloaded
// afterwards, so nothing of it survives from one command to the next.
//
// A missing library, a library without the export, or one that refuses the
// call record's version is passed over without a message.
#pragma once

#include "inputcond/TnBaseContract.h"

#include <functional>

namespace TnBaseLibrary {

// A call record whose strings and numbers point at the working state's
// variables (Unit_Initialize); the caller adds the main window, the lists
// and the data sets.
TnBaseCall WorkingStateCall();

// Loads the library from Unit_Initialize::AppPath and, when it has the
// export, runs prepare (when given) and makes the call; the library is
// unloaded whatever happens. Returns whether the dialog was called. A
// failure inside the library raises db::Error with its text once the
// library is unloaded.
bool Show(const char *exportName, TnBaseCall &call, const std::function<void()> &prepare = {});

} // namespace TnBaseLibrary
