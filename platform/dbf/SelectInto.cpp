// Writing a result into a table of its own; see SelectInto.h.
#include "platform/dbf/SelectInto.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/FreeTableValues.h"
#include "platform/dbf/TableFiles.h"
#include "platform/dbf/TableLock.h"
#include "platform/dbf/TableReplacement.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>

namespace dbf {
namespace {

constexpr int maxNameBytes = 10;
constexpr int maxCharacterWidth = 254;

bool taken(const std::vector<Column> &columns, const QString &name) { return findColumn(columns, name) >= 0; }

// Makes a result column's name valid and different from those of the earlier columns.
QString fittedName(const QString &name, const std::vector<Column> &earlier)
{
    QString fitted;
    for (const QChar c : name)
        fitted += c.isLetterOrNumber() || c == u'_' ? c : u'_';
    // A leading digit gets an underscore in front, so 2024 becomes _2024; an empty name becomes a
    // single underscore.
    if (fitted.isEmpty() || fitted.front().isDigit())
        fitted.prepend(u'_');
    QString candidate = text::byteCopy(fitted, 1, maxNameBytes);
    // The suffix takes its room from the name so that the limit of 10 bytes holds: a second
    // CUSTOMERNAME, first cut to CUSTOMERNA, becomes CUSTOMER_2, and a tenth one CUSTOME_10.
    for (int suffix = 2; taken(earlier, candidate); ++suffix) {
        const QString tail = u'_' + QString::number(suffix);
        candidate = text::byteCopy(fitted, 1, maxNameBytes - int(tail.size())) + tail;
    }
    return candidate;
}

// Relies on sources, result fields and the values of a row being parallel: index i means the same
// column in all three.
std::vector<Column> tableColumns(const FetchedRows &fetched)
{
    const auto &rows = fetched.result.rows;
    std::vector<Column> columns;
    for (size_t i = 0; i < fetched.sources.size(); ++i) {
        const ResultSource &source = fetched.sources[i];
        const QString &name = fetched.result.fields[i].name;
        // A source without a table marks a computed column, whose type has to be inferred from its
        // name and the fetched values.
        Column column = source.table ? source.table->columns[size_t(source.column)] : inferredColumn(name, rows, i);
        if (source.table && column.type == 'C' && !column.binary) {
            for (const auto &row : rows) {
                // The width only grows, up to the maximum: with a source width of 20, a text of 32
                // bytes gives 32, one of 300 gives 254, and shorter ones leave 20. Values that are
                // no strings, such as nulls, are passed over.
                if (row[i].typeId() == QMetaType::QString)
                    column.width = std::clamp(text::byteLength(row[i].toString()), column.width, maxCharacterWidth);
            }
        }
        // Must come before push_back, since the name is compared with the columns already in the
        // list.
        column.name = fittedName(name, columns);
        columns.push_back(std::move(column));
    }
    return columns;
}

void renameFile(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        throw db::Error(QStringLiteral("文件“%1”改名为“%2”失败").arg(from, to));
}

// Puts the complete table at written in place of the table at target.
void replaceTable(const QString &written, const QString &target)
{
    // The locks are taken in the order moveTableFiles uses too: the folder's replacement lock, the
    // table file, then the mutex of this process. Another order could leave two threads waiting
    // for each other.
    const std::shared_ptr<TableState> state = tableState(target);
    const ReplacementLock replacing(target, *state);
    // Empty when there is no table at target yet; the replacement then simply puts the first one
    // there.
    const std::optional<FileHandle> held = lockedTableFile(target);
    const std::unique_lock lock(state->mutex);
    TableReplacement replacement(target, replacing);
    const QString memo = companionPath(written, QStringLiteral("fpt"));
    renameFile(written, replacement.newTablePath());
    if (!memo.isEmpty())
        renameFile(memo, replacement.newMemoPath());
    replacement.commit(!memo.isEmpty());
    // An index of the old table would describe records that are gone.
    const QString index = companionPath(target, QStringLiteral("cdx"));
    if (!index.isEmpty())
        QFile::remove(index);
    // Tells users of the old files in this process, such as a PreparedSelect that remembers the
    // generation it bound, that they must open the table anew.
    ++state->generation;
}

} // namespace

qint64 writeIntoTable(const QString &folder, const QString &name, const FetchedRows &fetched)
{
    QString target = findTable(folder, name);
    if (target.isEmpty())
        target = newTablePath(folder, name);
    const std::vector<Column> columns = tableColumns(fetched);
    // Written in the same folder, so that putting it in place takes renames and no copying; the
    // random number keeps two writers of one target apart.
    const QString written = QDir(folder).filePath(
        QStringLiteral(".%1.into-%2.dbf").arg(QFileInfo(target).completeBaseName()).arg(QRandomGenerator::global()->generate()));
    try {
        Table::create(written, columns);
        {
            // The inner block ends the table's life, and with it its lock and open files, before
            // replaceTable renames them.
            Table table(written, Table::Access::ReadWrite);
            table.lock(LockMode::Exclusive); // one lock for all rows
            std::vector<db::Value> record(columns.size());
            for (const auto &row : fetched.result.rows) {
                for (size_t i = 0; i < columns.size(); ++i)
                    record[i] = columnValue(columns[i], row[i]);
                table.append(record);
            }
        }
        replaceTable(written, target);
    } catch (...) {
        // Once replaceTable has renamed the file, nothing is left under this name to drop.
        if (QFileInfo::exists(written))
            dropTable(written);
        throw;
    }
    return qint64(fetched.result.rows.size());
}

} // namespace dbf
