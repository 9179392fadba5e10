// The per-command library guard; see LoadedLibrary.h.
#include "platform/ui/LoadedLibrary.h"

namespace ui {

LoadedLibrary::LoadedLibrary(const QString &path) : library(path) { library.load(); }

// QLibrary leaves a library loaded when it goes; the guard does not.
LoadedLibrary::~LoadedLibrary()
{
    if (library.isLoaded())
        library.unload();
}

QFunctionPointer LoadedLibrary::resolve(const char *name)
{
    return library.isLoaded() ? library.resolve(name) : nullptr;
}

QString ownedCopy(const QString &text) { return QString(text.constData(), text.size()); }

} // namespace ui
