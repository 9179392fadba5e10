// Settings file: "key=value" lines in UTF-8, unknown lines kept as they are.
#include "store/ProgramSettings.h"

#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Looks up and stores single settings in a text file of key=value lines. Nothing is cached: a
// getter reads the file anew through value, and a setter goes through setValue, which reads the
// lines, changes those of its key and hands the complete list to writeLinesPrivately.
const char *const passwordKey = "DatabasePassword";
const char *const homeKey = "SoftwareHome";

QStringList readLines(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as no lines, so getters give their defaults and setValue
    // starts from an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped here and therefore vanish from the file at the next write.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Writes the whole file through a sibling created with mode 0600, then renames
// it into place, so neither a crash nor another user ever sees a partial or
// readable file.
void writeLinesPrivately(const QString &path, const QStringList &lines)
{
    const QByteArray target = QFile::encodeName(path);
    // Standing in the same folder keeps the temporary file on the target's file system, which
    // rename requires.
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw db::Error(QStringLiteral("无法写入设置文件“%1”。").arg(path));
    ::fchmod(fd, S_IRUSR | S_IWUSR); // an older leftover may have had another mode
    const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    qsizetype written = 0;
    // write may take fewer bytes than offered, so the loop goes on from the count so far. An error
    // or a zero ends it early, and the short count then makes ok false.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    // The content is flushed before the rename, so the final name does not come to stand for data
    // still waiting to be written.
    const bool ok = written == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        throw db::Error(QStringLiteral("无法写入设置文件“%1”。").arg(path));
    }
}

} // namespace

ProgramSettings::ProgramSettings(const QString &programFolder)
    : path(QDir(programFolder).filePath(QStringLiteral("Tablinum.ini")))
{
}

QString ProgramSettings::defaultDatabasePassword()
{
    return QStringLiteral("w3kq7zr52tn8xv4pb6");
}

QString ProgramSettings::databasePassword() const
{
    return value(QLatin1String(passwordKey), defaultDatabasePassword());
}

QString ProgramSettings::defaultSoftwareHome() { return QStringLiteral("https://tablinum.example.org/"); }

QString ProgramSettings::softwareHome() const { return value(QLatin1String(homeKey), defaultSoftwareHome()); }

void ProgramSettings::setDatabasePassword(const QString &password)
{
    setValue(QLatin1String(passwordKey), password);
}

QString ProgramSettings::value(const QString &key, const QString &fallback) const
{
    // The equals sign belongs to the prefix, so a key does not match a longer key that begins with
    // it. The first matching line wins, and further equals signs stay part of the value.
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : readLines(path))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return fallback;
}

void ProgramSettings::setValue(const QString &key, const QString &value)
{
    // A line break would split the value, and the rest would be read back as a line of its own.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw db::Error(QStringLiteral("设置值不能包含换行符。"));
    const QString prefix = key + QLatin1Char('=');
    QStringList lines = readLines(path);
    bool replaced = false;
    // The loop does not stop at the first hit, so repeated lines of one key all get the new value.
    for (QString &line : lines) {
        if (line.startsWith(prefix)) {
            line = prefix + value;
            replaced = true;
        }
    }
    if (!replaced)
        lines.append(prefix + value);
    writeLinesPrivately(path, lines);
}
