// The checks of system and folder names; see SystemNameChecks.h.
#include "shell/system/SystemNameChecks.h"

#include "platform/db/FileLookup.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/PlainFileName.h"
#include "store/Unit_Initialize.h"

#include <QDir>

#include <algorithm>

namespace {

// The folder goes into connection strings, where ";" ends a value, "=" is
// what a key is read up to, and quotes delimit a value. The strings quote
// such a value, but a folder made by the program never needs it.
bool breaksConnectionStrings(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar character) {
        return character == u';' || character == u'=' || character == u'"' || character == u'\'';
    });
}

bool holdsSystemFiles(const QString &folder)
{
    const QDir place(folder);
    if (!db::existingFileIgnoringCase(place.filePath(QStringLiteral("Data.mdb"))).isEmpty())
        return true;
    const QStringList entries = place.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(entries.begin(), entries.end(), [](const QString &entry) {
        return text::asciiLower(entry).endsWith(QStringLiteral(".dbs"));
    });
}

} // namespace

QString SystemNameProblem(const QString &name, const std::vector<StoredSystem> &systems, qint32 renamedSystem)
{
    if (name.isEmpty())
        return QStringLiteral("系统名称不可为空！");
    if (text::leavesItsFolder(name))
        return QStringLiteral("系统名称不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    const bool used = std::any_of(systems.begin(), systems.end(), [&](const StoredSystem &system) {
        return system.number != renamedSystem && text::equalsIgnoringAsciiCase(system.name, name);
    });
    if (used)
        return QStringLiteral("系统名称不可重复，请检查！");
    return {};
}

QString SystemFolderProblem(const QString &folderName, const std::vector<StoredSystem> &systems)
{
    if (folderName.isEmpty())
        return QStringLiteral("系统目录名不可为空！");
    if (text::leavesItsFolder(folderName))
        return QStringLiteral("系统目录名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");
    if (breaksConnectionStrings(folderName))
        return QStringLiteral("系统目录名不可包含“;”、“=”或引号！");
    if (text::equalsIgnoringAsciiCase(folderName, QStringLiteral("System")) ||
        text::equalsIgnoringAsciiCase(folderName, QStringLiteral("History")))
        return QStringLiteral("“System”和“History”是程序自用的目录，不可作为系统目录！");
    const QString folder = QDir(Unit_Initialize::AppPath).filePath(folderName);
    const bool used = std::any_of(systems.begin(), systems.end(), [&](const StoredSystem &system) {
        // History copies are kept by PathName, so a shared PathName would mix them.
        return text::equalsIgnoringAsciiCase(system.pathName, folderName) || FoldersOverlap(system.folder(), folder);
    });
    if (used)
        return QStringLiteral("该目录已被其他系统使用，请换一个系统目录名！");
    if (holdsSystemFiles(folder))
        return QStringLiteral("该目录中已有系统数据库或系统文件，请换一个系统目录名！");
    return {};
}
