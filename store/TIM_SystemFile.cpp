// The system file: magic 143, the program version, the counts of data tables,
// collect tables and reports, then their names, all in stream primitives.
//
// The reader trusts nothing in the file: every count and length is checked
// against the bytes that are really left before anything is allocated.
#include "store/TIM.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "store/RCStream.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

const qint16 systemFileMagic = 143;

void writeNames(QIODevice &stream, const QStringList &names)
{
    for (const QString &name : names)
        RCStream::WriteString(stream, name);
}

// One string as stored, or nothing when the stream cannot hold what it claims.
std::optional<QString> readText(QIODevice &stream)
{
    if (RCStream::bytesLeft(stream) < 4)
        return std::nullopt;
    const qint64 start = stream.pos();
    const qint32 length = RCStream::ReadInteger(stream);
    if (length > RCStream::bytesLeft(stream))
        return std::nullopt;
    stream.seek(start);
    return RCStream::ReadString(stream);
}

std::optional<QStringList> readNames(QIODevice &stream, qint32 count)
{
    // Every name takes at least its four length bytes.
    if (count < 0 || count > RCStream::bytesLeft(stream) / 4)
        return std::nullopt;
    QStringList names;
    names.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        std::optional<QString> name = readText(stream);
        if (!name)
            return std::nullopt;
        names.append(*name);
    }
    return names;
}

} // namespace

void TIM::WriteSystemFile(const QString &version, const QString &fullFileName, const QStringList &tables,
                          const QStringList &collects, const QStringList &reports) const
{
    QSaveFile file(fullFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw db::Error(QStringLiteral("无法写入系统文件“%1”。").arg(fullFileName));
    RCStream::WriteSmallInt(file, systemFileMagic);
    RCStream::WriteString(file, version);
    RCStream::WriteInteger(file, qint32(tables.size()));
    RCStream::WriteInteger(file, qint32(collects.size()));
    RCStream::WriteInteger(file, qint32(reports.size()));
    writeNames(file, tables);
    writeNames(file, collects);
    writeNames(file, reports);
    if (!file.commit())
        throw db::Error(QStringLiteral("无法写入系统文件“%1”。").arg(fullFileName));
}

bool TIM::ReadSystemFile(const QString &fullFileName, QString &version, QStringList &tables,
                         QStringList &collects, QStringList &reports) const
{
    QFile file(fullFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("无法打开系统文件“%1”。").arg(fullFileName));

    const auto refuse = [] {
        ui::showMessage(QStringLiteral("错误的系统文件！"), QStringLiteral("错误"), ui::Icon::Warning, ui::Button::Ok);
        return false;
    };
    if (RCStream::bytesLeft(file) < 2 || RCStream::ReadSmallInt(file) != systemFileMagic)
        return refuse();
    const std::optional<QString> readVersion = readText(file);
    if (!readVersion || RCStream::bytesLeft(file) < 12)
        return refuse();
    const qint32 tableCount = RCStream::ReadInteger(file);
    const qint32 collectCount = RCStream::ReadInteger(file);
    const qint32 reportCount = RCStream::ReadInteger(file);
    std::optional<QStringList> readTables = readNames(file, tableCount);
    std::optional<QStringList> readCollects = readTables ? readNames(file, collectCount) : std::nullopt;
    std::optional<QStringList> readReports = readCollects ? readNames(file, reportCount) : std::nullopt;
    if (!readReports)
        return refuse();

    version = *readVersion;
    tables = std::move(*readTables);
    collects = std::move(*readCollects);
    reports = std::move(*readReports);
    return true;
}
