// Folder and database-file services of the metadata data module.
#include "store/TIM.h"

#include "platform/db/Error.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

QStringList TIM::ListSubfolders(const QString &folder) const
{
    // QDir::Hidden is left out of the filter, so names starting with "." are
    // skipped like the folders that carry the hidden attribute elsewhere.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

void TIM::DeleteFolder(const QString &folder) const
{
    QDir(folder).removeRecursively();
}

QString TIM::MakeTempDatabaseName() const
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("~SMXXXXXX.tmp")));
    if (!file.open())
        return {};
    return file.fileName(); // the file is removed when `file` goes out of scope
}

bool TIM::CreateAccessDatabase(const QString &fullFileName, const QString &password) const
{
    const QString temporary = MakeTempDatabaseName();
    if (temporary.isEmpty())
        return false;
    try {
        db::createDatabase(temporary, password);
    } catch (const db::Error &) {
        QFile::remove(temporary);
        return false;
    }
    const bool copied = QFile::copy(temporary, fullFileName); // refuses an existing target
    QFile::remove(temporary);
    return copied;
}
