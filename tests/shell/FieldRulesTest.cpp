// The field rules at entry, case by case on the shown table's grid query:
// row locks, fills from another table and from the same table, ranges,
// match columns (a key with a quote included) and the field rights. Each
// case writes its rule as the input-condition dialog stores it and shows
// the table afresh, so it starts from the stored rows.
#include "tests/shell/TableScene.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

const QString staff = QStringLiteral("职工");
const QString departments = QStringLiteral("部门表");

// Builds the two tables, the rules and the rows before the window opens. The tables come first
// because the rules name fields by the numbers they get on creation. Tests then change single
// rules and show the table again to bring them into force.
class FieldRules : public ::testing::Test {
protected:
    FieldRules()
    {
        SystemFixture &system = scene.system;
        departmentTable = system.createTable(departments, {{QStringLiteral("编号"), 0, 6}, {QStringLiteral("名称"), 0, 10}});
        staffTable = system.createTable(staff, {{QStringLiteral("姓名"), 0, 8},
                                                {QStringLiteral("状态"), 0, 10},
                                                {QStringLiteral("在职"), 6},
                                                {QStringLiteral("年龄"), 5},
                                                {QStringLiteral("工资"), 8, 8, 2},
                                                {QStringLiteral("代码"), 0, 6},
                                                {QStringLiteral("部门名"), 0, 10},
                                                {QStringLiteral("部门"), 0, 6}});
        const int name = scene.fieldNumber(departmentTable, QStringLiteral("名称"));
        const int code = scene.fieldNumber(departmentTable, QStringLiteral("编号"));
        // The column stores the department's key and shows its name: MatchRFID is the field
        // compared with the stored key, MatchFID the one displayed. The shown column appears in
        // the grid query under the name 名称.
        input(QStringLiteral("部门"), {{QStringLiteral("IsMatch"), true},
                                       {QStringLiteral("MatchTID"), departmentTable},
                                       {QStringLiteral("MatchFID"), name},
                                       {QStringLiteral("MatchRFID"), code},
                                       {QStringLiteral("ReplaceF"), 0}});
        // When 代码 changes, its value is looked up in the department table by the key field, and
        // the name found there is copied into 部门名.
        input(QStringLiteral("部门名"), {{QStringLiteral("IsFill"), true},
                                         {QStringLiteral("IsFillOther"), true},
                                         {QStringLiteral("SRelationFieldID"), field(QStringLiteral("代码"))},
                                         {QStringLiteral("OtherTableID"), departmentTable},
                                         {QStringLiteral("TRelationFieldID"), code},
                                         {QStringLiteral("FillFieldID"), name}});
        // The same kind of rule within one table: when 姓名 changes, the pay is taken from another
        // row with that name.
        input(QStringLiteral("工资"), {{QStringLiteral("IsFill"), true},
                                       {QStringLiteral("IsFillOther"), false},
                                       {QStringLiteral("RelationFieldID"), field(QStringLiteral("姓名"))}});
        // The third key contains a single quote, which would end a string early in a query that
        // pasted the key in as it stands.
        for (const auto &[key, shown] : {std::pair{QStringLiteral("D1"), QStringLiteral("财务")},
                                         std::pair{QStringLiteral("D2"), QStringLiteral("人事")},
                                         std::pair{QStringLiteral("O'K"), QStringLiteral("后勤")}})
            system.appendRow(departments, {{QStringLiteral("编号"), key}, {QStringLiteral("名称"), shown}});
        // The two people differ in every field that is set, so a result tells which row it came
        // from. 代码 and 部门名 are left out and therefore start empty, which the fill cases count on.
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("张三")},
                                 {QStringLiteral("状态"), QStringLiteral("已作废")},
                                 {QStringLiteral("在职"), true},
                                 {QStringLiteral("年龄"), 30},
                                 {QStringLiteral("工资"), 100},
                                 {QStringLiteral("部门"), QStringLiteral("D1")}});
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("李四")},
                                 {QStringLiteral("状态"), QStringLiteral("正常")},
                                 {QStringLiteral("在职"), false},
                                 {QStringLiteral("年龄"), 40},
                                 {QStringLiteral("工资"), 200},
                                 {QStringLiteral("部门"), QStringLiteral("D2")}});
        scene.open();
        scene.selectTable(staff);
    }

    int field(const QString &name) const { return scene.fieldNumber(staffTable, name); }
    // Changes only the settings it is given; the others stay as stored. The match test relies on
    // this when it writes ReplaceF alone and expects the rest of its rule to hold.
    void input(const QString &fieldName, const std::vector<std::pair<QString, db::Value>> &values)
    {
        scene.system.setFieldInput(staffTable, field(fieldName), values);
    }
    TForm_Tablinum &window() { return scene.window(); }
    TADOXQuery &query() { return *window().GridQuery; }
    db::Field &value(const QString &name) { return query().fieldByName(name); }
    const QList<ui::Message> &boxes() { return scene.messages().messages(); }

    // The table shown afresh on the row of the person, with the grid's
    // current cell in the column of the field, as the user enters it.
    void enter(const QString &person, const QString &fieldName)
    {
        // Showing the table again drops unsaved changes of the case before and brings in rules
        // written since.
        window().Directory_TreeViewChange();
        // A failed ASSERT in here leaves only this function, not the test that called it.
        ASSERT_TRUE(query().locate(QStringLiteral("姓名"), person));
        TDBGridTnColumns &columns = window().Main_DBGrid->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            if (columns[i].FieldName() == fieldName)
                window().Main_DBGrid->SetSelectedIndex(i);
        // The loop passes silently over a name the grid does not have, so this makes sure the
        // intended column is really the current one. The fill rules depend on it.
        ASSERT_EQ(window().Main_DBGrid->SelectedField(), &value(fieldName));
        // The range rule puts this value back when it refuses an input, so it must be read after
        // the row has been found and before anything is typed.
        window().CellValueOnEntry = value(fieldName).value();
    }

    TableScene scene;
    int departmentTable = 0;
    int staffTable = 0;
};

// A lock rule on a field, the row it is tried on, and whether that row must refuse the edit.
struct LockCase {
    const char *field;
    const char *condition;
    const char *value;
    const char *person;
    bool locked;
};

} // namespace

TEST_F(FieldRules, LockedRowsRefuseTheEdit)
{
    // "包含" looks for a part of the text, so 作废 locks 已作废, while "=" wants the whole value. An
    // empty value locks nothing, although any text could be said to contain it. Yes/no fields are
    // compared through the words 真 and 假.
    const LockCase cases[] = {
        {"状态", "包含", "作废", "张三", true},  {"状态", "包含", "作废", "李四", false},
        {"状态", "包含", "", "张三", false},     {"状态", "=", "正常", "李四", true},
        {"状态", "=", "正常", "张三", false},    {"在职", "=", "真", "张三", true},
        {"在职", "=", "真", "李四", false},      {"在职", "=", "假", "李四", true},
    };
    for (const LockCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + c.condition + c.value + c.person);
        const QString fieldName = QString::fromUtf8(c.field);
        input(fieldName, {{QStringLiteral("DMRecord"), true},
                          {QStringLiteral("DMCondi"), QString::fromUtf8(c.condition)},
                          {QStringLiteral("DMValue"), QString::fromUtf8(c.value)}});
        // The rule was written after the table was last shown, so the table is shown again before
        // the row is looked up.
        window().Directory_TreeViewChange();
        ASSERT_TRUE(query().locate(QStringLiteral("姓名"), QString::fromUtf8(c.person)));
        const qsizetype before = boxes().size();
        bool refused = false;
        // The refusal comes as db::Abort thrown out of edit(). Only that type is caught, so a real
        // database error still fails the test.
        try {
            query().edit();
        } catch (const db::Abort &) {
            refused = true;
        }
        EXPECT_EQ(refused, c.locked);
        // A refused edit must leave the query browsing, not halfway into the edit state.
        EXPECT_EQ(query().state(), c.locked ? db::DataSetState::Browse : db::DataSetState::Edit);
        // Asserted because the checks below read the last message, which would be missing or
        // belong to an earlier case if none had been added.
        ASSERT_EQ(boxes().size(), before + (c.locked ? 1 : 0));
        if (c.locked) {
            EXPECT_EQ(boxes().last().text, QStringLiteral("当前行记录不能修改"));
            EXPECT_EQ(boxes().last().icon, ui::Icon::Information);
        }
        query().cancel();
        // Without this the rule would go on working in later cases. The lock on 状态 = 正常, for
        // instance, would still refuse 李四 when the rule on 在职 is tried on that row and has to let
        // it pass.
        input(fieldName, {{QStringLiteral("DMRecord"), false}});
    }
}

namespace {

// An input and the field that a fill rule may change because of it. The typed field and the
// current column are kept apart because the rule runs only when they are the same.
struct FillCase {
    const char *typedInto; // the field the user changes
    const char *current;   // the field of the grid's current column
    const char *typed;
    const char *target;
    const char *expected;
};

} // namespace

TEST_F(FieldRules, FillsFollowTheirRelationField)
{
    const FillCase cases[] = {
        {"代码", "代码", "O'K", "部门名", "后勤"}, // from another table, a quote in the key
        {"代码", "代码", "ZZ", "部门名", ""},      // no row: nothing changes
        {"姓名", "姓名", "李四", "工资", "200"},   // from another row of the same table
        {"代码", "姓名", "D1", "部门名", ""},      // not the current column: no rule
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(std::string(c.typedInto) + "=" + c.typed);
        enter(QStringLiteral("张三"), QString::fromUtf8(c.current));
        // Setting the field is enough to run the rule; nothing is posted. With 李四 typed as the
        // name the pay goes from 100 to 200 at once, and since the row stays unsaved the next case
        // starts from 100 again.
        value(QString::fromUtf8(c.typedInto)).setAsString(QString::fromUtf8(c.typed));
        EXPECT_EQ(value(QString::fromUtf8(c.target)).asString(), QString::fromUtf8(c.expected));
    }
}

namespace {

// A range with an input, the text the field must hold afterwards, and whether a message is due.
struct RangeCase {
    const char *field;
    double minimum;
    double maximum;
    const char *typed;
    const char *expected;
    bool refused;
};

} // namespace

TEST_F(FieldRules, RangesRestoreTheValueOnEntry)
{
    // A refused input gives back the value from entry: 500 turns into 30 again. An empty text and
    // a text that is no number are refused like a number outside the limits. Equal limits, here 5
    // and 5, switch the check off, so 500 is accepted.
    const RangeCase cases[] = {
        {"年龄", 1, 100, "50", "50", false}, {"年龄", 1, 100, "500", "30", true},
        {"年龄", 1, 100, "", "30", true},    {"姓名", 1, 100, "王五", "张三", true},
        {"年龄", 5, 5, "500", "500", false},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
        const QString fieldName = QString::fromUtf8(c.field);
        // Written before enter(), which shows the table again and so makes the rule count for this
        // case.
        input(fieldName, {{QStringLiteral("IsRange"), true},
                          {QStringLiteral("MinValue"), c.minimum},
                          {QStringLiteral("MaxValue"), c.maximum}});
        enter(QStringLiteral("张三"), fieldName);
        const qsizetype before = boxes().size();
        value(fieldName).setAsString(QString::fromUtf8(c.typed));
        EXPECT_EQ(value(fieldName).asString(), QString::fromUtf8(c.expected));
        ASSERT_EQ(boxes().size(), before + (c.refused ? 1 : 0));
        if (c.refused) {
            // The limits can stand in the text as fixed numbers because the refused cases all use
            // 1 and 100.
            EXPECT_EQ(boxes().last().text, QStringLiteral("您限定输入范围为1~100，请检查！"));
            EXPECT_EQ(boxes().last().icon, ui::Icon::Error);
        }
        // Switched off again so that the rule does not reach into a case that works on another
        // field.
        input(fieldName, {{QStringLiteral("IsRange"), false}});
    }
}

namespace {

// What is typed into the shown column, and what the stored key and the shown text must be
// afterwards.
struct MatchCase {
    int replaceF;
    bool editorOpen;
    const char *typed;
    const char *stored;
    const char *shown;
    bool refused;
};

} // namespace

TEST_F(FieldRules, MatchColumnsLookTheTypedKeyUp)
{
    // With ReplaceF 0 the column shows just the name, with 1 the key followed by the name, as in
    // D2人事. An unknown key is refused and both columns go back to D1 and 财务. With the editor
    // closed there is no lookup: the typed text stays and the stored key is untouched.
    const MatchCase cases[] = {
        {0, true, "O'K", "O'K", "后勤", false}, {1, true, "D2", "D2", "D2人事", false},
        {0, true, "ZZ", "D1", "财务", true},    {0, false, "D2", "D1", "D2", false},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " ReplaceF " + std::to_string(c.replaceF));
        input(QStringLiteral("部门"), {{QStringLiteral("ReplaceF"), c.replaceF}});
        enter(QStringLiteral("张三"), QStringLiteral("名称"));
        // Set after enter(), which shows the table again and moves the current cell. An open
        // editor is what marks the change as typed by the user.
        window().Main_DBGrid->SetEditorMode(c.editorOpen);
        const qsizetype before = boxes().size();
        // The user types a key into the column that shows the name. The rule has to store that key
        // in 部门 and put the matching name in its place here.
        value(QStringLiteral("名称")).setAsString(QString::fromUtf8(c.typed));
        EXPECT_EQ(value(QStringLiteral("部门")).asString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(value(QStringLiteral("名称")).asString(), QString::fromUtf8(c.shown));
        ASSERT_EQ(boxes().size(), before + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(boxes().last().text, QStringLiteral("没有相应的匹配数据，请检查！"));
        }
    }
}

TEST_F(FieldRules, CanEditFieldFollowsTheFieldRights)
{
    const int name = field(QStringLiteral("姓名"));
    // Positions count from 1, and the rights string has one character for each position. For
    // position 3 the cases below build "001", "000" and "11".
    const int position = scene.fieldPosition(name);
    struct {
        qint16 userType;
        bool systemRight;
        QString rights;
        bool editable;
    } const cases[] = {
        {0, true, QString(), true},
        {1, true, QString(position - 1, u'0') + u'1', true},
        {1, true, QString(position, u'0'), false},
        {1, true, QString(position - 1, u'1'), false},
        {0, false, QString(position, u'0'), false},
    };
    // The values are set on the window directly and the table is not shown again, so CanEditField
    // has to read them at the time of the call.
    for (const auto &c : cases) {
        window().UserType = c.userType;
        window().HasSystemRight = c.systemRight;
        window().OperatField = c.rights;
        EXPECT_EQ(window().CanEditField(name), c.editable) << c.userType << c.systemRight;
    }
}
