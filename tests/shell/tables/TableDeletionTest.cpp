// Deleting a data table through its handler: a table that a summary or a
// report is made from is refused, a No keeps it, and a deletion removes the
// table's files, rows, field tables, relations and the ordinary users'
// rights on it, and switches off the other tables' conditions that take
// values from it, so that the next table opens at once. A name that is a
// path reaches no file outside the system folder: such a table is refused,
// and such a field table's files are left where they are.
#include "tests/shell/tables/TableCommandsScene.h"

#include "tests/shell/OpenSystemScene.h"

#include "platform/ui/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

const QString staff = QStringLiteral("职工");
const QString departments = QStringLiteral("部门");
const QString products = QStringLiteral("产品");

// Rows of every metadata table of the store that carry the table's number.
int numberedRows(const TableCommandsScene &scene, int table)
{
    // Counting over the store's own list of tables means that a metadata table added later is
    // covered without a change here. The query names TableNumber, so IsUserTableName must let
    // through only tables that have this column.
    const db::Connection store = scene.system.connection();
    int rows = 0;
    for (const QString &name : store.tables())
        if (TIM().IsUserTableName(name))
            rows += store.query(QStringLiteral("select count(*) from [%1] where [TableNumber] = ?").arg(name), {table})
                        .rows.at(0)
                        .at(0)
                        .toInt();
    return rows;
}

// Each case ends after exactly one box, and files, row, list and tree are as before. A refusal
// comes before the question, so the user is not asked to confirm something that will not be done.
TEST(TableDeletion, ATableInUseOrNotConfirmedStays)
{
    const QString summaryUses = QStringLiteral("与“职工”表相关的汇总表正在使用,无法删除该表！");
    const QString reportUses = QStringLiteral("与“职工”表相关的报表正在使用,无法删除该表！");
    const QString question = QStringLiteral("“职工”表删除后将无法恢复，确实要删除该表吗？");
    struct Case {
        const char *label;
        bool summary, report;
        QString message;
    };
    // With both in use the summary is named, so summaries are checked before reports and the
    // second reason is not shown.
    for (const Case &c :
         {Case{"a summary uses it", true, false, summaryUses}, Case{"a report uses it", false, true, reportUses},
          Case{"both use it", true, true, summaryUses}, Case{"the question answered No", false, false, question}}) {
        SCOPED_TRACE(c.label);
        TableCommandsScene scene;
        const int table = scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}});
        if (c.summary)
            scene.system.addCollect(table, QStringLiteral("职工汇总"));
        if (c.report)
            scene.system.insert(
                QStringLiteral("ReportName"),
                {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("ReportName")},
                {SystemFixture::systemNumber, table, QStringLiteral("职工.rep")});
        scene.open();
        scene.selectTable(staff);
        const QStringList files = scene.files();
        // The answer matters in the last case alone; the refusals end in a box that asks nothing.
        scene.messages().answer(ui::Button::No);

        scene.run(&TForm_Tablinum::Table_DeleteClick);

        ASSERT_EQ(scene.messages().messages().size(), 1);
        const ui::Message &box = scene.messages().messages()[0];
        EXPECT_EQ(box.text, c.message);
        // The question and the refusals differ in caption, and just the question offers a choice.
        if (c.message == question) {
            EXPECT_EQ(box.caption, QStringLiteral("警告信息"));
            EXPECT_EQ(box.buttons, ui::Button::Yes | ui::Button::No);
        } else {
            EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
            EXPECT_EQ(box.icon, ui::Icon::Information);
        }
        EXPECT_EQ(scene.files(), files);
        EXPECT_EQ(scene.storedTableName(table), staff);
        EXPECT_EQ(Unit_Initialize::TableList, QStringList{staff});
        EXPECT_EQ(scene.tableNodes(), QStringList{staff});
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("删除数据表")), 0);
    }
}

// 职工, the table deleted, with a field table, a sort order and a formula;
// 部门, whose fields take an enumeration, a fill, a match and an automatic
// input from 职工 (and a range of their own); 产品, with a match from 部门.
// Relations and cascade rules run 职工 -> 部门 (going) and 部门 -> 产品
// (staying). An ordinary user with rights on the system, one without, and
// the administrator with a rights row of his own.
class DeletionScene : public TableCommandsScene {
public:
    // The order of creation matters: 部门 needs the numbers of 职工 and its field, and 产品 needs those
    // of 部门. Each kind of rule that can name another table is given to a field of its own, so
    // every one can be checked separately afterwards.
    DeletionScene()
    {
        staffTable = system.createTable(staff, SystemFixture::fieldsOfEveryKind());
        const int name = fieldNumber(staffTable, QStringLiteral("姓名"));
        // The field table brings files and rows of its own, which have to go with the table it
        // belongs to.
        system.createMemoTable(staffTable, name, QStringLiteral("职工明细"), {{QStringLiteral("项目"), 0, 10}});
        system.addSort(staffTable, name, QStringLiteral("asc"));
        system.addFormula(staffTable, fieldNumber(staffTable, QStringLiteral("年龄")), 0, QStringLiteral("1"));

        departmentTable = system.createTable(departments, {{QStringLiteral("代号"), 0, 4},
                                                           {QStringLiteral("名称"), 0, 10},
                                                           {QStringLiteral("负责人"), 0, 8},
                                                           {QStringLiteral("人数"), 5}});
        // The enumeration takes its values from 职工 and must be switched off; the range from 1 to 9
        // stands on its own and must stay. One field with both shows that the deletion does not
        // wipe the whole row.
        system.setFieldInput(departmentTable, department(QStringLiteral("代号")),
                             {{QStringLiteral("IsEnum"), true},
                              {QStringLiteral("IsEnumTable"), true},
                              {QStringLiteral("EnumTableID"), staffTable},
                              {QStringLiteral("EnumFieldID"), name},
                              {QStringLiteral("IsRange"), true},
                              {QStringLiteral("MinValue"), 1},
                              {QStringLiteral("MaxValue"), 9}});
        // SRelationFieldID and RelationFieldID get the different numbers 5 and 6 so that they can
        // be told apart: after the deletion the first is empty and the 6 is still there.
        system.setFieldInput(departmentTable, department(QStringLiteral("名称")),
                             {{QStringLiteral("IsFill"), true},
                              {QStringLiteral("IsFillOther"), true},
                              {QStringLiteral("OtherTableID"), staffTable},
                              {QStringLiteral("FillFieldID"), name},
                              {QStringLiteral("TRelationFieldID"), name},
                              {QStringLiteral("SRelationFieldID"), 5},
                              {QStringLiteral("RelationFieldID"), 6}});
        // ReplaceF is set to 0 and not left out, so that clearing it to null can be seen
        // afterwards.
        system.setFieldInput(departmentTable, department(QStringLiteral("负责人")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), staffTable},
                              {QStringLiteral("MatchRFID"), name},
                              {QStringLiteral("MatchFID"), name},
                              {QStringLiteral("ReplaceF"), 0}});
        system.setFieldInput(departmentTable, department(QStringLiteral("人数")),
                             {{QStringLiteral("IsAutoInput"), true},
                              {QStringLiteral("AISTableID"), staffTable},
                              {QStringLiteral("AISFieldID"), name},
                              {QStringLiteral("AICondition"), 1}});

        productTable =
            system.createTable(products, {{QStringLiteral("部门代号"), 0, 4}, {QStringLiteral("品名"), 0, 8}});
        // The control: this match takes its values from 部门, which stays, so none of its columns
        // may change.
        system.setFieldInput(productTable, fieldNumber(productTable, QStringLiteral("部门代号")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), departmentTable},
                              {QStringLiteral("MatchRFID"), department(QStringLiteral("代号"))},
                              {QStringLiteral("MatchFID"), department(QStringLiteral("名称"))},
                              {QStringLiteral("ReplaceF"), 0}});

        // Both rule tables get the same two rows, one with the deleted table as master and one
        // without it. Deleting too little or too much therefore shows in each.
        for (const char *rules : {"RelatingTable", "RelatingUpdate"}) {
            relate(QLatin1String(rules), staffTable, name, departmentTable, department(QStringLiteral("负责人")));
            relate(QLatin1String(rules), departmentTable, department(QStringLiteral("代号")), productTable,
                   fieldNumber(productTable, QStringLiteral("部门代号")));
        }

        // The users are kept in the manager's database, while their rights on tables are in the
        // system's store. That is why two connections are used here.
        const db::Connection manager(system.managerConnectionString());
        for (const QString &user : {QStringLiteral("操作员"), QStringLiteral("访客")})
            manager.execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) "
                                           "values (?, '1', '', ?)"),
                            {user, QString(255, QLatin1Char('1'))});
        // 访客 gets no row here. The administrator gets the same 1000 ones as 操作员, so the two can be
        // compared after the deletion, when one string has changed and the other has not.
        for (const QString &user : {QStringLiteral("操作员"), MainWindowFixture::administrator})
            system.insert(QStringLiteral("Operat"),
                          {QStringLiteral("User_id"), QStringLiteral("SystemNumber"), QStringLiteral("OperatTable")},
                          {userId(user), SystemFixture::systemNumber, QString(1000, QLatin1Char('1'))});
    }

    // Looks in departmentTable, so it may be called only after the constructor has created that
    // table.
    int department(const QString &field) const { return fieldNumber(departmentTable, field); }

    // Works for both rule tables, because they share these five columns; the name of the table is
    // passed as rules.
    void relate(const QString &rules, int master, int masterField, int detail, int detailField)
    {
        system.insert(rules,
                      {QStringLiteral("SystemNumber"), QStringLiteral("MasterTableID"), QStringLiteral("MasterFieldID"),
                       QStringLiteral("DetailTableID"), QStringLiteral("DetailFieldID")},
                      {SystemFixture::systemNumber, master, masterField, detail, detailField});
    }

    // The id is handed on as the value the database returned, without a conversion. at(0) throws
    // for a user who does not exist, so a misspelled name does not pass unnoticed.
    db::Value userId(const QString &user) const
    {
        return db::Connection(system.managerConnectionString())
            .query(QStringLiteral("select User_ID from SysUser where User_Name = ?"), {user})
            .rows.at(0)
            .at(0);
    }

    // A user without a row gives "(none)", which differs from a row whose rights are an empty
    // string. The test can thus see that no row was made for 访客.
    QString rightsOf(const QString &user) const
    {
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select OperatTable from Operat where User_id = ?"), {userId(user)});
        return rows.rows.empty() ? QStringLiteral("(none)") : rows.rows.front().front().toString();
    }

    // The columns of a field's input conditions, "|" between them.
    QString conditions(int table, int field, const QStringList &columns) const
    {
        // The separator "], [" closes one name and opens the next, so IsMatch and MatchTID become
        // [IsMatch], [MatchTID] inside the outer brackets.
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select [%1] from [TableInput] where [TableNumber] = ? and [FieldNumber] = ?")
                .arg(columns.join(QStringLiteral("], ["))),
            {table, field});
        QStringList values;
        // A null turns into empty text, so "false||||" reads as false followed by four cleared
        // columns, while a 0 left standing would show as a digit.
        for (const db::Value &value : rows.rows.at(0))
            values << value.toString();
        return values.join(u'|');
    }

    // "master>detail" of the rules' rows.
    QStringList relations(const QString &rules) const
    {
        // The pairs come in the order of the query, which sets none. The comparison in the test
        // has one pair left, so order plays no part there.
        QStringList pairs;
        for (const auto &row :
             system.connection().query(QStringLiteral("select MasterTableID, DetailTableID from [%1]").arg(rules)).rows)
            pairs << row.at(0).toString() + u'>' + row.at(1).toString();
        return pairs;
    }

    // The numbers under which the store knows the three tables, set by the constructor and used by
    // the test to find rows after the names are gone.
    int staffTable, departmentTable, productTable;
};

// What has to go and what has to stay are checked side by side: each group of checks has a part
// that names 职工 and a part that does not.
TEST(TableDeletion, RemovesTheTableAndEverythingThatNamesIt)
{
    DeletionScene scene;
    // Read before the command, because the row that holds the position is deleted with the table.
    const int position = scene.tablePosition(scene.staffTable);
    const QStringList productInput = {QStringLiteral("IsMatch"), QStringLiteral("MatchTID"),
                                      QStringLiteral("MatchRFID"), QStringLiteral("MatchFID")};
    const int productField = scene.fieldNumber(scene.productTable, QStringLiteral("部门代号"));
    // The control's state is taken before the deletion and compared as a whole afterwards.
    const QString productConditions = scene.conditions(scene.productTable, productField, productInput);
    // There must be rows at first, or the count of 0 after the deletion would prove nothing.
    ASSERT_GT(numberedRows(scene, scene.staffTable), 0);
    scene.open();
    scene.selectTable(staff);

    scene.run(&TForm_Tablinum::Table_DeleteClick);

    QStringList texts;
    for (const ui::Message &box : scene.messages().messages())
        texts << box.text;
    // No answer is set for the recorder here, and the deletion still goes ahead. The second text
    // shows that it reached its end.
    EXPECT_EQ(texts, QStringList({QStringLiteral("“职工”表删除后将无法恢复，确实要删除该表吗？"),
                                  QStringLiteral("数据表删除成功！")}));
    // 部门 and 产品 keep their files. Those of 职工, its memo companion and the field table 职工明细 are no
    // longer in the folder.
    EXPECT_EQ(scene.files(), QStringList({QStringLiteral("Data.mdb"), QStringLiteral("产品.dbf"),
                                          QStringLiteral("工资.dbs"), QStringLiteral("部门.dbf")}));
    EXPECT_EQ(numberedRows(scene, scene.staffTable), 0);
    EXPECT_TRUE(scene.storedTableName(scene.staffTable).isEmpty());
    const QString stays = QString::number(scene.departmentTable) + u'>' + QString::number(scene.productTable);
    EXPECT_EQ(scene.relations(QStringLiteral("RelatingTable")), QStringList{stays});
    EXPECT_EQ(scene.relations(QStringLiteral("RelatingUpdate")), QStringList{stays});

    // Both switches are false, the two source numbers are empty, and the range still reads true, 1
    // and 9.
    EXPECT_EQ(
        scene.conditions(scene.departmentTable, scene.department(QStringLiteral("代号")),
                         {"IsEnum", "IsEnumTable", "EnumTableID", "EnumFieldID", "IsRange", "MinValue", "MaxValue"}),
        QStringLiteral("false|false|||true|1|9"));
    // Four source columns are cleared, and the 6 in RelationFieldID stays.
    EXPECT_EQ(scene.conditions(scene.departmentTable, scene.department(QStringLiteral("名称")),
                               {"IsFill", "IsFillOther", "OtherTableID", "FillFieldID", "TRelationFieldID",
                                "SRelationFieldID", "RelationFieldID"}),
              QStringLiteral("false|false|||||6"));
    // The 0 in ReplaceF is gone too: four empty columns follow the switch.
    EXPECT_EQ(scene.conditions(scene.departmentTable, scene.department(QStringLiteral("负责人")),
                               {"IsMatch", "MatchTID", "MatchRFID", "MatchFID", "ReplaceF"}),
              QStringLiteral("false||||"));
    EXPECT_EQ(scene.conditions(scene.departmentTable, scene.department(QStringLiteral("人数")),
                               {"IsAutoInput", "AISTableID", "AISFieldID", "AICondition"}),
              QStringLiteral("false|||"));
    // The match that 产品 takes from 部门 reads exactly as before the command.
    EXPECT_EQ(scene.conditions(scene.productTable, productField, productInput), productConditions);

    // Each table has one character in the rights, at its position counted from 1, hence the minus
    // one: position 1 is the character at index 0. The other 999 characters have to stay as they
    // were.
    QString revoked(1000, QLatin1Char('1'));
    revoked[position - 1] = QLatin1Char('0');
    EXPECT_EQ(scene.rightsOf(QStringLiteral("操作员")), revoked);
    EXPECT_EQ(scene.rightsOf(QStringLiteral("访客")), QStringLiteral("(none)"));
    // The administrator's row keeps all its ones, also at the position of the deleted table.
    EXPECT_EQ(scene.rightsOf(MainWindowFixture::administrator), QString(1000, QLatin1Char('1')));

    EXPECT_EQ(Unit_Initialize::TableList, QStringList({departments, products}));
    EXPECT_EQ(scene.filedTables(), QStringList({departments, products}));
    EXPECT_EQ(scene.tableNodes(), QStringList({departments, products}));
    // The tree moved on to the next table, which opens without its rules' source.
    EXPECT_EQ(Unit_Initialize::CurTableName, departments);
    // 部门 took values from the deleted table in four fields, so a rule left switched on could stand
    // in the way of opening it. The grid is empty because no row was ever added to 部门.
    ASSERT_TRUE(scene.window().GridQuery->isActive());
    EXPECT_TRUE(scene.window().GridQuery->isEmpty());
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("删除数据表")), 1);
}

// A table t of another program's system, and the names that reach it from
// the system folder: a relative and an absolute path.
class OutsideTable {
public:
    // The member outside is built before this body runs, so its folder already exists when the
    // table is created.
    OutsideTable() { outside.createTable(QStringLiteral("t"), {{QStringLiteral("姓名"), 0, 8}}); }

    // The path ends in the table's name without an extension, the form in which a table is named.
    QString absolutePath() const { return QDir(outside.folder()).filePath(QStringLiteral("t")); }
    QStringList pathsFrom(const QString &systemFolder) const
    {
        // The relative path is worked out from the system folder given, so it leads to the same
        // table as the absolute one.
        return {QDir(systemFolder).relativeFilePath(absolutePath()), absolutePath()};
    }
    // Digests of the files are compared and not just their names, so a file that was changed but
    // not removed is noticed too.
    QStringList files() const { return fileDigests(outside.folder()); }

    SystemFixture outside{QStringLiteral("外部")};
};

// Both forms of the path are tried in one scene. The refusal must come before any step of the
// deletion, so the store's row, the list and both folders are all compared with their state before
// the command.
TEST(TableDeletion, ATableNamedByAPathIsRefusedAndNothingIsDeleted)
{
    TableCommandsScene scene;
    scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}});
    const OutsideTable outside;
    scene.open();
    const QStringList outsideFiles = outside.files();
    for (const QString &name : outside.pathsFrom(scene.system.folder())) {
        SCOPED_TRACE(name.toStdString());
        // The path reached the working state's list with a TableName row
        // of its own, as a crafted system file and store would put it.
        const int table = scene.system
                              .insert(QStringLiteral("TableName"),
                                      {QStringLiteral("SystemNumber"), QStringLiteral("TableName"),
                                       QStringLiteral("TablePosition")},
                                      {SystemFixture::systemNumber, name, 9}, QStringLiteral("TableNumber"))
                              .toInt();
        // There is no node in the tree to select for this name, so the current table is set
        // directly. The list is built anew in each pass, and the name from the pass before is
        // dropped.
        Unit_Initialize::TableList = QStringList{staff, name};
        Unit_Initialize::CurTableName = name;
        Unit_Initialize::CurTableNumber = table;
        const QStringList files = scene.files();
        // The recorder keeps the boxes of both passes, so each pass counts from where it starts.
        const qsizetype boxes = scene.messages().messages().size();
        // Yes is ready in case the question should appear; then the deletion would go ahead and
        // the checks below would fail. The one box expected is the refusal.
        scene.messages().answer(ui::Button::Yes);

        scene.run(&TForm_Tablinum::Table_DeleteClick);

        ASSERT_EQ(scene.messages().messages().size(), boxes + 1);
        const ui::Message &box = scene.messages().messages().back();
        EXPECT_TRUE(box.text.contains(name)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("无法删除该表！"))) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
        EXPECT_EQ(outside.files(), outsideFiles);
        EXPECT_EQ(scene.files(), files);
        EXPECT_EQ(scene.storedTableName(table), name);
        EXPECT_EQ(Unit_Initialize::TableList, QStringList({staff, name}));
        // The system file was not written with the name set above: it still lists 职工 alone.
        EXPECT_EQ(scene.filedTables(), QStringList{staff});
        EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("删除数据表")), 0);
    }
}

// Unlike a table, a field table named by a path does not stop the deletion: 职工 goes with all its
// rows, those of the field tables among them, and just the files that the paths lead to are
// spared.
TEST(TableDeletion, AFieldTableNamedByAPathKeepsTheFilesItReaches)
{
    TableCommandsScene scene;
    const int table = scene.system.createTable(staff, {{QStringLiteral("姓名"), 0, 8}});
    const OutsideTable outside;
    const QStringList outsideFiles = outside.files();
    // Both rows belong to the same field of 职工, so one deletion has to deal with the relative and
    // the absolute path. They are stored before the system is opened.
    for (const QString &name : outside.pathsFrom(scene.system.folder()))
        scene.system.insert(QStringLiteral("MemoTableName"),
                            {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"),
                             QStringLiteral("FieldNumber"), QStringLiteral("MemoTableName")},
                            {SystemFixture::systemNumber, table, scene.fieldNumber(table, QStringLiteral("姓名")),
                             name});
    scene.open();
    scene.selectTable(staff);
    scene.messages().answer(ui::Button::Yes);

    scene.run(&TForm_Tablinum::Table_DeleteClick);

    EXPECT_EQ(outside.files(), outsideFiles);
    // The table's own file is gone, which shows that the deletion ran to its end and did not stop
    // at the first path.
    EXPECT_EQ(scene.files(), QStringList({QStringLiteral("Data.mdb"), QStringLiteral("工资.dbs")}));
    // The rows that held the paths are removed as well, although their files were left alone.
    EXPECT_EQ(numberedRows(scene, table), 0);
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("删除数据表")), 1);
}

} // namespace
