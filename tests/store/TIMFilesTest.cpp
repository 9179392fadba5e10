// Connection strings and the folder and file services of the metadata module.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "store/TIM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT needs a void function and leaves just this helper. The content is written out when the
// file object is destroyed at its end.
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
    // Values without special characters stand in the text without quotes. The cases that need
    // quoting are checked through the parser further below.
    EXPECT_EQ(text, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=/srv/工资系统/Data.mdb;"
                                   "Mode=Share Deny None;Jet OLEDB:Database Password=secret;Jet OLEDB:SFP=False"));
}

TEST(TIMConnectionStrings, VfpStringNamesTheFolder)
{
    EXPECT_EQ(TIM().BuildVfpConnectionString(QStringLiteral("/srv/工资系统")),
              QStringLiteral("Provider=VFPOLEDB.1;Data Source=/srv/工资系统;Password=\"\";Collating Sequence=MACHINE"));
}

namespace {

// A folder or password that holds what ends or opens a value must come back
// from the text as it went in, and never name another store.
struct RoundTripCase {
    // The name becomes part of the test's name, where GoogleTest accepts letters and digits but no
    // blanks.
    const char *name;
    const char *folder;
    const char *password;
};

// Makes a failure show the name of the case instead of the raw bytes of the struct.
void PrintTo(const RoundTripCase &c, std::ostream *out) { *out << c.name; }

} // namespace

class TIMConnectionStringRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The built text goes through the parser and the values are compared, not the text. How a value is
// quoted is thus left open, as long as both sides agree.
TEST_P(TIMConnectionStringRoundTrip, ParserReadsBackFolderAndPassword)
{
    const QString folder = QString::fromUtf8(GetParam().folder);
    const QString password = QString::fromUtf8(GetParam().password);
    const auto jet = db::ConnectionString::parse(TIM().BuildJetConnectionString(folder, QStringLiteral("Data.mdb"),
                                                                                password));
    // For the folder /srv/a;Provider=VFPOLEDB.1 the kind would change if the part after the
    // semicolon were read as a setting of its own.
    EXPECT_EQ(jet.provider(), db::ProviderKind::Jet);
    // The file name follows the whole folder text, so the first case must give /srv/x;Data
    // Source=y/Data.mdb as one value.
    EXPECT_EQ(jet.dataSource(), folder + QStringLiteral("/Data.mdb"));
    EXPECT_EQ(jet.password(), password);
    // This setting stands after the password in the text. Reading it correctly shows that a
    // password with a semicolon or quotes ended where it should.
    EXPECT_EQ(jet.value(QStringLiteral("Jet OLEDB:SFP")), QStringLiteral("False"));

    // The folder string takes no password, so here the cases differ by their folder.
    const auto vfp = db::ConnectionString::parse(TIM().BuildVfpConnectionString(folder));
    EXPECT_EQ(vfp.provider(), db::ProviderKind::FreeTable);
    EXPECT_EQ(vfp.dataSource(), folder);
    EXPECT_EQ(vfp.value(QStringLiteral("Collating Sequence")), QStringLiteral("MACHINE"));
}

// Each case holds something that could end, open or trim a value. The password k;e"y'=1 contains
// both kinds of quote, so putting it in the other kind is not enough. Blanks at the ends survive
// just when the value is quoted.
INSTANTIATE_TEST_SUITE_P(
    Folders, TIMConnectionStringRoundTrip,
    ::testing::Values(RoundTripCase{"SemicolonAndKey", "/srv/x;Data Source=y", "p"},
                      RoundTripCase{"ProviderSwitch", "/srv/a;Provider=VFPOLEDB.1", "p"},
                      RoundTripCase{"DoubleQuote", "/srv/工资\"系统", "p"},
                      RoundTripCase{"SingleQuoteFirst", "'/srv/a'", "p"},
                      RoundTripCase{"OuterBlanks", " /srv/a ", "p"},
                      RoundTripCase{"PasswordWithSemicolonAndQuotes", "/srv/a", "k;e\"y'=1"},
                      RoundTripCase{"EmptyPassword", "/srv/a", ""}),
    [](const ::testing::TestParamInfo<RoundTripCase> &info) { return std::string(info.param.name); });

TEST(TIMFolders, ListSubfoldersGivesRealVisibleFoldersSortedByName)
{
    QTemporaryDir root;
    QDir dir(root.path());
    // The folders are made out of order, so a list in the order of creation would fail.
    for (const char *name : {"2024-03-01", "2023-12-31", ".hidden", "2024-01-15"})
        ASSERT_TRUE(dir.mkdir(QString::fromLatin1(name)));
    writeFile(dir.filePath(QStringLiteral("2022-01-01")), "a file, not a folder");
    // The link points to a real folder, so a check that followed links would list it. Its name
    // would then stand first in the result.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("2024-03-01")), dir.filePath(QStringLiteral("2021-link"))));

    EXPECT_EQ(TIM().ListSubfolders(root.path()),
              QStringList({QStringLiteral("2023-12-31"), QStringLiteral("2024-01-15"), QStringLiteral("2024-03-01")}));
    // A root that does not exist gives an empty list and no exception, so callers need not test
    // for it.
    EXPECT_TRUE(TIM().ListSubfolders(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(TIMFolders, DeleteFolderRemovesNestedFolders)
{
    QTemporaryDir root;
    const QString top = QDir(root.path()).filePath(QStringLiteral("系统"));
    ASSERT_TRUE(QDir().mkpath(top + QStringLiteral("/a/b/c")));
    // Files lie at two depths because a folder can be removed just after it has been emptied, from
    // the innermost one outwards.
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
    // The call gives a name and creates no file, so the place is still free for whoever makes the
    // database there.
    EXPECT_FALSE(name.exists());
}

TEST(TIMFiles, CreateAccessDatabaseNeverOverwrites)
{
    QTemporaryDir root;
    const QString target = QDir(root.path()).filePath(QStringLiteral("Data.mdb"));
    writeFile(target, "existing content");

    // An occupied target is reported by false and not by an exception, so a caller has to look at
    // the result.
    EXPECT_FALSE(TIM().CreateAccessDatabase(target, QStringLiteral("pw")));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the bytes shows that the file was not emptied or replaced before the refusal.
    EXPECT_EQ(file.readAll(), QByteArray("existing content"));
}

TEST(TIMFiles, CreateAccessDatabaseMakesAStoreOnlyItsPasswordOpens)
{
    QTemporaryDir root;
    TIM im;
    ASSERT_TRUE(im.CreateAccessDatabase(root.filePath(QStringLiteral("Data.mdb")), QStringLiteral("pw1")));

    db::Connection right(im.BuildJetConnectionString(root.path(), QStringLiteral("Data.mdb"), QStringLiteral("pw1")));
    // A new store opens with its password and has no tables yet; whoever created it has to add
    // them.
    EXPECT_TRUE(right.tables().isEmpty());
    // Opening and the first read stand in one expression, so the test accepts the error from
    // either of them. The connection with the right password is still open at this point.
    EXPECT_THROW(db::Connection(im.BuildJetConnectionString(root.path(), QStringLiteral("Data.mdb"), QStringLiteral("pw2")))
                     .tables(),
                 db::Error);
}
