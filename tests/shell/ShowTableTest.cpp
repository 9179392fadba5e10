// Showing the node selected in the directory tree: a data table with its
// titles, widths, masks, match column, pick list, footer sums and read-only
// states; a collect table and a history copy's table, read-only; and nodes
// the user may not open, which leave everything as it was.
#include "tests/shell/TableScene.h"

#include "platform/ui/MessageBox.h"
#include "store/Unit_Initialize.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Drives the real main window through its directory tree and checks what the grid, the status
// panels and the Unit_Initialize globals hold afterwards. ShownTable's constructor builds a system
// on disk, takes a history copy of it and then opens it, so a test starts with the window open and
// no table selected. A test changes settings or rights first and selects a node second, then reads
// the outcome. RefusedNode runs on the same fixture, once for each Refusal, and compares the
// window before and after a selection that must fail.
const QString staff = QStringLiteral("职工");
const QString departments = QStringLiteral("部门表");
const QString summary = QStringLiteral("部门汇总");
const QString copyName = QStringLiteral("2024-01-05");

// The field is taken by value and handed back, so a title and a display width can be added inside
// the braced list given to createTable.
TableFieldDefinition titled(TableFieldDefinition field, const QString &title, int displayWidth)
{
    field.title = title;
    field.displayWidth = displayWidth;
    return field;
}

// 职工 shows 名称 of 部门表 for its 部门 codes and offers 男/女 for 性别; a
// collect table 部门汇总 and one history copy of the whole system folder.
class ShownTable : public ::testing::Test {
protected:
    // The order matters: tables come before the settings that quote their numbers, rows before the
    // history copy that must contain them, and open() last, when the files are complete.
    ShownTable()
    {
        SystemFixture &system = scene.system;
        // 部门表 is made first because the match settings of 职工 need its table number and field
        // numbers.
        departmentTable = system.createTable(departments, {{QStringLiteral("编号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        // The field order fixes the column indexes in the tests. The match column 名称 comes in
        // right after 部门 (index 4), so later fields move up by one: 性别 is 6, 工资 7, 年龄 8, 特长 9.
        staffTable = system.createTable(
            staff, {titled({QStringLiteral("姓名"), 0, 8}, QStringLiteral("职工姓名"), 4),
                    titled({QStringLiteral("工号"), 0, 10}, QStringLiteral("工号"), 10),
                    {QStringLiteral("生日"), 1},
                    {QStringLiteral("在职"), 6},
                    {QStringLiteral("部门"), 0, 4},
                    {QStringLiteral("性别"), 0, 2},
                    {QStringLiteral("工资"), 8, 10, 2},
                    {QStringLiteral("年龄"), 5},
                    {QStringLiteral("特长"), 0, 10}});
        // MatchRFID is the field compared with the code, MatchFID the one shown: a 部门 of D2 finds
        // the 编号 D2 and shows 人事.
        system.setFieldInput(staffTable, field(QStringLiteral("部门")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), departmentTable},
                              {QStringLiteral("MatchFID"), scene.fieldNumber(departmentTable, QStringLiteral("名称"))},
                              {QStringLiteral("MatchRFID"), scene.fieldNumber(departmentTable, QStringLiteral("编号"))},
                              {QStringLiteral("ReplaceF"), 0}});
        // The list ends with a bar, yet the pick list is expected to hold just 男 and 女, with no
        // empty third item.
        system.setFieldInput(staffTable, field(QStringLiteral("性别")),
                             {{QStringLiteral("IsEnum"), true},
                              {QStringLiteral("IsENumString"), true},
                              {QStringLiteral("EnumValue"), QStringLiteral("男|女|")}});
        scene.setTable(staffTable, QStringLiteral("AutoCalcSum"), true);
        // The returned row number is kept because the skill rows below name their owner by it in
        // FieldRowID.
        const qint32 finance = system.appendRow(
            departments, {{QStringLiteral("编号"), QStringLiteral("D1")}, {QStringLiteral("名称"), QStringLiteral("财务")}});
        const qint32 personnel = system.appendRow(
            departments, {{QStringLiteral("编号"), QStringLiteral("D2")}, {QStringLiteral("名称"), QStringLiteral("人事")}});
        // The skills of each department hang on its row in the field table 技能.
        std::vector<int> skillFields;
        // createMemoTable returns the new table's number and puts its field numbers into
        // skillFields; the pick list settings need both.
        skillTable = system.createMemoTable(departmentTable, scene.fieldNumber(departmentTable, QStringLiteral("名称")),
                                            QStringLiteral("技能"), {{QStringLiteral("技能名"), 0, 10}}, &skillFields);
        skillField = skillFields.front();
        // The two skills of 财务 are deliberately not adjacent. A list cut down to one department
        // gives 会计, 出纳, while the full list keeps the row order 会计, 招聘, 出纳.
        for (const auto &[owner, skill] : {std::pair{finance, QStringLiteral("会计")}, std::pair{personnel, QStringLiteral("招聘")},
                                           std::pair{finance, QStringLiteral("出纳")}})
            system.appendRow(QStringLiteral("技能"), {{QStringLiteral("FieldRowID"), owner}, {QStringLiteral("技能名"), skill}});
        // 张三 belongs to D1 and 李四 to D2, so moving between them changes the matched name and the
        // skills. Their figures give the footer sums: 1000.5 + 2000.25 = 3000.75 and 30 + 40 = 70.
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("张三")},
                                 {QStringLiteral("部门"), QStringLiteral("D1")},
                                 {QStringLiteral("工资"), 1000.5},
                                 {QStringLiteral("年龄"), 30}});
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("李四")},
                                 {QStringLiteral("部门"), QStringLiteral("D2")},
                                 {QStringLiteral("工资"), 2000.25},
                                 {QStringLiteral("年龄"), 40}});

        collectTable = system.addCollect(staffTable, summary);
        // Position 5 lies within the 1000 characters of OperatCollect, which becomeOrdinaryUser
        // fills with '0', so an ordinary user has no right to this collect.
        system.connection().execute(QStringLiteral("update [Collect] set [CTPosition] = 5 where [CTableID] = ?"),
                                    {collectTable});
        // The collect's result table is written by hand instead of being calculated, so its
        // contents are known: 3 + 4 gives the footer sum 7.
        system.dbfConnection().execute(QStringLiteral("create table `部门汇总` (`部门` C(4) null, `人数` I null)"));
        system.dbfConnection().execute(QStringLiteral("insert into `部门汇总` (`部门`, `人数`) values ('D1', 3)"));
        system.dbfConnection().execute(QStringLiteral("insert into `部门汇总` (`部门`, `人数`) values ('D2', 4)"));
        // The system file lists the tables and the one collect, with an empty list of reports. It
        // is written before the copy is taken and before the window opens the system.
        TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), system.systemFilePath(), system.tables(), {summary}, {});
        copySystemFolder();
        scene.open();
    }

    // Copies the files directly inside the system folder to History/<system name>/2024-01-05 under
    // the program folder; subfolders are not followed. Called before open(), so the copy holds the
    // two staff rows as first entered.
    void copySystemFolder() const
    {
        const QDir from(scene.system.folder());
        const QString to = QDir(scene.system.programFolder())
                               .filePath(QStringLiteral("History/") + scene.system.systemName() + u'/' + copyName);
        // QFile::copy does not create folders, so the whole target path has to exist first.
        QDir().mkpath(to);
        for (const QString &file : from.entryList(QDir::Files))
            QFile::copy(from.filePath(file), QDir(to).filePath(file));
    }

    // Looks up fields of 职工 alone, and needs staffTable to be set already. Fields of 部门表 go
    // through scene.fieldNumber with departmentTable.
    int field(const QString &name) const { return scene.fieldNumber(staffTable, name); }
    TForm_Tablinum &window() { return scene.window(); }
    TDBGridPro &grid() { return *window().Main_DBGrid; }
    // The index counts hidden columns too: 4 is the hidden 部门 and 5 the 名称 shown for it.
    TColumnTn &column(int index) { return grid().Columns()[index]; }
    // Hidden columns stay in the list with "(hidden)" added, so one comparison checks order and
    // visibility together.
    QStringList columnNames()
    {
        QStringList names;
        for (int i = 0; i < grid().Columns().Count(); ++i)
            names << column(i).FieldName() + (column(i).Visible() ? QString() : QStringLiteral("(hidden)"));
        return names;
    }
    QString status(int panel) { return window().StatusPanels[panel]->text(); }

    TableScene scene;
    // These numbers are 0 until the constructor has made the tables; the tests use them to build
    // settings and to check which table is current.
    int departmentTable = 0;
    int staffTable = 0;
    int collectTable = 0;
    int skillTable = 0;
    int skillField = 0;
};

} // namespace

TEST_F(ShownTable, DataTableHasItsColumnsMatchPickListAndFooter)
{
    scene.selectTable(staff);

    EXPECT_EQ(Unit_Initialize::CurTableName, staff);
    EXPECT_EQ(Unit_Initialize::CurTableNumber, staffTable);
    EXPECT_EQ(columnNames(), QStringList({QStringLiteral("姓名"), QStringLiteral("工号"), QStringLiteral("生日"),
                                          QStringLiteral("在职"), QStringLiteral("部门(hidden)"), QStringLiteral("名称"),
                                          QStringLiteral("性别"), QStringLiteral("工资"), QStringLiteral("年龄"),
                                          QStringLiteral("特长"), QStringLiteral("RowID(hidden)")}));
    EXPECT_EQ(column(0).Title().Caption(), QStringLiteral("职工姓名"));
    EXPECT_EQ(column(0).Title().Alignment(), Qt::AlignHCenter);
    // The title is centred while the cells of this text column stay on the left, so the two
    // alignments are checked apart.
    EXPECT_EQ(column(0).Alignment(), Qt::AlignLeft);
    // A title of 8 bytes over a display width of 4, then a display width of 10; 9 points each.
    EXPECT_EQ(column(0).Width(), 72);
    EXPECT_EQ(column(1).Width(), 90);
    EXPECT_EQ(window().GridQuery->fieldByName(QStringLiteral("生日")).editMask(), QStringLiteral("!9999/99/00;1;_"));
    EXPECT_TRUE(column(3).CheckBox());
    EXPECT_EQ(column(5).Title().Caption(), QStringLiteral("名称"));
    // 90 is 10 times 9 points, in line with the size 10 that 名称 has in 部门表.
    EXPECT_EQ(column(5).Width(), 90);
    EXPECT_EQ(column(6).GetPickList(), QStringList({QStringLiteral("男"), QStringLiteral("女")}));

    TADOXQuery &query = *window().GridQuery;
    // The rows also show a column of 部门表, but edits are to be posted to 职工 alone, with the row
    // found by its rowid.
    EXPECT_TRUE(query.SqlPost());
    EXPECT_EQ(query.SqlUpdateTable(), staff);
    EXPECT_EQ(query.SqlKeyField(), QStringLiteral("rowid"));
    // Moves to the row with code D2. The next check reads the current row, so the test stops here
    // if 李四 is not found.
    ASSERT_TRUE(query.locate(QStringLiteral("姓名"), QStringLiteral("李四")));
    EXPECT_EQ(query.fieldByName(QStringLiteral("名称")).asString(), QStringLiteral("人事"));

    ASSERT_EQ(grid().FooterRowCount(), 1);
    EXPECT_EQ(column(0).Footer().Value(), QStringLiteral("合计"));
    EXPECT_EQ(column(7).Footer().Value(), QStringLiteral("3000.75"));
    EXPECT_EQ(column(8).Footer().Value(), QStringLiteral("70"));
    EXPECT_EQ(column(7).Footer().ValueType(), DBGridTn::TFooterValueType::fvtSum);

    EXPECT_FALSE(grid().ReadOnly());
    // An image index of -1 means no lock picture in the title; compare LockedFieldImage in the
    // next test.
    for (int i = 0; i < grid().Columns().Count(); ++i)
        EXPECT_EQ(column(i).Title().ImageIndex(), -1) << i;
    EXPECT_EQ(status(1), QStringLiteral("文件名：职工"));
    EXPECT_EQ(status(2), QStringLiteral("文件属性：读写"));
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

TEST_F(ShownTable, ReadOnlyStatesFollowTheTableAndTheFieldRights)
{
    // Both the table setting and the user's rights are changed before the selection, since the
    // grid's state is worked out when the table is shown.
    scene.setTable(staffTable, QStringLiteral("DenyWrite"), true);
    scene.becomeOrdinaryUser({scene.tablePosition(staffTable)}, {scene.fieldPosition(field(QStringLiteral("姓名")))});
    scene.selectTable(staff);

    EXPECT_TRUE(grid().ReadOnly());
    EXPECT_EQ(status(2), QStringLiteral("文件属性：只读"));
    EXPECT_EQ(column(0).Title().ImageIndex(), -1);
    // The grid is read-only through DenyWrite, yet this column is not: a column's own state
    // follows the right to its field, and 姓名 is the one field granted.
    EXPECT_FALSE(column(0).ReadOnly());
    EXPECT_EQ(column(1).Title().ImageIndex(), TForm_Tablinum::LockedFieldImage);
    EXPECT_TRUE(column(1).ReadOnly());
    // The match column follows the hidden field it shows.
    EXPECT_TRUE(column(5).ReadOnly());
    EXPECT_EQ(column(5).Title().ImageIndex(), TForm_Tablinum::LockedFieldImage);
}

TEST_F(ShownTable, FieldTablePickListFollowsTheCurrentRow)
{
    // Builds a text such as [1.3]=[2.9]; if the tables were 1 and 2 and the fields 3 and 9: the
    // department's 编号 must equal the 部门 of the current staff row.
    const QString condition = QStringLiteral("[%1.%2]=[%3.%4];")
                                  .arg(departmentTable)
                                  .arg(scene.fieldNumber(departmentTable, QStringLiteral("编号")))
                                  .arg(staffTable)
                                  .arg(field(QStringLiteral("部门")));
    // 张三 has D1, so the condition leaves the two skills of 财务; 李四 has D2 and gets the one of 人事.
    // An empty condition lets all three through, and one with a stray [x] after it gives an empty
    // list.
    const struct {
        QString condition;
        const char *person;
        QStringList items;
    } cases[] = {
        {condition, "张三", {QStringLiteral("会计"), QStringLiteral("出纳")}},
        {condition, "李四", {QStringLiteral("招聘")}},
        {QString(), "张三", {QStringLiteral("会计"), QStringLiteral("招聘"), QStringLiteral("出纳")}},
        {condition + QStringLiteral("[x]"), "张三", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition.toStdString() + c.person);
        scene.system.setFieldInput(staffTable, field(QStringLiteral("特长")),
                                   {{QStringLiteral("IsEnum"), true},
                                    {QStringLiteral("IsEnumMemoTable"), true},
                                    {QStringLiteral("ENumMemoTableNumber"), skillTable},
                                    {QStringLiteral("EnumMemoTableFieldNumber"), skillField},
                                    {QStringLiteral("EnumMemoTableCondition"), c.condition}});
        scene.selectTable(staff);
        ASSERT_TRUE(window().GridQuery->locate(QStringLiteral("姓名"), QString::fromUtf8(c.person)));
        // The list depends on the row that is current at the time of the call, so it is loaded
        // after locate.
        window().LoadPickLists();
        EXPECT_EQ(column(9).GetPickList(), c.items);
    }
}

// Each selection of 职工 adds one row for each 名称 in 部门表. Two selections with two departments add 4
// rows to the first 2, which gives the 6 counted at the end.
TEST_F(ShownTable, AutomaticInputAddsKeyedRowsAtEverySelection)
{
    scene.system.setFieldInput(staffTable, field(QStringLiteral("姓名")),
                               {{QStringLiteral("IsAutoInput"), true},
                                {QStringLiteral("AISTableID"), departmentTable},
                                {QStringLiteral("AISFieldID"), scene.fieldNumber(departmentTable, QStringLiteral("名称"))}});
    scene.selectTable(staff);
    // Going back to the system node makes the next selection a real change; Qt reports no change
    // when the current item is set again.
    scene.select({});
    scene.selectTable(staff);

    const db::ResultSet rows = scene.system.dbfConnection().query(
        QStringLiteral("select `RowID` from `职工` where `姓名` = '财务'"));
    // 财务 was added once by each selection. The two rows must have row keys, and different ones, or
    // they could not be told apart when edited.
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_FALSE(db::isNull(rows.rows.at(0).at(0)));
    EXPECT_NE(rows.rows.at(0).at(0), rows.rows.at(1).at(0));
    EXPECT_EQ(window().GridQuery->recordCount(), 6);
}

TEST_F(ShownTable, CollectTableIsReadOnlyWithItsSums)
{
    // Selecting 职工 first gives CurTableName a value, so the check below proves that showing a
    // collect empties it.
    scene.selectTable(staff);
    scene.select({QStringLiteral("汇总表"), summary});

    EXPECT_TRUE(grid().ReadOnly());
    EXPECT_TRUE(Unit_Initialize::CurTableName.isEmpty());
    EXPECT_EQ(window().GridQuery->recordCount(), 2);
    ASSERT_EQ(grid().FooterRowCount(), 1);
    EXPECT_EQ(column(0).Footer().Value(), QStringLiteral("合计"));
    EXPECT_EQ(column(1).Footer().Value(), QStringLiteral("7"));
    EXPECT_EQ(status(1), QStringLiteral("文件名："));
    EXPECT_EQ(status(2), QStringLiteral("文件属性：只读"));
}

TEST_F(ShownTable, HistoryTableIsReadOnlyAndBuiltFromTheCopy)
{
    scene.select({QStringLiteral("历史库"), copyName, QStringLiteral("表"), staff});

    EXPECT_TRUE(grid().ReadOnly());
    EXPECT_TRUE(Unit_Initialize::CurTableName.isEmpty());
    EXPECT_EQ(Unit_Initialize::HistoryTableNumber, staffTable);
    // HistoryFolder is a full path; dirName takes its last part, which is the name of the copy.
    EXPECT_EQ(QDir(Unit_Initialize::HistoryFolder).dirName(), copyName);
    EXPECT_EQ(column(0).Title().Caption(), QStringLiteral("职工姓名"));
    EXPECT_FALSE(column(4).Visible());
    EXPECT_EQ(column(5).FieldName(), QStringLiteral("名称"));
    // The copy was taken after both staff rows were added, so the count and the sum match those of
    // the live table.
    EXPECT_EQ(window().GridQuery->recordCount(), 2);
    EXPECT_EQ(column(7).Footer().Value(), QStringLiteral("3000.75"));
    EXPECT_EQ(status(2), QStringLiteral("文件属性：只读"));
}

namespace {

// One refused selection: path leads down from the system node, and message is the UTF-8 text of
// the expected box. The name also steers the test, which prepares the case called "lost"
// differently.
struct Refusal {
    const char *name;
    QStringList path;
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Refusal; failures then print the case in readable form.
void PrintTo(const Refusal &c, std::ostream *out) { *out << c.name << " -> " << c.message; }

class RefusedNode : public ShownTable, public ::testing::WithParamInterface<Refusal> {};

} // namespace

TEST_P(RefusedNode, LeavesStateTreeAndGridAsTheyWere)
{
    // Selected while the user is still the administrator, so there is a shown table that the
    // refusal must leave alone.
    scene.selectTable(staff);
    TForm_Tablinum &w = window();
    QTreeWidgetItem *shownNode = w.Directory_TreeView->currentItem();
    // The address is kept to be compared later: a query that was rebuilt, even with the same rows,
    // would count as a change.
    const TADOXQuery *shownQuery = w.GridQuery.get();
    const int columns = grid().Columns().Count();
    const QString shownStatus = status(1);
    // Grants 职工 and nothing else: other tables, collects and both kinds of history table stay
    // closed.
    scene.becomeOrdinaryUser({scene.tablePosition(staffTable)});
    // Removes the collect's record while its tree node remains. The user has no right to the
    // collect here either, so the expected text shows that the lost record is reported ahead of
    // the missing right.
    if (std::string(GetParam().name) == "lost")
        scene.system.connection().execute(QStringLiteral("delete from [Collect] where [CTableID] = ?"), {collectTable});

    scene.select(GetParam().path);

    // Exactly one box may appear; the test stops otherwise, because front() needs a message to
    // read.
    ASSERT_EQ(scene.messages().messages().size(), 1);
    const ui::Message &box = scene.messages().messages().front();
    EXPECT_EQ(box.text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(box.icon, ui::Icon::Warning);
    // The selection had already moved to the refused node, so the tree must be set back to the
    // node of the table still shown.
    EXPECT_EQ(w.Directory_TreeView->currentItem(), shownNode);
    EXPECT_EQ(Unit_Initialize::CurTableName, staff);
    EXPECT_EQ(Unit_Initialize::CurTableNumber, staffTable);
    EXPECT_EQ(w.GridQuery.get(), shownQuery);
    EXPECT_EQ(grid().Columns().Count(), columns);
    EXPECT_EQ(status(1), shownStatus);
}

// "collect" and "lost" share a path and differ in the deleted record. "history" names 职工, which
// the user may open in the live system, so its refusal comes from the separate right to history
// tables.
INSTANTIATE_TEST_SUITE_P(
    Nodes, RefusedNode,
    ::testing::Values(Refusal{"table", {QStringLiteral("表"), departments}, "您无权打开此数据表！"},
                      Refusal{"collect", {QStringLiteral("汇总表"), summary}, "您无权打开此汇总表！"},
                      Refusal{"lost", {QStringLiteral("汇总表"), summary}, "此汇总表的参数丢失，请检查！"},
                      Refusal{"history", {QStringLiteral("历史库"), copyName, QStringLiteral("表"), staff},
                              "您无权打开历史库的数据表！"},
                      Refusal{"historycollect", {QStringLiteral("历史库"), copyName, QStringLiteral("汇总表"), summary},
                              "您无权打开历史库的汇总表！"}),
    casenames::CaseName());
