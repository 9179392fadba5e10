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

// One string as stored, or nothing when the bytes cannot hold what it claims.
std::optional<QString> readText(RCStream::Reader &stream)
{
    if (!stream.StringFits())
        return std::nullopt;
    return stream.ReadString();
}

std::optional<QStringList> readNames(RCStream::Reader &stream, qint32 count)
{
    // Every name takes at least its four length bytes.
    if (count < 0 || count > stream.bytesLeft() / 4)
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
    const QByteArray bytes = file.readAll();
    RCStream::Reader stream(bytes);

    const auto refuse = [] {
        ui::showMessage(QStringLiteral("错误的系统文件！"), QStringLiteral("错误"), ui::Icon::Warning, ui::Button::Ok);
        return false;
    };
    if (stream.bytesLeft() < 2 || stream.ReadSmallInt() != systemFileMagic)
        return refuse();
    const std::optional<QString> readVersion = readText(stream);
    if (!readVersion || stream.bytesLeft() < 12)
        return refuse();
    const qint32 tableCount = stream.ReadInteger();
    const qint32 collectCount = stream.ReadInteger();
    const qint32 reportCount = stream.ReadInteger();
    std::optional<QStringList> readTables = readNames(stream, tableCount);
    std::optional<QStringList> readCollects = readTables ? readNames(stream, collectCount) : std::nullopt;
    std::optional<QStringList> readReports = readCollects ? readNames(stream, reportCount) : std::nullopt;
    if (!readReports)
        return refuse();

    version = *readVersion;
    tables = std::move(*readTables);
    collects = std::move(*readCollects);
    reports = std::move(*readReports);
    return true;
}
