// Connection strings and the folder and file services of the metadata module.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "store/TIM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(TIMConnectionStrings, JetStringNamesFolderFileAndPassword)
{
    const QString text = TIM().BuildJetConnectionString(QStringLiteral("/srv/工资系统"), QStringLiteral("Data.mdb"),
                                                        QStringLiteral("secret"));
    EXPECT_EQ(text, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=/srv/工资系统/Data.mdb;"
                                   "Mode=Share Deny None;Jet OLEDB:Database Password=secret;Jet OLEDB:SFP=False"));
}

TEST(TIMConnectionStrings, VfpStringNamesTheFolder)
{
    EXPECT_EQ(TIM().BuildVfpConnectionString(QStringLiteral("/srv/工资系统")),
              QStringLiteral("Provider=VFPOLEDB.1;Data Source=/srv/工资系统;Password=\"\";Collating Sequence=MACHINE"));
}

TEST(TIMFolders, ListSubfoldersGivesRealVisibleFoldersSortedByName)
{
    QTemporaryDir root;
    QDir dir(root.path());
    for (const char *name : {"2024-03-01", "2023-12-31", ".hidden", "2024-01-15"})
        ASSERT_TRUE(dir.mkdir(QString::fromLatin1(name)));
    writeFile(dir.filePath(QStringLiteral("2022-01-01")), "a file, not a folder");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("2024-03-01")), dir.filePath(QStringLiteral("2021-link"))));

    EXPECT_EQ(TIM().ListSubfolders(root.path()),
              QStringList({QStringLiteral("2023-12-31"), QStringLiteral("2024-01-15"), QStringLiteral("2024-03-01")}));
    EXPECT_TRUE(TIM().ListSubfolders(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(TIMFolders, DeleteFolderRemovesNestedFolders)
{
    QTemporaryDir root;
    const QString top = QDir(root.path()).filePath(QStringLiteral("系统"));
    ASSERT_TRUE(QDir().mkpath(top + QStringLiteral("/a/b/c")));
    writeFile(top + QStringLiteral("/a/b/c/表.dbf"), "x");
    writeFile(top + QStringLiteral("/a/Data.mdb"), "y");

    TIM().DeleteFolder(top);
    EXPECT_FALSE(QFileInfo::exists(top));
    TIM().DeleteFolder(top); // a missing folder is not an error
}

TEST(TIMFiles, TempDatabaseNameLiesInTheTemporaryFolderAndIsFree)
{
    const QFileInfo name(TIM().MakeTempDatabaseName());
    EXPECT_TRUE(name.fileName().startsWith(QStringLiteral("~SM")));
    EXPECT_EQ(name.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_FALSE(name.exists());
}

TEST(TIMFiles, CreateAccessDatabaseNeverOverwrites)
{
    QTemporaryDir root;
    const QString target = QDir(root.path()).filePath(QStringLiteral("Data.mdb"));
    writeFile(target, "existing content");

    EXPECT_FALSE(TIM().CreateAccessDatabase(target, QStringLiteral("pw")));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("existing content"));
}

TEST(TIMFiles, CreateAccessDatabaseMakesAStoreOnlyItsPasswordOpens)
{
    QTemporaryDir root;
    TIM im;
    ASSERT_TRUE(im.CreateAccessDatabase(root.filePath(QStringLiteral("Data.mdb")), QStringLiteral("pw1")));

    db::Connection right(im.BuildJetConnectionString(root.path(), QStringLiteral("Data.mdb"), QStringLiteral("pw1")));
    EXPECT_TRUE(right.tables().isEmpty());
    EXPECT_THROW(db::Connection(im.BuildJetConnectionString(root.path(), QStringLiteral("Data.mdb"), QStringLiteral("pw2")))
                     .tables(),
                 db::Error);
}
