// Loading and calling the input-condition library; see TnBaseLibrary.h.
#include "shell/tables/TnBaseLibrary.h"

#include "platform/db/Error.h"
#include "platform/ui/LoadedLibrary.h"
#include "store/Unit_Initialize.h"

#include <QDir>

namespace TnBaseLibrary {

// Stores addresses, not values: the library sees the working state as it is when the call is made,
// including anything prepare has changed by then.
TnBaseCall WorkingStateCall()
{
    TnBaseCall call;
    call.systemPath = &Unit_Initialize::CurSystemPath;
    call.dataConnection = &Unit_Initialize::DataConnStr;
    call.dbfConnection = &Unit_Initialize::DbfConnStr;
    call.tableName = &Unit_Initialize::CurTableName;
    call.systemNumber = &Unit_Initialize::CurSystemNumber;
    call.tableNumber = &Unit_Initialize::CurTableNumber;
    return call;
}

bool Show(const char *exportName, TnBaseCall &call, const std::function<void()> &prepare)
{
    // Declared outside the block below so that the text outlives the library.
    QString error;
    {
        ui::LoadedLibrary library(QDir(Unit_Initialize::AppPath).filePath(QStringLiteral("libTnBase.so")));
        const auto show = library.entry<ShowInputConditionFunction>(exportName);
        if (!show)
            return false;
        // Runs only once the export is found, so a missing library causes none of its side
        // effects.
        if (prepare)
            prepare();
        if (!show(&call))
            return false;
        // Must be copied before the block ends, while the library that filled it is still loaded.
        error = ui::ownedCopy(call.error);
    }
    if (!error.isEmpty())
        throw db::Error(error);
    return true;
}

} // namespace TnBaseLibrary
