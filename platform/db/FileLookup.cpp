/*
 * Tests the exact path first and lists its folder only when that fails, so an exact match wins and
 * is returned as the caller spelled it.
 */
#include "platform/db/FileLookup.h"

#include "platform/text/AsciiCase.h"

#include <QDir>
#include <QFileInfo>

namespace db {

QString existingFileIgnoringCase(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    const QDir folder = info.dir();
    const QString name = info.fileName();
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (text::equalsIgnoringAsciiCase(entry, name))
            return folder.filePath(entry);
    }
    return {};
}

} // namespace db
