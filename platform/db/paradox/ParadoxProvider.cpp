// The Paradox folder provider; see ParadoxProvider.h.
#include "platform/db/paradox/ParadoxProvider.h"

#include "platform/db/ColumnInfoOf.h"
#include "platform/db/FileLookup.h"
#include "platform/db/WholeTableStatement.h"
#include "platform/db/paradox/ParadoxTable.h"
#include "platform/dbf/TableFiles.h"

#include <QDir>
#include <QFileInfo>

namespace db::paradox {

ParadoxProvider::ParadoxProvider(const QString &folder) : folder(folder)
{
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("Paradox数据表所在的文件夹“%1”不存在。").arg(QDir::toNativeSeparators(folder)));
}

QString ParadoxProvider::tableFile(const QString &table) const
{
    dbf::checkTableName(table);
    const QString path = existingFileIgnoringCase(QDir(folder).filePath(table + QStringLiteral(".db")));
    if (path.isEmpty())
        throw Error(QStringLiteral("没有Paradox数据表“%1”。").arg(table));
    return path;
}

ResultSet ParadoxProvider::query(const QString &sql, const Parameters &)
{
    return readTable(tableFile(wholeTableName(sql)));
}

int ParadoxProvider::execute(const QString &, const Parameters &) { refuseWrite(QStringLiteral("Paradox")); }

QStringList ParadoxProvider::tables()
{
    QStringList names;
    // Name filters ignore case unless told otherwise.
    const QDir tables(folder);
    for (const QString &file : tables.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << file.left(file.size() - 3);
    return names;
}

std::vector<ColumnInfo> ParadoxProvider::columns(const QString &table)
{
    std::vector<ColumnInfo> result;
    for (const FieldDef &field : readFields(tableFile(table)))
        result.push_back(columnInfoOf(field));
    return result;
}

bool ParadoxProvider::isStale() const { return !QFileInfo(folder).isDir(); }

} // namespace db::paradox
