// The delivered manager database as the build's generator writes it: the
// rows the program needs at its first start, the key, the catalogue, and a
// store in use never overwritten.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "store/MenuCatalogue.h"
#include "store/PasswordDigest.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// MD5 of "6402", the delivered administrator password, computed outside the program.
const QString defaultAdminDigest = QStringLiteral("72c25197b6a491816d9a84b42d7205f0");

// Each test gets its own temporary program folder, runs the generator on it as a separate process,
// and then looks at the result through a connection string built by TIM. The folder starts empty,
// so a test that needs a setting or a blocking file must put it there before it calls generate().
class SystemDatabase : public ::testing::Test {
protected:
    QTemporaryDir programFolder;

    QString systemFolder() const { return programFolder.filePath(QStringLiteral("System")); }
    QString storePath() const { return programFolder.filePath(QStringLiteral("System/System.mdb")); }

    // The generator's exit code; -1 when it crashed or hung.
    int generate(QStringList options = {}) const
    {
        // The process object lives for this one call, so a generator still running after the
        // timeout is killed when the object is destroyed and cannot write into the folder of a
        // later step.
        QProcess process;
        // The options come first and the folder last: generate({"--admin-password", "x"}) runs
        // with the arguments --admin-password, x and the folder. The list is a copy, so appending
        // to it leaves the caller's list alone.
        process.start(QStringLiteral(MAKE_SYSTEM_MDB), options << programFolder.path());
        // A generator that cannot be started also ends here, because waitForFinished is then
        // false. The exit status is asked before the exit code, which means nothing after a crash.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    // The default argument fits a store generated without a key set in the folder. With a key that
    // does not fit, the call is expected to throw db::Error by itself, before any query is made.
    db::Connection open(const QString &password = ProgramSettings::defaultDatabasePassword()) const
    {
        return db::Connection(TIM().BuildJetConnectionString(systemFolder(), QStringLiteral("System.mdb"), password));
    }
};

TEST_F(SystemDatabase, DeliversTheAdministratorOneParameterRowAndEmptyTables)
{
    // Every later check reads the store, so a failed build ends the test here instead of causing a
    // row of follow-up failures.
    ASSERT_EQ(generate(), 0);
    // Nothing of the build under its temporary name stays beside the store.
    EXPECT_EQ(QDir(systemFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("System.mdb")});

    const db::Connection store = open();
    // The comparison covers the order as well as the names, so an additional table or one created
    // in another place fails too.
    EXPECT_EQ(store.tables(), QStringList({"System", "SysUser", "MenuItem", "SystemPara", "SysLog"}));

    const auto users =
        store.query(QStringLiteral("Select User_ID, User_Name, User_Type, User_Pass, OperatItem From SysUser")).rows;
    // ASSERT ends the test when the count is wrong. This keeps users[0] below from reading an
    // empty result.
    ASSERT_EQ(users.size(), 1u);
    // The number itself is left open; the row just has to have one.
    EXPECT_TRUE(users[0][0].isValid());
    EXPECT_EQ(users[0][1].toString(), QStringLiteral("管理员"));
    EXPECT_EQ(users[0][2].toString(), QStringLiteral("0"));
    EXPECT_EQ(users[0][3].toString(), defaultAdminDigest);
    // The text has to be exactly 255 characters long, with '1' in each place. One place too few
    // would fail as surely as a '0'.
    EXPECT_EQ(users[0][4].toString(), QString(255, QLatin1Char('1')));

    const auto parameters =
        store.query(QStringLiteral("Select AutoSaveTable, DisplayFirstTable, HistoryDays From SystemPara")).rows;
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_FALSE(parameters[0][0].toBool());
    EXPECT_TRUE(parameters[0][1].toBool());
    EXPECT_EQ(parameters[0][2].toInt(), 7);

    EXPECT_TRUE(store.query(QStringLiteral("Select * From System")).rows.empty());
    EXPECT_TRUE(store.query(QStringLiteral("Select * From SysLog")).rows.empty());
}

// The query has no Order By, so row i of the store is compared with row i of the catalogue just as
// the store returns it. A generator that inserted the rows in another order would fail here.
TEST_F(SystemDatabase, MenuItemHoldsTheCatalogueInItsOrder)
{
    ASSERT_EQ(generate(), 0);
    const auto rows =
        open().query(QStringLiteral("Select ID, Name, Promise, MenuName, ToolButtonName, Tabletype From MenuItem")).rows;
    const auto &catalogue = menuCatalogue();
    // The loop counts by the rows of the store and uses the same index for the catalogue, so the
    // two sizes must agree before it starts.
    ASSERT_EQ(rows.size(), catalogue.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuCatalogueRow &expected = catalogue[i];
        EXPECT_EQ(rows[i][0].toString(), expected.ID);
        EXPECT_EQ(rows[i][1].toString(), expected.Name);
        EXPECT_EQ(rows[i][2].toInt(), expected.Promise);
        EXPECT_EQ(rows[i][3].toString(), expected.MenuName);
        // Rows without a tool button hold null, as the menu rights expect.
        EXPECT_EQ(rows[i][4].isValid(), !expected.ToolButtonName.isEmpty()) << qPrintable(expected.ID);
        // Text alone cannot tell null from an empty string, since a null value also turns into an
        // empty one. That is why validity is compared separately above.
        EXPECT_EQ(rows[i][4].toString(), expected.ToolButtonName);
        EXPECT_EQ(rows[i][5].toInt(), expected.Tabletype);
    }
}

TEST_F(SystemDatabase, TablesTakeTheRowsTheProgramWrites)
{
    ASSERT_EQ(generate(), 0);
    const db::Connection store = open();
    // SystemNumber is left out of the insert on purpose: the check that follows needs a value that
    // came from the store and not from the caller.
    store.execute(QStringLiteral("Insert Into System (SystemName, SystemPath, PathName, SystemPosition) "
                                 "Values (?, ?, ?, ?)"),
                  {QStringLiteral("工资"), QStringLiteral("./工资"), QStringLiteral("工资"), qint64(17)});
    const auto systems = store.query(QStringLiteral("Select SystemNumber From System")).rows;
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_TRUE(systems[0][0].isValid()) << "the store numbers a new system";

    // A leap day with a time that has seconds shows whether the store keeps the full date and
    // time. The second value, 90 seconds later, is 08:31:35, so rounding to minutes would change
    // both.
    const QDateTime start(QDate(2024, 2, 29), QTime(8, 30, 5));
    store.execute(QStringLiteral("Insert Into SysLog (Operator, InputTime, ExitTime, SystemName, OperatModule) "
                                 "Values (?, ?, ?, ?, ?)"),
                  {QStringLiteral("管理员"), start, start.addSecs(90), QStringLiteral(" "),
                   QStringLiteral("打开系统")});
    const auto log = store.query(QStringLiteral("Select InputTime, ExitTime From SysLog")).rows;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][0].toDateTime(), start);
    EXPECT_EQ(log[0][1].toDateTime(), start.addSecs(90));
}

TEST_F(SystemDatabase, AnExistingFileIsNeverTouched)
{
    struct Case {
        const char *what;
        bool generated; // else a file of foreign bytes
    };
    // Both cases run in the same program folder, so the file of the previous round is removed
    // first. In the first round there is nothing to remove, and the result of that call is not
    // looked at.
    for (const Case c : {Case{"a store in use", true}, Case{"a file that is no store", false}}) {
        QFile::remove(storePath());
        if (c.generated) {
            ASSERT_EQ(generate(), 0) << c.what;
        } else {
            ASSERT_TRUE(QDir().mkpath(systemFolder()));
            QFile foreign(storePath());
            ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
            // The bytes reach the disk at the latest when foreign is destroyed at the end of this
            // block, which is before the file is opened again below.
            foreign.write("not a database");
        }
        QFile file(storePath());
        // The file must be open for its time to be set. ReadWrite permits this and, unlike
        // WriteOnly, does not empty the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // With a time this far in the past, even a rewrite with identical bytes would show,
        // because it would move the modification time to today. UTC keeps the comparison below
        // independent of the local time zone.
        const QDateTime old(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        const QByteArray before = file.readAll();
        file.close();

        // Finding a file in place counts as success for the generator, even when that file is not
        // a database.
        EXPECT_EQ(generate(), 0) << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << c.what;
        EXPECT_EQ(QFileInfo(storePath()).lastModified().toUTC(), old) << c.what;
        file.close();
    }
}

TEST_F(SystemDatabase, KeyComesFromTheFolderSettingAndAdminPasswordFromTheOption)
{
    const QString key = QStringLiteral("另一把key-42");
    // The key has to be in the folder's settings before the generator starts, as it is not handed
    // over on the command line.
    ProgramSettings(programFolder.path()).setDatabasePassword(key);
    // The blank and the Chinese characters must arrive as one argument. QProcess passes a list
    // without a shell, so no quoting is needed.
    const QString adminPassword = QStringLiteral("新密码 1");
    ASSERT_EQ(generate({QStringLiteral("--admin-password"), adminPassword}), 0);

    // The default key must be refused. Otherwise the test could not tell a store with the chosen
    // key from one that ignored the setting.
    EXPECT_THROW(open(), db::Error);
    const auto users = open(key).query(QStringLiteral("Select User_Pass From SysUser")).rows;
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0][0].toString(), passwordDigest(adminPassword));
}

TEST_F(SystemDatabase, OpensInTheSqlcipherShell)
{
    const QString shell = QStringLiteral("/usr/bin/sqlcipher");
    // The shell is an optional tool, so a machine without it skips the test instead of failing it.
    if (!QFileInfo::exists(shell))
        GTEST_SKIP() << "the sqlcipher shell is not installed";
    ASSERT_EQ(generate(), 0);

    QProcess process;
    process.start(shell, {storePath()});
    ASSERT_TRUE(process.waitForStarted());
    // The key has to be the first statement, because SQLCipher needs it before anything is read
    // from the database. The select joins name and type with a bar, which gives the line 管理员|0
    // looked for below.
    process.write("PRAGMA key = '" + ProgramSettings::defaultDatabasePassword().toUtf8()
                  + "';\nSelect User_Name || '|' || User_Type From SysUser;\nSelect count(*) From MenuItem;\n");
    // The shell reads statements until its input ends. Without this close it would wait for more
    // and the test would run into the timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("管理员|0\n"))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QString::number(menuCatalogue().size()) + u'\n')) << qPrintable(output);
}

TEST_F(SystemDatabase, AFolderThatCannotHoldTheStoreFailsTheBuild)
{
    QFile blocker(systemFolder()); // a file where the System folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The name System is already taken by a plain file, so no folder can be made there. The exact
    // exit code is left open.
    EXPECT_NE(generate(), 0);
    EXPECT_FALSE(QFileInfo::exists(storePath()));
}

} // namespace
