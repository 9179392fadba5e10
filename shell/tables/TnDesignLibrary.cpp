// Loading and calling the table designer; see TnDesignLibrary.h.
#include "shell/tables/TnDesignLibrary.h"

#include "platform/db/Error.h"
#include "platform/ui/LoadedLibrary.h"
#include "store/Unit_Initialize.h"

#include <QDir>

namespace TnDesignLibrary {

// The mode is stored by value, the rest as addresses of the working state's variables, so a change
// to those variables before the call is seen by the designer.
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
        ui::LoadedLibrary library(QDir(Unit_Initialize::AppPath).filePath(QStringLiteral("libTnDesign.so")));
        const auto show = library.entry<ShowNewTableWindowsFunction>(TnDesignExportName);
        if (!show)
            return std::nullopt;
        // Gets the very record that is passed on below, so it can fill in fields at the last
        // moment, and only when there is a designer to call.
        if (prepare)
            prepare(call);
        if (!show(&call))
            return std::nullopt;
        // Both texts are copied while the library is still loaded; the closing brace unloads it.
        error = ui::ownedCopy(call.error);
        answer = ui::ownedCopy(call.result);
    }
    // An error takes precedence: the answer copied above is then dropped.
    if (!error.isEmpty())
        throw db::Error(error);
    return answer;
}

} // namespace TnDesignLibrary
