// The history store's folders; see HistoryCopies.h.
#include "shell/history/HistoryCopies.h"

#include "platform/db/FileLookup.h"
#include "store/TIM.h"

#include <QDir>

QString HistoryFolderOf(const QString &programFolder, const QString &historyName)
{
    if (historyName.isEmpty() || historyName == QLatin1String(".") || historyName == QLatin1String("..") ||
        historyName.contains(u'/') || historyName.contains(u'\\'))
        return {};
    return programFolder + QStringLiteral("/History/") + historyName;
}

QStringList HistoryCopies(const QString &historyFolder)
{
    if (historyFolder.isEmpty())
        return {};
    QStringList copies;
    for (const QString &name : TIM().ListSubfolders(historyFolder))
        if (!db::existingFileIgnoringCase(QDir(historyFolder).filePath(name) + QStringLiteral("/Data.mdb")).isEmpty())
            copies << name;
    return copies;
}
