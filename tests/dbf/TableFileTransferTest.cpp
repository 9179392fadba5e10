// Copying and moving a table's files: the table with its companions of any
// case and nothing else, no target ever replaced, and a move that fails
// part-way putting back what it moved.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/TableFileTransfer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies and moves one table between two folders and checks the names, contents and number of
// files on both sides. The constructor fills "from" with a table, two companions and two files
// that merely resemble them, and leaves "to" empty. from() and to() build full paths, while
// files() lists a folder in name order for comparison with tableFiles. Failures must arrive as
// db::Error, and the folders are then checked again for what was left behind.
class TableFileTransfer : public ::testing::Test {
protected:
    TableFileTransfer()
    {
        QDir(base.path()).mkdir(QStringLiteral("from"));
        QDir(base.path()).mkdir(QStringLiteral("to"));
        // Each file holds its own name as content, so a mixed-up copy would show. 工资2.fpt shares
        // only the start of the base name and 工资.txt has a foreign extension; both must stay
        // behind.
        for (const QString &name : {QStringLiteral("工资.dbf"), QStringLiteral("工资.FPT"), QStringLiteral("工资.cdx"),
                                    QStringLiteral("工资2.fpt"), QStringLiteral("工资.txt")})
            dbftest::writeFileBytes(from(name), name.toUtf8());
    }
    QString from(const QString &name) const { return QDir(base.filePath(QStringLiteral("from"))).filePath(name); }
    QString to(const QString &name) const { return QDir(base.filePath(QStringLiteral("to"))).filePath(name); }
    QStringList files(const QString &folder) const
    {
        return QDir(base.filePath(folder)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir base;
    // Written in the order files() returns: FPT comes before cdx because capitals sort first.
    const QStringList tableFiles{QStringLiteral("工资.FPT"), QStringLiteral("工资.cdx"), QStringLiteral("工资.dbf")};
};

TEST_F(TableFileTransfer, ACopyTakesTheTableWithItsCompanionsOfAnyCase)
{
    const QStringList copies = dbf::copyTableFiles(from(QStringLiteral("工资.dbf")), base.filePath(QStringLiteral("to")));
    // The table itself must come first in the returned list; the order of the companions is left
    // open.
    EXPECT_EQ(copies.front(), to(QStringLiteral("工资.dbf")));
    EXPECT_EQ(files(QStringLiteral("to")), tableFiles);
    for (const QString &name : tableFiles)
        EXPECT_EQ(dbftest::fileBytes(to(name)), dbftest::fileBytes(from(name))) << name.toStdString();
    EXPECT_EQ(files(QStringLiteral("from")).size(), 5) << "the source stays";
}

TEST_F(TableFileTransfer, AMoveTakesTheSameFilesAway)
{
    EXPECT_EQ(dbf::moveTableFiles(from(QStringLiteral("工资.dbf")), base.filePath(QStringLiteral("to"))),
              to(QStringLiteral("工资.dbf")));
    EXPECT_EQ(files(QStringLiteral("to")), tableFiles);
    // The two files that do not belong to the table remain, "." sorting before "2".
    EXPECT_EQ(files(QStringLiteral("from")), (QStringList{QStringLiteral("工资.txt"), QStringLiteral("工资2.fpt")}));
}

TEST_F(TableFileTransfer, NoTargetIsReplacedAndAFailedMovePutsEveryFileBack)
{
    // The clash is on a companion and not on the .dbf, so looking at the table's own target alone
    // would miss it.
    dbftest::writeFileBytes(to(QStringLiteral("工资.cdx")), "there before");
    EXPECT_THROW(dbf::copyTableFiles(from(QStringLiteral("工资.dbf")), base.filePath(QStringLiteral("to"))),
                 db::Error);
    EXPECT_EQ(dbftest::fileBytes(to(QStringLiteral("工资.cdx"))), "there before");
    // The test lets a failed copy leave these two behind. Clearing them makes the .cdx the only
    // obstacle, so the move's message has to name it; removing a file that is not there merely
    // returns false.
    for (const QString &name : {QStringLiteral("工资.dbf"), QStringLiteral("工资.FPT")})
        QFile::remove(to(name));

    try {
        dbf::moveTableFiles(from(QStringLiteral("工资.dbf")), base.filePath(QStringLiteral("to")));
        ADD_FAILURE() << "the move replaced a file";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(to(QStringLiteral("工资.cdx")))) << error.message().toStdString();
    }
    // All five sources are in place again, and "to" holds nothing but the file that was there
    // before, with its old content.
    EXPECT_EQ(files(QStringLiteral("from")).size(), 5);
    EXPECT_EQ(files(QStringLiteral("to")), QStringList{QStringLiteral("工资.cdx")});
    EXPECT_EQ(dbftest::fileBytes(to(QStringLiteral("工资.cdx"))), "there before");
}

TEST_F(TableFileTransfer, ATableThatIsNotThereIsNamed)
{
    // The two functions return different types; lambdas that drop the result give both the one
    // std::function type the list needs.
    for (const auto &transfer : {std::function([](const QString &table, const QString &folder) {
                                     dbf::copyTableFiles(table, folder);
                                 }),
                                 std::function([](const QString &table, const QString &folder) {
                                     dbf::moveTableFiles(table, folder);
                                 })}) {
        try {
            transfer(from(QStringLiteral("人事.dbf")), base.filePath(QStringLiteral("to")));
            ADD_FAILURE() << "no error";
        } catch (const db::Error &error) {
            // The message must hold the full source path, not just the table's name.
            EXPECT_TRUE(error.message().contains(from(QStringLiteral("人事.dbf"))));
        }
    }
    // Neither attempt may leave a file in the target folder.
    EXPECT_EQ(files(QStringLiteral("to")), QStringList());
}

} // namespace
