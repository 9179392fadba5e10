// The batch copier's dBase 5.0 destination: the table's folder is reached
// through the dBase driver's connection (the free-table engine lists and
// drops its tables), and the new table is written by the dBase writer,
// which maps the column types dBase lacks (platform/dbf/DbaseWriter.h).
#include "store/BatchMoveSink.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/SqlName.h"
#include "platform/dbf/DbaseWriter.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/TableFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class DbaseSink final : public BatchMoveSink {
public:
    DbaseSink(const QString &path, const std::vector<dbf::Column> &columns) : writer(path, columns) {}

    void add(const std::vector<db::Value> &row) override { writer.append(row); }
    void finish() override { writer.finish(); }

private:
    dbf::DbaseWriter writer;
};

// The file column that a dBase column type of the copier stands for.
dbf::Column fileColumn(const DestinationColumn &column)
{
    static const QRegularExpression character(QStringLiteral("^Char\\((\\d+)\\)$"));
    const QRegularExpressionMatch sized = character.match(column.type);
    if (sized.hasMatch())
        return {column.name, 'C', sized.captured(1).toInt()};
    struct Fixed {
        const char *type;
        char file;
        int width;
        int decimals;
    };
    static constexpr Fixed fixed[] = {{"integer", 'I', 0, 0}, {"logical", 'L', 0, 0}, {"Float", 'F', 20, 4},
                                      {"Date", 'D', 0, 0},    {"DateTime", 'T', 0, 0}, {"Memo", 'M', 0, 0},
                                      {"General", 'G', 0, 0}};
    for (const Fixed &candidate : fixed) {
        if (column.type == QLatin1String(candidate.type))
            return {column.name, candidate.file, candidate.width, candidate.decimals};
    }
    throw db::Error(QStringLiteral("字段“%1”的类型“%2”不能写入dBase表。").arg(column.name, column.type));
}

} // namespace

std::unique_ptr<BatchMoveSink> newDbaseTable(const QString &connectionString, const QString &table,
                                             const std::vector<DestinationColumn> &columns, bool replace)
{
    std::vector<dbf::Column> fileColumns;
    for (const DestinationColumn &column : columns)
        fileColumns.push_back(fileColumn(column));
    dbf::checkedDbaseColumns(fileColumns); // refuses before the old table goes
    const QString folder = db::ConnectionString::parse(connectionString).dataSource();
    const QString path = dbf::newTablePath(folder, table);
    if (replace) {
        db::Connection(connectionString).execute(QStringLiteral("drop table ") + db::quotedName(table));
        // The engine drops FoxPro's companions; a dBase memo file is ours to remove.
        const QString memo = dbf::companionPath(path, QStringLiteral("dbt"));
        if (!memo.isEmpty())
            QFile::remove(memo);
    }
    return std::make_unique<DbaseSink>(path, fileColumns);
}
