// Opening a system in the real main window through its 打开系统 command:
// the working state, the caption and the log row; the tree with its tables,
// collect tables and history copies and what the selection getters say of
// each node; refusals that leave everything as it was; pruning of the
// history; packing; the row-key registry; the first table.
#include "tests/shell/OpenSystemScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/FileDialog.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QTreeWidget>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace Unit_Initialize;

// Answers the file dialog before the command that opens it runs: the script object has to exist
// when the action is triggered and has to outlive the trigger, so both stand in one scope. An
// empty systemFile plays the user who chooses nothing.
void openThroughMenu(MainWindowFixture &main, const QString &systemFile)
{
    ui::OpenFileScript files{systemFile};
    main.window().Open->trigger();
}

// Walks down from the first top-level item, whose own caption is not part of the path, taking one
// child per path element. {工资, 表, 职工} thus names a node three levels below the root, and an empty
// path gives the root itself. A caption that is not found gives null, which callers have to check
// before they use the node.
QTreeWidgetItem *nodeAt(const QTreeWidget &tree, const QStringList &path)
{
    QTreeWidgetItem *node = tree.topLevelItem(0);
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        // The loop ends at the first child with the wanted caption, so of two equal captions the
        // upper one wins. Testing node first lets the remaining path elements pass harmlessly once
        // one of them was missing.
        for (int index = 0; node && index < node->childCount() && !next; ++index)
            if (node->child(index)->text(0) == text)
                next = node->child(index);
        node = next;
    }
    return node;
}

TEST(OpenSystem, TheChosenSystemFileBecomesTheOpenSystem)
{
    OpenSystemScene scene;
    MainWindowFixture main(scene.programFolder());
    // The script is held here instead of calling openThroughMenu, because the requests it records
    // are examined after the command has returned.
    ui::OpenFileScript files{scene.salary.systemFilePath()};
    main.window().Open->trigger();

    // Fatal, since the lines below read the first request and there must be one. Exactly one also
    // means that the command asked for a file a single time.
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests().front().title, QStringLiteral("打开系统"));
    EXPECT_EQ(files.requests().front().folder, scene.programFolder());
    EXPECT_EQ(files.requests().front().filter, QStringLiteral("系统文件(*.dbs)"));
    EXPECT_TRUE(main.messages().messages().isEmpty());
    EXPECT_EQ(CurSystemName, QStringLiteral("工资"));
    EXPECT_EQ(CurSystemPath, scene.salary.folder());
    EXPECT_EQ(CurSystemNumber, SystemFixture::systemNumber);
    EXPECT_EQ(CurPathName, QStringLiteral("工资"));
    EXPECT_EQ(DataConnStr, scene.salary.connectionString());
    EXPECT_EQ(DbfConnStr, scene.salary.dbfConnectionString());
    EXPECT_EQ(TableList, QStringList({QStringLiteral("职工"), QStringLiteral("dept")}));
    EXPECT_EQ(SystemFileVersion, QStringLiteral("1.0.3.0"));
    EXPECT_EQ(main.window().windowTitle(), QStringLiteral("Tablinum V1.03---[工资]"));
    EXPECT_TRUE(main.window().HasSystemRight);
    EXPECT_EQ(main.window().UserType, 0);
    EXPECT_EQ(scene.logRows(), QStringList{QStringLiteral("工资|打开系统")});
}

// An empty file name has to end the command before the log is written. That differs from a refused
// system file, which ARefusalLeavesStateTreeAndGridAsTheyWere expects to be logged all the same.
TEST(OpenSystem, NothingChosenOpensNothingAndLogsNothing)
{
    OpenSystemScene scene;
    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, QString());

    EXPECT_TRUE(CurSystemName.isEmpty());
    EXPECT_TRUE(scene.logRows().isEmpty());
}

TEST(OpenSystem, AFolderOutsideTheProgramFolderIsLookedUpByItsFullPath)
{
    OpenSystemScene scene;
    // Its name and folder hold a dot, which is no extension and no "./".
    SystemFixture outside(QStringLiteral("数据.2007"));
    outside.createTable(QStringLiteral("账目"), {{QStringLiteral("金额"), 8, 10, 2}});
    // The manager database gets its record of this system by hand, with the absolute folder as
    // SystemPath. The name keeps its dot while PathName has none, so a mix-up of the two columns
    // would show. The number 8 written here is the one expected back in CurSystemNumber.
    scene.manager().execute(
        QStringLiteral("insert into [System] (SystemNumber, SystemName, SystemPath, PathName, "
                       "SystemPosition) values (?, ?, ?, ?, ?)"),
        {qint64(8), QStringLiteral("数据.2007"), outside.folder(), QStringLiteral("数据2007"), qint64(1)});
    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, outside.systemFilePath());

    EXPECT_TRUE(main.messages().messages().isEmpty());
    EXPECT_EQ(CurSystemName, QStringLiteral("数据.2007"));
    EXPECT_EQ(CurSystemPath, outside.folder());
    EXPECT_EQ(CurSystemNumber, 8);
    EXPECT_EQ(TableList, QStringList{QStringLiteral("账目")});
}

TEST(OpenSystem, TheTreeShowsTablesCollectTablesAndTheHistoryCopiesThatHoldData)
{
    OpenSystemScene scene;
    // The system file is written again so that it names a collect table besides the data tables;
    // the expected tree has a node for it under 汇总表.
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), scene.salary.systemFilePath(), scene.salary.tables(),
                          {QStringLiteral("工资汇总")}, {});
    // Made newest first: the tree lists them by name, oldest first.
    scene.makeHistoryCopy(QStringLiteral("2024-03-02"), true, {QStringLiteral("职工"), QStringLiteral("dept")},
                          {QStringLiteral("工资汇总")}, {QStringLiteral("职工"), QStringLiteral("工资汇总")});
    // A copy made without any table still gets its node, with an empty 表 and an empty 汇总表 below
    // it.
    scene.makeHistoryCopy(QStringLiteral("2024-03-01"), true);
    // The folder made with false does hold data for 职工 and still must not appear under 历史库, so
    // holding data is not what makes a folder a history copy.
    scene.makeHistoryCopy(QStringLiteral("scratch"), false, {QStringLiteral("职工")}, {}, {QStringLiteral("职工")});
    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, scene.salary.systemFilePath());

    const QTreeWidget &tree = *main.window().Directory_TreeView;
    // Two blanks of indent stand for one level. The copy of 2024-03-02 was made with the tables 职工
    // and dept, but data was put into 职工 and 工资汇总, so dept has no line there although it has one
    // under the system's own tables.
    EXPECT_EQ(treeLines(tree), QStringList({
                                   QStringLiteral("控制台根目录 [9]"),
                                   QStringLiteral("  我的单位"),
                                   QStringLiteral("  工资 [0]"),
                                   QStringLiteral("    表"),
                                   QStringLiteral("      职工 [3]"),
                                   QStringLiteral("      dept [3]"),
                                   QStringLiteral("    汇总表"),
                                   QStringLiteral("      工资汇总 [4]"),
                                   QStringLiteral("    历史库 [10]"),
                                   QStringLiteral("      2024-03-01"),
                                   QStringLiteral("        表"),
                                   QStringLiteral("        汇总表"),
                                   QStringLiteral("      2024-03-02"),
                                   QStringLiteral("        表"),
                                   QStringLiteral("          职工 [3]"),
                                   QStringLiteral("        汇总表"),
                                   QStringLiteral("          工资汇总 [4]"),
                               }));
    // After the opening the system node is the current one, and the nodes leading to the tables,
    // collect tables and copies are expanded. The copies themselves are not asked about.
    const QTreeWidgetItem *systemNode = nodeAt(tree, {QStringLiteral("工资")});
    EXPECT_EQ(tree.currentItem(), systemNode);
    for (const QStringList &path : {QStringList{QStringLiteral("工资")},
                                    {QStringLiteral("工资"), QStringLiteral("表")},
                                    {QStringLiteral("工资"), QStringLiteral("汇总表")},
                                    {QStringLiteral("工资"), QStringLiteral("历史库")}})
        EXPECT_TRUE(nodeAt(tree, path)->isExpanded()) << path.join(u'/').toStdString();
}

TEST(OpenSystem, TheGettersNameWhatTheSelectedNodeShows)
{
    OpenSystemScene scene;
    TIM().WriteSystemFile(QStringLiteral("1.0.3.0"), scene.salary.systemFilePath(), scene.salary.tables(),
                          {QStringLiteral("工资汇总")}, {});
    scene.makeHistoryCopy(QStringLiteral("2024-03-02"), true, {QStringLiteral("职工")}, {QStringLiteral("工资汇总")},
                          {QStringLiteral("职工"), QStringLiteral("工资汇总")});
    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, scene.salary.systemFilePath());

    // Which getter names the node: 0 none, 1 the table, 2 the collect table,
    // 3 the history table, 4 the history collect table.
    struct Case {
        QStringList path;
        int named;
    };
    // The captions repeat on purpose: 职工 stands both under the system's tables and under those of
    // the copy, and 工资汇总 likewise. The getters therefore have to judge by where the node hangs,
    // since its text cannot tell cases 1 and 3 or cases 2 and 4 apart.
    const QString system = QStringLiteral("工资"), tables = QStringLiteral("表"), collects = QStringLiteral("汇总表"),
                  history = QStringLiteral("历史库"), copy = QStringLiteral("2024-03-02"),
                  staff = QStringLiteral("职工"), summary = QStringLiteral("工资汇总");
    const std::vector<Case> cases = {
        {{system, tables, staff}, 1},
        {{system, collects, summary}, 2},
        {{system, history, copy, tables, staff}, 3},
        {{system, history, copy, collects, summary}, 4},
        {{system}, 0},
        {{system, tables}, 0},
        {{system, history, copy}, 0},
    };
    TForm_Tablinum &window = main.window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.join(u'/').toStdString());
        QTreeWidgetItem *node = nodeAt(*window.Directory_TreeView, c.path);
        // A path that leads nowhere would give a null node, which expected reads below.
        ASSERT_NE(node, nullptr);
        // Only what the getters say is asked here, not what the grid shows.
        const QSignalBlocker quiet(window.Directory_TreeView);
        window.Directory_TreeView->setCurrentItem(node);
        // Gives the node's caption for the getter the case names and an empty string for the other
        // three. For the 职工 node of the copy (named 3), GetHistoryTableName must say 职工 while the
        // other getters stay empty; with named 0 all four must be empty.
        const auto expected = [&](int getter) { return c.named == getter ? node->text(0) : QString(); };
        EXPECT_EQ(window.GetCurrentTableName(), expected(1));
        EXPECT_EQ(window.GetCurrentCollectName(), expected(2));
        EXPECT_EQ(window.GetHistoryTableName(), expected(3));
        EXPECT_EQ(window.GetHistoryCollectName(), expected(4));
    }
}

// An ordinary user who may open 工资, and a second system 人事 outside the
// program folder.
class RefusedOpen : public ::testing::Test {
public:
    // The user and his right to 工资 have to be in the databases before he logs in, and the login
    // has to succeed before the system can be opened in his name. The assertions matter because a
    // fatal failure in SetUp keeps the test body from running on a half-made state.
    void SetUp() override
    {
        scene.addOrdinaryUser(user, password);
        OpenSystemScene::addOperatRow(scene.salary.connection(), user, scene.manager(), SystemFixture::systemNumber);
        staff.createTable(QStringLiteral("档案"), {{QStringLiteral("姓名"), 0, 8}});
        main.emplace(scene.programFolder(), false);
        ASSERT_TRUE(main->logIn({{user, password}}));
        openThroughMenu(*main, scene.salary.systemFilePath());
        ASSERT_EQ(CurSystemName, QStringLiteral("工资"));
        // The grid shows a table of the open system.
        TForm_Tablinum &window = main->window();
        // Query, data source and current table are set by hand so that the snapshot has something
        // to lose: a refusal that closed the query, dropped the grid's columns or cleared the
        // current table would change it.
        window.GridQuery->setConnectionString(DbfConnStr);
        window.GridQuery->setSQL(QStringLiteral("select * from `职工`"));
        window.GridQuery->open();
        window.Main_DataSource->setDataSet(window.GridQuery.get());
        CurTableName = QStringLiteral("职工");
        CurTableNumber = scene.staffTable;
    }

    // Kept out of SetUp because the first refusal needs 人事 to be unknown to the manager database.
    // The number 8 has to agree with the one that the third case passes to addOperatRow. The
    // method can be const since it writes to the database and not to the fixture.
    void registerStaff() const
    {
        scene.manager().execute(QStringLiteral("insert into [System] (SystemNumber, SystemName, SystemPath, "
                                               "PathName, SystemPosition) values (?, ?, ?, ?, ?)"),
                                {qint64(8), QStringLiteral("人事"), staff.folder(), QStringLiteral("人事"), qint64(2)});
    }

    // Everything a refused open must leave alone.
    QStringList snapshot() const
    {
        // The state is flattened into a single list of strings, with the lines of the tree at the
        // end, so that one comparison covers it and a failure prints the entries that differ.
        // Numbers and flags are turned into text for that reason.
        const TForm_Tablinum &window = main->window();
        return QStringList{CurSystemName,
                           CurSystemPath,
                           QString::number(CurSystemNumber),
                           CurPathName,
                           DataConnStr,
                           DbfConnStr,
                           TableList.join(u','),
                           CurTableName,
                           QString::number(CurTableNumber),
                           OperatorRights,
                           window.windowTitle(),
                           QString::number(window.HasSystemRight),
                           window.OperatTable,
                           window.OperatField,
                           QString::number(window.OperatHTable),
                           QString::number(window.Main_DBGrid->Columns().Count()),
                           QString::number(window.GridQuery->isActive())} +
               treeLines(*window.Directory_TreeView);
    }

    const QString user = QStringLiteral("张三");
    const QString password = QStringLiteral("zs");
    OpenSystemScene scene;
    SystemFixture staff{QStringLiteral("人事")};
    // Optional because the window may be built only after SetUp has stored the user and his
    // rights. Declared last, it is destroyed first, while the folders and databases of scene and
    // staff still exist.
    std::optional<MainWindowFixture> main;
};

// SetUp has already logged in and opened the system, so the rights are just read. The four strings
// differ from each other, and the history flags read true, false, true, so a right loaded into its
// neighbour's member would be noticed in most mix-ups. UserType is 1 here, against 0 in the first
// test.
TEST_F(RefusedOpen, AnOrdinaryUserGetsTheRightsOfHisOperatRow)
{
    const TForm_Tablinum &window = main->window();
    EXPECT_EQ(window.UserType, 1);
    EXPECT_TRUE(window.HasSystemRight);
    EXPECT_EQ(window.OperatTable, QStringLiteral("101"));
    EXPECT_EQ(window.OperatField, QStringLiteral("0110"));
    EXPECT_EQ(window.OperatCollect, QStringLiteral("1"));
    EXPECT_EQ(window.OperatReport, QStringLiteral("01"));
    EXPECT_TRUE(window.OperatHTable);
    EXPECT_FALSE(window.OperatHCollect);
    EXPECT_TRUE(window.OperatHReport);
}

TEST_F(RefusedOpen, ARefusalLeavesStateTreeAndGridAsTheyWere)
{
    struct Case {
        const char *label;
        std::function<void(RefusedOpen &)> prepare;
        QString text, caption;
        ui::Icon icon;
    };
    // The order of the cases matters, because each preparation builds on the earlier ones: at
    // first 人事 is unregistered, then it is registered but the user has no right to it, and at last
    // he gets the right and the file itself is spoiled. In another order an earlier refusal would
    // hide the one meant.
    const std::vector<Case> cases = {
        {"unknown to the manager database", [](RefusedOpen &) {},
         QStringLiteral("数据库管理器没有该系统，请导入该系统！"), QStringLiteral("提示信息"), ui::Icon::Information},
        {"no right to the system", [](RefusedOpen &test) { test.registerStaff(); },
         QStringLiteral("您无权打开该系统！"), QStringLiteral("提示信息"), ui::Icon::Warning},
        {"not a system file",
         [](RefusedOpen &test) {
             OpenSystemScene::addOperatRow(test.staff.connection(), test.user, test.scene.manager(), 8);
             QFile file(test.staff.systemFilePath());
             // A fatal assertion leaves just this lambda, not the test. WriteOnly empties the file
             // first, and the QFile closes it when the lambda returns, so the new content is on
             // disk before the command reads it.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a system file");
         },
         QStringLiteral("错误的系统文件！"), QStringLiteral("错误"), ui::Icon::Warning},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.prepare(*this);
        // Taken after the preparation and anew for each case. Boxes and log rows pile up over the
        // cases, so those are compared by their growth and not by their total.
        const QStringList before = snapshot();
        const qsizetype rowsBefore = scene.logRows().size();
        const qsizetype boxesBefore = main->messages().messages().size();
        openThroughMenu(*main, staff.systemFilePath());

        // One box and no more: a refusal must not be followed by a second message from a later
        // step. Being fatal, the check also makes sure that back() below reads the box of this
        // case.
        ASSERT_EQ(main->messages().messages().size(), boxesBefore + 1);
        const ui::Message &box = main->messages().messages().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(snapshot(), before);
        // A refused open is still logged, under the system that stays open.
        ASSERT_EQ(scene.logRows().size(), rowsBefore + 1);
        EXPECT_EQ(scene.logRows().back(), QStringLiteral("工资|打开系统"));
    }
}

// Here the failure comes from the database and not from a check of the command, and the outcome
// differs from a refusal in two ways: the box carries the error icon, and no log row is added. The
// state has to stay untouched in both.
TEST_F(RefusedOpen, AMetadataStoreThatCannotBeOpenedEndsTheCommandBeforeAnythingChanged)
{
    // Without the registration the command would already stop at the system being unknown and
    // would not get as far as the missing store.
    registerStaff();
    ASSERT_TRUE(QFile::remove(QDir(staff.folder()).filePath(QStringLiteral("Data.mdb"))));
    const QStringList before = snapshot();
    const qsizetype rowsBefore = scene.logRows().size();
    openThroughMenu(*main, staff.systemFilePath());

    ASSERT_FALSE(main->messages().messages().isEmpty());
    EXPECT_EQ(main->messages().messages().back().icon, ui::Icon::Error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(scene.logRows().size(), rowsBefore);
}

struct PruningCase {
    db::Value historyDays; // the parameter as stored; null: never set
    QStringList kept;
};

// Serves the printed parameter as well as, by way of casenames::KeyName, the name of the test.
// GoogleTest wants the names within a suite to be unique, so two cases with the same historyDays
// would clash.
std::string pruningKey(const PruningCase &c)
{
    return c.historyDays.isNull() ? "unset" : "keep " + c.historyDays.toString().toStdString();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PruningCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const PruningCase &c, std::ostream *out)
{
    *out << pruningKey(c) << " -> " << c.kept.join(u' ').toStdString();
}

class PruningHistory : public ::testing::TestWithParam<PruningCase> {};

// Pruning happens as part of the opening, so the parameter and the copies must be in place before
// the command runs. The result is read twice, from the folders on disk and from the tree, because
// a tree filled before the pruning would still list removed copies.
TEST_P(PruningHistory, KeepsTheNewestCopiesAndOnlyCopiesCount)
{
    const auto &[historyDays, kept] = GetParam();
    OpenSystemScene scene;
    scene.setParameters(false, historyDays);
    // Made out of order, so that the newest copies have to be told by their dates and not by the
    // order in which the folders came into being.
    for (const char *day :
         {"2024-01-05", "2024-01-02", "2024-01-07", "2024-01-01", "2024-01-04", "2024-01-06", "2024-01-03"})
        scene.makeHistoryCopy(QString::fromLatin1(day), true);
    // Older than the seven copies, but not a copy itself. If it counted, a limit of 7 would meet
    // eight folders and remove this one; it is expected to stay on disk under each limit and to be
    // missing from the tree.
    scene.makeHistoryCopy(QStringLiteral("2023-12-31"), false);
    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, scene.salary.systemFilePath());

    EXPECT_EQ(TIM().ListSubfolders(scene.historyFolder()), QStringList{QStringLiteral("2023-12-31")} + kept);
    const QTreeWidgetItem *history =
        nodeAt(*main.window().Directory_TreeView, {QStringLiteral("工资"), QStringLiteral("历史库")});
    ASSERT_NE(history, nullptr);
    QStringList listed;
    for (int index = 0; index < history->childCount(); ++index)
        listed << history->child(index)->text(0);
    EXPECT_EQ(listed, kept);
}

// Both ends are included, and the day is padded to two digits to match the folder names: days(3,
// 7) gives 2024-01-03 to 2024-01-07, five names in ascending order. With first above last the list
// is empty.
QStringList days(int first, int last)
{
    QStringList names;
    for (int day = first; day <= last; ++day)
        names << QStringLiteral("2024-01-%1").arg(day, 2, 10, QLatin1Char('0'));
    return names;
}

// Seven copies meet each limit. 5 removes the two oldest and 1 leaves the last day alone; 7 is the
// edge at which nothing goes yet, and 30 lies far above it. The null value stands for a parameter
// that was not set, and it too must leave all seven.
INSTANTIATE_TEST_SUITE_P(Counts, PruningHistory,
                         ::testing::Values(PruningCase{db::Value(qint64(5)), days(3, 7)},
                                           PruningCase{db::Value(qint64(1)), days(7, 7)},
                                           PruningCase{db::Value(qint64(7)), days(1, 7)},
                                           PruningCase{db::Value(qint64(30)), days(1, 7)},
                                           PruningCase{db::Value(), days(1, 7)}),
                         casenames::KeyName{pruningKey});

TEST(OpenSystem, DeletedRowsArePackedAwayAndRowsWithoutKeyGoAtTheNextOpening)
{
    OpenSystemScene scene;
    // appendRow returns the key the row was given, which is compared with the stored RowID at the
    // end.
    const qint32 kept =
        scene.salary.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    scene.salary.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), QStringLiteral("乙")}});
    // The explicit null replaces the key that appendRow would otherwise give, which makes this the
    // row without key.
    scene.salary.appendRow(QStringLiteral("职工"),
                           {{QStringLiteral("姓名"), QStringLiteral("丙")}, {QStringLiteral("RowID"), db::Value()}});
    // The deletion just marks the record in the file. That is why three physical records are still
    // counted below, and why packing has something to do.
    scene.salary.dbfConnection().execute(QStringLiteral("delete from `职工` where `姓名` = ?"), {QStringLiteral("乙")});
    const QString file = QDir(scene.salary.folder()).filePath(QStringLiteral("职工.dbf"));
    ASSERT_EQ(physicalRecords(file), 3u);

    MainWindowFixture main(scene.programFolder());
    openThroughMenu(main, scene.salary.systemFilePath());
    // The first opening packs away 乙, which brings three records down to two. 丙 is no longer
    // visible to a query but still takes up its record, so rows without key are deleted after the
    // packing. The second opening then packs 丙 away as well and leaves one.
    EXPECT_EQ(physicalRecords(file), 2u);
    const db::ResultSet visible = scene.salary.dbfConnection().query(QStringLiteral("select RowID from `职工`"));
    ASSERT_EQ(visible.rows.size(), 1u);
    EXPECT_EQ(visible.rows.front().front().toInt(), kept);

    openThroughMenu(main, scene.salary.systemFilePath());
    EXPECT_EQ(physicalRecords(file), 1u);
}

TEST(OpenSystem, TheRegistryHoldsTheKeyOfEveryRowOfTheSystemUnderItsTable)
{
    OpenSystemScene scene;
    const qint32 first =
        scene.salary.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    const qint32 second =
        scene.salary.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), QStringLiteral("乙")}});
    const qint32 dept =
        scene.salary.appendRow(QStringLiteral("dept"), {{QStringLiteral("名称"), QStringLiteral("财务")}});
    MainWindowFixture main(scene.programFolder());

    // Opened twice to show that the registry is filled afresh: keys added on top of those of the
    // first opening would give a count above 3, or a clash. The pointer is fetched again in each
    // round and not carried over from the one before.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        openThroughMenu(main, scene.salary.systemFilePath());
        const RowKeys::KeyPairRegistry *registry = RowKeys::SystemRowIDRegistry();
        ASSERT_NE(registry, nullptr);
        // Addresses are compared: the global RowIDRegistry has to be the very object inside the
        // registry, not a second one with the same content. The cast is needed because the local
        // pointer is const.
        EXPECT_EQ(RowIDRegistry, &const_cast<RowKeys::KeyPairRegistry *>(registry)->source());
        EXPECT_EQ(registry->dataSet().recordCount(), 3);
        EXPECT_TRUE(registry->contains(first, scene.staffTable));
        EXPECT_TRUE(registry->contains(second, scene.staffTable));
        EXPECT_TRUE(registry->contains(dept, scene.deptTable));
        // An entry is the pair of row and table, so a key that is known under dept must not be
        // found under 职工.
        EXPECT_FALSE(registry->contains(dept, scene.staffTable));
    }

    // A row that reached the file since is registered when its table is shown.
    const qint32 later =
        scene.salary.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), QStringLiteral("丁")}});
    TForm_Tablinum &window = main.window();
    {
        // With signals blocked, selecting the node does not start the handling that normally
        // follows, so the registration checked below is due to the direct call. For the same
        // reason CurTableNumber is set by hand. The scope ends the blocking before that call.
        const QSignalBlocker quiet(window.Directory_TreeView);
        window.Directory_TreeView->setCurrentItem(
            nodeAt(*window.Directory_TreeView, {QStringLiteral("工资"), QStringLiteral("表"), QStringLiteral("职工")}));
    }
    CurTableNumber = scene.staffTable;
    window.RegisterTableRowIDs();
    EXPECT_TRUE(RowKeys::SystemRowIDRegistry()->contains(later, scene.staffTable));
    // The three keys from the opening plus the later row; the two rows of 职工 that were registered
    // before are not entered twice.
    EXPECT_EQ(RowKeys::SystemRowIDRegistry()->dataSet().recordCount(), 4);
}

TEST(OpenSystem, TheParametersDecideWhetherTheFirstTableIsSelected)
{
    for (const bool displayFirstTable : {false, true}) {
        SCOPED_TRACE(displayFirstTable);
        // Scene and window are made anew in each round, and the parameters are stored before the
        // window exists, so the second value meets nothing left over from the first.
        OpenSystemScene scene;
        scene.setParameters(displayFirstTable, qint64(30));
        MainWindowFixture main(scene.programFolder());
        openThroughMenu(main, scene.salary.systemFilePath());

        const QTreeWidgetItem *current = main.window().Directory_TreeView->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(0), displayFirstTable ? QStringLiteral("职工") : QStringLiteral("工资"));
        EXPECT_EQ(main.window().IsCurrentTableNode(), displayFirstTable);
    }
}

} // namespace
