// Copying a table file into a folder as a writable Visual FoxPro table; see
// WritableCopy.h.
#include "platform/dbf/WritableCopy.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/dbf/TableFileTransfer.h"

#include <QFile>
#include <QFileInfo>

namespace dbf {
namespace {

void clearIndexFlag(const QString &tablePath)
{
    QFile file(tablePath);
    char flags = 0;
    // The chain stops at the first failure, so the mask is applied only to a byte that was read.
    // getChar moves the position on by one, hence the second seek before putChar; flush brings a
    // failed buffered write into done.
    const bool done = file.open(QIODevice::ReadWrite) && file.seek(format::tableFlagsOffset) && file.getChar(&flags)
        && file.seek(format::tableFlagsOffset) && file.putChar(char(quint8(flags) & ~format::tableFlagIndex))
        && file.flush();
    if (!done)
        throw db::Error(QStringLiteral("无法修改表文件“%1”：%2").arg(tablePath, file.errorString()));
}

std::vector<Column> writableColumnsOf(const Table &table)
{
    std::vector<Column> columns = table.columns();
    for (Column &column : columns) {
        // These three types keep their declared width. The rest go to checkedNewColumns with 0, so
        // the 10 bytes of a dBase memo field do not carry over.
        if (column.type != 'C' && column.type != 'N' && column.type != 'F')
            column.width = 0;
    }
    return checkedNewColumns(columns);
}

void writeAnew(const Table &source, const QString &targetTablePath)
{
    Table::create(targetTablePath, writableColumnsOf(source));
    TableAppender appender(targetTablePath);
    Cursor records(source);
    const int columns = int(source.columns().size());
    std::vector<db::Value> values;
    values.resize(std::size_t(columns));
    while (records.next()) {
        // Deleted records are left out, so later ones move up: with record 2 of 3 deleted, record
        // 3 is the second one added.
        if (records.isDeleted())
            continue;
        for (int column = 0; column < columns; ++column)
            values[std::size_t(column)] = records.value(column);
        appender.add(values);
    }
    appender.write();
}

} // namespace

// Shares its helper with writeAnew, so the columns reported here are those a rewritten copy is
// created with.
std::vector<Column> writableColumns(const QString &tablePath) { return writableColumnsOf(Table(tablePath)); }

void copyAsWritableTable(const QString &tablePath, const QString &targetTablePath)
{
    // This has to come before the try: the clean-up below removes targetTablePath even when before
    // lists it, relying on no file having been there at the start.
    if (QFileInfo::exists(targetTablePath))
        throw db::Error(QStringLiteral("表文件“%1”已经存在").arg(targetTablePath));
    const Table source(tablePath);
    const bool plainCopy = source.layout().version == format::versionVisualFoxPro;
    // A memo file of that name may lie there already; it is not ours to remove.
    const QStringList before = tableFiles(targetTablePath);
    try {
        if (plainCopy) {
            copyTableWithoutIndex(tablePath, targetTablePath);
            clearIndexFlag(targetTablePath);
        } else {
            writeAnew(source, targetTablePath);
        }
    } catch (const db::Error &) {
        for (const QString &made : tableFiles(targetTablePath)) {
            if (!before.contains(made) || made == targetTablePath)
                QFile::remove(made);
        }
        // QFile::remove reports failure by its return value, so the error that stopped the copy is
        // the one passed on.
        throw;
    }
}

} // namespace dbf
