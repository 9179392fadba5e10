// Rewriting the open system's system file; see OpenSystemFile.h.
#include "shell/tables/OpenSystemFile.h"

#include "platform/db/FileLookup.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QDir>

// The lists are written as they stand at the call, so the caller must update them first. If no
// file matches in any letter case, the plain path is used.
void RewriteOpenSystemFile(const QString &programVersion)
{
    using namespace Unit_Initialize;
    const QString path = QDir(CurSystemPath).filePath(CurSystemName + QStringLiteral(".dbs"));
    const QString existing = db::existingFileIgnoringCase(path);
    TIM().WriteSystemFile(programVersion, existing.isEmpty() ? path : existing, TableList, CollectList, ReportList);
}
