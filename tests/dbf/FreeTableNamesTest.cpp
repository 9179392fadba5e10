// Table names that are paths or hidden files, in every kind of statement of
// the free-table engine: each is refused with the table-name error before
// any file is touched, although a file of that name exists, inside the
// folder or beside it.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// Puts path-like and hidden names into statements and checks both the refusal and the state of the
// disk. HostileStatementTest crosses the two case arrays: it fills a name into a statement, runs
// it and compares digests of the folder tree taken before and after. HostileCatalogTest passes the
// same names straight to Connection::columns(). Both build on FreeTableNamesTest, which first
// makes real tables for the names to hit, so a missing file cannot be the cause of a refusal.
struct StatementCase {
    const char *label;
    const char *statement; // %1: the hostile name in backticks
};

struct NameCase {
    const char *label;
    // A function rather than a text, because the absolute path is known only once the temporary
    // folder exists.
    QString (*name)(const QString &root); // root holds the folder "data" and the folder "x" beside it
};

// The name takes each role in turn: source, target, join partner, second half of a union. The
// columns used on it, 名称 and 数量, are in every table of makeTable(), so an unknown column cannot be
// what stops a statement.
const StatementCase statementCases[] = {
    {"Select", "select * from %1 where 数量 > 0"},
    {"Join", "select a.名称 from 工资 a, %1 b where a.名称 = b.名称"},
    {"Union", "select 名称 from 工资 union select 名称 from %1"},
    {"SelectIntoFrom", "select * from %1 into table 副本"},
    {"SelectIntoTarget", "select * from 工资 into table %1"},
    {"Insert", "insert into %1 (名称, 数量) values ('新', 9)"},
    {"InsertSelectTarget", "insert into %1 select * from 工资"},
    {"InsertSelectSource", "insert into 工资 select * from %1"},
    {"Update", "update %1 set 数量 = 0"},
    {"UpdateFrom", "update 工资 set 数量 = b.数量 from %1 b where 工资.名称 = b.名称"},
    {"Delete", "delete from %1"},
    {"AlterAdd", "alter table %1 add column 新 integer"},
    {"AlterDrop", "alter table %1 drop column 数量"},
    {"AlterColumn", "alter table %1 alter column 数量 Numeric(8)"},
    {"AlterRename", "alter table %1 rename column 数量 to 件数"},
    {"Drop", "drop table %1"},
    {"Pack", "pack %1"},
    {"Create", "create table %1 (a Char(1))"},
};

const NameCase nameCases[] = {
    {"ParentFolder", [](const QString &) { return QStringLiteral("../x/t"); }},
    {"AbsolutePath", [](const QString &root) { return root + QStringLiteral("/x/t"); }},
    {"Backslashes", [](const QString &) { return QStringLiteral("..\\t"); }},
    {"Hidden", [](const QString &) { return QStringLiteral(".hidden"); }},
    {"ControlCharacter", [](const QString &) { return QStringLiteral("t\x01"); }},
};

// Without these overloads GoogleTest would print the bytes of the structs in its messages.
void PrintTo(const StatementCase &statementCase, std::ostream *out) { *out << statementCase.statement; }
void PrintTo(const NameCase &nameCase, std::ostream *out) { *out << nameCase.label; }

// Every file below a folder with a digest of its bytes.
std::map<std::string, std::string> filesBelow(const QString &root)
{
    // Keyed by relative path and holding a digest, the map shows added, removed, renamed and
    // rewritten files alike, whatever order the directory is read in.
    std::map<std::string, std::string> files;
    // Without Hidden, .hidden.dbf would be left out of both snapshots on Unix and a change to it
    // would go unnoticed.
    QDirIterator entries(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QFile file(entries.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        files[QDir(root).relativeFilePath(file.fileName()).toStdString()] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
    }
    return files;
}

// A table with a memo, a live record and a deleted one, as pack and every
// row change would find it.
void makeTable(const QString &path)
{
    dbf::Table::create(path, {{"名称", 'C', 10}, {"数量", 'I', 4}, {"备注", 'M', 4, 0, true}});
    dbf::Table table(path, dbf::Table::Access::ReadWrite);
    table.append({QStringLiteral("甲"), qint64(1), QStringLiteral("留着")});
    table.append({QStringLiteral("乙"), qint64(2), db::Value()});
    // Record numbers start at 1, so this marks 乙. It gives pack something to remove: a pack that
    // ran would change the digest.
    table.setDeleted(2, true);
}

class FreeTableNamesTest : public ::testing::Test {
protected:
    FreeTableNamesTest()
    {
        const QDir dir(root.path());
        dir.mkdir(QStringLiteral("data"));
        dir.mkdir(QStringLiteral("x"));
        makeTable(dir.filePath(QStringLiteral("x/t.dbf")));
        // 工资 is the ordinary partner that joins and copies need; the others answer to the refused
        // names. Where a backslash is a plain character, "..\t.dbf" is one file inside data, not a
        // path to its parent.
        for (const char *name : {"工资", "..\\t", ".hidden", "t\x01"})
            makeTable(QDir(folder()).filePath(QString::fromUtf8(name) + QStringLiteral(".dbf")));
    }

    QString folder() const { return QDir(root.path()).filePath(QStringLiteral("data")); }
    db::Connection connection() const { return db::Connection("Provider=VFPOLEDB.1;Data Source=" + folder()); }
    QString name(const NameCase &nameCase) const { return nameCase.name(root.path()); }

    // Made anew for each test and removed with it, so a statement that did get through cannot
    // disturb the next case.
    QTemporaryDir root;
};

// The tuple's order must match the order of the lists given to Combine below.
class HostileStatementTest : public FreeTableNamesTest,
                             public ::testing::WithParamInterface<std::tuple<StatementCase, NameCase>> {};

TEST_P(HostileStatementTest, IsRefusedAndTouchesNoFile)
{
    const auto &[statementCase, nameCase] = GetParam();
    const QString hostile = name(nameCase);
    const auto before = filesBelow(root.path());
    // The backticks carry dots, slashes and control characters to the name check instead of ending
    // in a syntax error: Drop with ParentFolder becomes "drop table `../x/t`".
    const QString statement = QString::fromUtf8(statementCase.statement).arg(u'`' + hostile + u'`');
    try {
        connection().execute(statement);
        // ADD_FAILURE does not leave the test, so the files are still compared after a statement
        // that ran.
        ADD_FAILURE() << "ran: " << statement.toStdString();
    } catch (const db::Error &error) {
        // The whole message is compared, so a refusal for another reason, such as a table not
        // found, does not pass.
        EXPECT_EQ(error.message(), QStringLiteral("“%1”不能用作表名。").arg(hostile)) << statement.toStdString();
    }
    EXPECT_EQ(filesBelow(root.path()), before);
}

// 18 statements times 5 names give 90 tests; a row added to either array is crossed with the other
// by itself.
INSTANTIATE_TEST_SUITE_P(Names, HostileStatementTest,
                         ::testing::Combine(::testing::ValuesIn(statementCases), ::testing::ValuesIn(nameCases)),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, hence labels such as Drop_Hidden instead of the raw
                             // names.
                             return std::string(std::get<0>(info.param).label) + '_' + std::get<1>(info.param).label;
                         });

class HostileCatalogTest : public FreeTableNamesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HostileCatalogTest, RefusesTheColumnsOfTheName)
{
    // Given without backticks, since columns() takes a bare name and not a piece of a statement.
    const QString hostile = name(GetParam());
    try {
        connection().columns(hostile);
        ADD_FAILURE() << "gave the columns of " << hostile.toStdString();
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("“%1”不能用作表名。").arg(hostile));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, HostileCatalogTest, ::testing::ValuesIn(nameCases),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
