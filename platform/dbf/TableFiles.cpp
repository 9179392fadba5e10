// Case-insensitive lookup of table files and their companions.
#include "platform/dbf/TableFiles.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"

#include <QDir>
#include <QFileInfo>

namespace dbf {
namespace {

// A file of folder named baseName + "." + extension, exact first, then with
// the extension (and, when anyBaseCase, the base name) in any ASCII case.
QString findFile(const QString &folder, const QString &baseName, const QString &extension, bool anyBaseCase)
{
    const QDir dir(folder);
    const QString exact = baseName + u'.' + extension;
    // isFile() passes over a folder of that name, and a hit here spares listing the whole folder.
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        // ASCII folding never changes a length, so a name of another length cannot match. The test
        // also keeps the index baseName.size() below within the entry: for "工资" and "dbf" only
        // names of 6 units pass, and in "工资.DBF" unit 2 is the dot and the extension starts at 3.
        if (entry.size() != exact.size())
            continue;
        const QString entryBase = entry.left(baseName.size());
        const QString entryExtension = entry.mid(baseName.size() + 1);
        // findTable lets the base name vary in case, companionPath does not: "A.dbf" and "a.dbf"
        // can lie side by side, and one must not get the other's memo.
        if (entry[baseName.size()] == u'.' && text::equalsIgnoringAsciiCase(entryExtension, extension)
            && (anyBaseCase ? text::equalsIgnoringAsciiCase(entryBase, baseName) : entryBase == baseName))
            return dir.filePath(entry);
    }
    return {};
}

// The table's file name without its extension.
QString baseNameOf(const QFileInfo &table)
{
    const QString name = table.fileName();
    // The last dot counts, so "a.b.dbf" gives "a.b".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

void checkTableName(const QString &name)
{
    // front() and back() need a non-empty string, so the isEmpty() test has to stay first.
    bool plain = !name.isEmpty() && !name.startsWith(u'.') && !name.front().isSpace() && !name.back().isSpace();
    for (const QChar c : name)
        plain = plain && c != u'/' && c != u'\\' && c.category() != QChar::Other_Control;
    if (!plain)
        throw db::Error(QStringLiteral("“%1”不能用作表名。").arg(name));
}

QString findTable(const QString &folder, const QString &name)
{
    checkTableName(name);
    return findFile(folder, name, QStringLiteral("dbf"), true);
}

QString companionPath(const QString &tablePath, const QString &extension)
{
    const QFileInfo table(tablePath);
    return findFile(table.path(), baseNameOf(table), extension, false);
}

QString newCompanionPath(const QString &tablePath, const QString &extension)
{
    const QFileInfo table(tablePath);
    const QString suffix = table.suffix();
    // Only a suffix without lower-case ASCII letters counts as upper: "DBF" turns "fpt" into
    // "FPT", while "Dbf" leaves it as passed in.
    const bool upper = !suffix.isEmpty() && suffix == text::asciiUpper(suffix);
    return table.dir().filePath(baseNameOf(table) + u'.' + (upper ? text::asciiUpper(extension) : extension));
}

} // namespace dbf
