// The designer's recent-file list: section "Oldies" of EReport.ini, keys
// "1" to "10", upper-cased paths with the newest under "1". The file is GBK
// like every file the program writes; other sections and keys stay as
// they were.
#include "designer/LReportDesign.h"

#include "platform/db/Error.h"
#include "platform/text/Gbk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

// Loads the ini file as a list of lines, edits the numbered keys in that list and writes the whole
// list back, which is how unrelated lines survive. readIni fixes the bounds of the section, and
// the key helpers search and insert only within them. UpdateOldies drives the sequence. A
// non-empty OldiesFolder replaces the application's folder as the file's location.
QString TForm_LReportDesign::OldiesFolder;

namespace {

const QString section = QStringLiteral("[Oldies]");

struct IniLines {
    QStringList lines;
    int sectionStart = -1; // the line of "[Oldies]"
    int sectionEnd = -1;   // the line after its last key
};

IniLines readIni(const QString &path)
{
    IniLines ini;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ini.lines = text::fromGbk(file.readAll()).split(QStringLiteral("\r\n"));
    // The final line break leaves an empty last element; kept, it would add a blank line at each
    // save.
    if (!ini.lines.isEmpty() && ini.lines.back().isEmpty())
        ini.lines.removeLast();
    for (int i = 0; i < ini.lines.size(); ++i) {
        const QString line = ini.lines[i].trimmed();
        if (ini.sectionStart >= 0 && line.startsWith(QLatin1Char('[')))
            break;
        if (line.compare(section, Qt::CaseInsensitive) == 0)
            ini.sectionStart = i;
        // Blank lines do not move the end, so a new key goes in before the gap that separates the
        // next section.
        if (ini.sectionStart >= 0 && !line.isEmpty())
            ini.sectionEnd = i + 1;
    }
    if (ini.sectionStart < 0) {
        ini.lines << section;
        ini.sectionStart = int(ini.lines.size()) - 1;
        ini.sectionEnd = int(ini.lines.size());
    }
    return ini;
}

int keyLine(const IniLines &ini, const QString &key)
{
    for (int i = ini.sectionStart + 1; i < ini.sectionEnd; ++i) {
        const QString line = ini.lines[i];
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString readKey(const IniLines &ini, const QString &key)
{
    const int line = keyLine(ini, key);
    // Only the first equals sign splits the line, so a path containing one is read whole.
    return line < 0 ? QString() : ini.lines[line].mid(ini.lines[line].indexOf(QLatin1Char('=')) + 1).trimmed();
}

void writeKey(IniLines &ini, const QString &key, const QString &value)
{
    const int line = keyLine(ini, key);
    if (line >= 0) {
        ini.lines[line] = key + QLatin1Char('=') + value;
        return;
    }
    ini.lines.insert(ini.sectionEnd, key + QLatin1Char('=') + value);
    ++ini.sectionEnd;
}

} // namespace

QString TForm_LReportDesign::oldiesPath()
{
    const QString folder = OldiesFolder.isEmpty() ? QCoreApplication::applicationDirPath() : OldiesFolder;
    return QDir(folder).filePath(QStringLiteral("EReport.ini"));
}

void TForm_LReportDesign::UpdateOldies(const QString &path)
{
    const QString upper = path.toUpper();
    IniLines ini = readIni(oldiesPath());
    QString carry = upper;
    // Each key is read before it is overwritten, and its old value moves on to the next key. With
    // A, B, C under 1 to 3, opening B gives B, A, filepath, C; whatever is still carried after key
    // 10 is dropped.
    for (int n = 1; n <= 10; ++n) {
        const QString key = QString::number(n);
        QString old = readKey(ini, key);
        // An earlier entry of the same path leaves a marker in its place.
        if (old == upper)
            old = QStringLiteral("filepath");
        writeKey(ini, key, carry);
        carry = old;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous list
    // intact.
    QSaveFile file(oldiesPath());
    const QByteArray bytes = text::toGbk(ini.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw db::Error(QStringLiteral("无法写入文件：") + oldiesPath());
    setZoomHidden(100);
}
