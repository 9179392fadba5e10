// Loading and calling the table designer; see TnDesignLibrary.h.
#include "shell/tables/TnDesignLibrary.h"

#include "platform/db/Error.h"
#include "store/Unit_Initialize.h"

#include <QDir>
#include <QLibrary>

namespace TnDesignLibrary {
namespace {

// QLibrary leaves a library loaded when it goes; this unloads it on every
// way out of the call.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString &path) : library(path) { library.load(); }
    ~LoadedLibrary()
    {
        if (library.isLoaded())
            library.unload();
    }
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    ShowNewTableWindowsFunction entry()
    {
        return library.isLoaded() ? reinterpret_cast<ShowNewTableWindowsFunction>(library.resolve(TnDesignExportName))
                                  : nullptr;
    }

private:
    QLibrary library;
};

} // namespace

TnDesignCall WorkingStateCall(qint32 mode)
{
    TnDesignCall call;
    call.mode = mode;
    call.systemPath = &Unit_Initialize::CurSystemPath;
    call.dataConnection = &Unit_Initialize::DataConnStr;
    call.dbfConnection = &Unit_Initialize::DbfConnStr;
    call.tableName = &Unit_Initialize::CurTableName;
    call.systemNumber = &Unit_Initialize::CurSystemNumber;
    call.tableNumber = &Unit_Initialize::CurTableNumber;
    return call;
}

std::optional<QString> ShowNewTableWindows(TnDesignCall &call, const std::function<void(TnDesignCall &)> &prepare)
{
    QString error;
    std::optional<QString> answer;
    {
        LoadedLibrary library(QDir(Unit_Initialize::AppPath).filePath(QStringLiteral("libTnDesign.so")));
        const ShowNewTableWindowsFunction show = library.entry();
        if (!show)
            return std::nullopt;
        if (prepare)
            prepare(call);
        if (!show(&call))
            return std::nullopt;
        error = call.error;
        answer = call.result;
    }
    if (!error.isEmpty())
        throw db::Error(error);
    return answer;
}

} // namespace TnDesignLibrary
