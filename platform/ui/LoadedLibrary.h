// A shared library of the program folder, loaded for the length of one
// command: the library is loaded when the guard is made and unloaded when it
// goes, on every way out of the command, so a library replaced between two
// commands is the one that runs and nothing of it outlives the call.
//
// A library that cannot be loaded, or has no export of the name asked for,
// answers a null entry; the caller passes it over.
//
// Texts made inside the library (its literals) live in its own image: a
// caller that keeps one after the guard has gone must take a deep copy
// first (ownedCopy).
#pragma once

#include <QLibrary>
#include <QString>

namespace ui {

class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString &path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    // The export of that name, or null.
    template <typename Function>
    Function entry(const char *name)
    {
        return reinterpret_cast<Function>(resolve(name));
    }

private:
    QFunctionPointer resolve(const char *name);

    QLibrary library;
};

// A copy of the text whose characters the caller owns.
QString ownedCopy(const QString &text);

} // namespace ui
