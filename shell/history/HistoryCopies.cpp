// The history store's folders; see HistoryCopies.h.
#include "shell/history/HistoryCopies.h"

#include "platform/db/FileLookup.h"
#include "store/TIM.h"

#include <QDir>

#include <algorithm>

// Turns a history name into a folder path and lists the copies found there. A name refused by
// IsPlainFileName gives an empty path, which HistoryCopies answers with an empty list, so the two
// can be chained without a test between them.
bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

QString HistoryFolderOf(const QString &programFolder, const QString &historyName)
{
    if (!IsPlainFileName(historyName))
        return {};
    return programFolder + QStringLiteral("/History/") + historyName;
}

QStringList HistoryCopies(const QString &historyFolder)
{
    // QDir takes an empty path for the current directory, so it is stopped here.
    if (historyFolder.isEmpty())
        return {};
    QStringList copies;
    for (const QString &name : TIM().ListSubfolders(historyFolder))
        if (!db::existingFileIgnoringCase(QDir(historyFolder).filePath(name) + QStringLiteral("/Data.mdb")).isEmpty())
            copies << name;
    return copies;
}
