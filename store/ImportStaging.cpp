// The staging table of a data import; see ImportStaging.h.
#include "store/ImportStaging.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/text/AsciiCase.h"
#include "store/BatchMoveSink.h"
#include "store/ImportSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString baseName = QStringLiteral("Temp");

// Entries of the folder whose name before the first "." is the name.
QStringList filesNamed(const QString &folder, const QString &name)
{
    QStringList found;
    const QString wanted = text::asciiLower(name);
    // Hidden and system files are listed too, since they occupy a name just as well. "Temp.dbf",
    // "TEMP.FPT" and "temp.old.dbf" all count as "Temp", but "Temp1.dbf" does not. The same match
    // serves to find a free name and to delete, so a change here affects both.
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (text::asciiLower(entry.fileName().section(u'.', 0, 0)) == wanted)
            found << entry.absoluteFilePath();
    return found;
}

} // namespace

// Members are initialised in the order the class declares them, and freeName needs the folder, so
// folder must stay declared before name.
ImportStaging::ImportStaging(const QString &dbfConnection)
    : connection(dbfConnection), folder(db::ConnectionString::parse(dbfConnection).dataSource()),
      name(freeName(folder))
{
}

ImportStaging::~ImportStaging() { removeFiles(); }

QString ImportStaging::columnName(int position) { return QStringLiteral("C%1").arg(position + 1); }

QString ImportStaging::freeName(const QString &folder)
{
    QString candidate = baseName;
    // With files of both "Temp" and "Temp1" present, the loop ends at "Temp2".
    for (int number = 1; !filesNamed(folder, candidate).isEmpty(); ++number)
        candidate = baseName + QString::number(number);
    return candidate;
}

void ImportStaging::fill(db::DataSet &source, bool sizeInCharacters, const std::function<qint32()> &drawKey)
{
    std::vector<DestinationColumn> columns;
    for (int i = 0; i < source.fieldCount(); ++i) {
        const db::Field &field = source.field(i);
        const QString type = ImportSource::stagingType(field.kind(), field.size(), sizeInCharacters);
        if (type.isEmpty())
            throw db::Error(QStringLiteral("来源字段“%1”的类型不能导入，请检查！").arg(field.name()));
        columns.push_back({columnName(i), type.trimmed(), true});
    }
    // The key column must stay last: the copy loop writes the key through row.back(), and the
    // fields before it keep their source positions.
    if (drawKey)
        columns.push_back({keyColumn, QStringLiteral("integer"), true});

    // Set before the table is begun, so that files left by a failure halfway are removed as well.
    // The type check above throws while it is still false, when there is nothing to remove.
    made = true;
    // The sink lives only inside this call, so it is gone before the destructor deletes the
    // table's files.
    const std::unique_ptr<BatchMoveSink> sink = newFreeTable(connection, name, columns, false);
    const int fields = source.fieldCount();
    // One row buffer is reused for all records; with a key drawer it is one longer than the field
    // count.
    std::vector<db::Value> row(columns.size());
    const int rows = source.recordCount();
    for (int at = 0; at < rows; ++at) {
        for (int i = 0; i < fields; ++i)
            row[size_t(i)] = source.valueAt(at, i);
        if (drawKey)
            row.back() = qint64(drawKey());
        sink->add(row);
    }
    sink->finish();
}

void ImportStaging::removeFiles() const
{
    // An object that was never filled has made no files, so whatever bears its name by now belongs
    // to someone else.
    if (!made)
        return;
    // The result of the removal is ignored, as this runs in the destructor. A file that cannot be
    // deleted stays, and the next freeName passes over its name.
    for (const QString &file : filesNamed(folder, name))
        QFile::remove(file);
}
