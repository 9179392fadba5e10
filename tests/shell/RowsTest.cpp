// The row commands, the real-time calculation and the save of the shown
// data table, driven through the real main window on a system made by the
// program's own routines. Edits are made on the grid's data set with the
// grid marked as changed, as the grid's editor leaves them.
#include "tests/shell/MainWindowFixture.h"

#include "TnGrid/DBGridPro.h"
#include "formula/ExpressionListState.h"
#include "platform/db/Error.h"
#include "platform/db/MemoryDataSet.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "tests/support/SystemFixture.h"

#include <QTreeWidget>
#include <QAction>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString staff = QStringLiteral("职工");

class Rows : public ::testing::Test {
protected:
    // The table is created while the members are initialised, so it exists before the window does.
    // The initialisation follows the declaration order system, table, main, and each later member
    // uses system.
    Rows()
        : system(QStringLiteral("工资"), MainWindowFixture::deliveredManagerDatabase()),
          table(system.createTable(staff, {{QStringLiteral("编号"), 0, 5},
                                           {QStringLiteral("姓名"), 0, 8},
                                           {QStringLiteral("在职"), 6},
                                           {QStringLiteral("数量"), 5},
                                           {QStringLiteral("单价"), 8, 8, 2},
                                           {QStringLiteral("金额"), 8, 8, 2}})),
          main(system.programFolder())
    {
    }

    TForm_Tablinum &window() { return main.window(); }
    TADOXQuery &grid() { return *window().GridQuery; }
    int field(const QString &name) const
    {
        // Field numbers are looked up by name in the metadata instead of being written into the
        // tests, as formulas and input rules refer to fields by number.
        return TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table, name);
    }

    // A match column on the table: its query then writes rows itself.
    void addMatchColumn()
    {
        const int departments =
            system.createTable(QStringLiteral("部门"), {{QStringLiteral("代号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        const int code = TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, departments,
                                              QStringLiteral("代号"));
        const int title = TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, departments,
                                               QStringLiteral("名称"));
        // Ties 编号 of the table to 代号 of 部门 and shows 名称 from there. The table keeps this column
        // from now on, so tests that need both ways of saving have to run the one without a match
        // column first.
        system.addMatch(table, field(QStringLiteral("编号")), departments, title, code);
        // The browse statement joins every row with the match table's rows.
        system.appendRow(QStringLiteral("部门"), {{QStringLiteral("代号"), QStringLiteral("01")}});
    }

    // The system opened and the table selected in the tree, as the user does.
    void show()
    {
        // The system is opened by a direct call, not through the command, and the log then holds
        // no 打开系统 row; AppendAndInsertGiveRegisteredKeysDefaultsAndNumbers relies on that when it
        // compares the whole log.
        ASSERT_TRUE(window().OpenSystem(QStringLiteral("./") + system.systemName(), system.systemName()));
        const QList<QTreeWidgetItem *> nodes =
            window().Directory_TreeView->findItems(staff, Qt::MatchExactly | Qt::MatchRecursive);
        // More than one match would leave it open which node gets selected. A fatal failure here
        // ends show() alone, and the calling test goes on.
        ASSERT_EQ(nodes.size(), 1);
        window().Directory_TreeView->setCurrentItem(nodes.front());
        ASSERT_EQ(window().Main_DBGrid->DataSet(), window().GridQuery.get());
        ASSERT_TRUE(grid().isActive());
    }

    // The grid column that shows the field.
    int column(const QString &fieldName) const
    {
        // The position is searched for and not assumed, since the grid's columns need not follow
        // the order of the table's fields. A field without a column gives -1, which is no valid
        // index.
        const TDBGridTnColumns &columns = main.window().Main_DBGrid->Columns();
        for (int index = 0; index < columns.Count(); ++index)
            if (columns[index].FieldName() == fieldName)
                return index;
        return -1;
    }

    // What the grid's editor leaves behind when the user types into a cell.
    void type(const QString &fieldName, const QString &text)
    {
        grid().fieldByName(fieldName).setAsString(text);
        window().Main_DBGrid->SetModified(true);
    }

    // Writes the parameter straight to the database. With it on, saving asks nothing; with it off,
    // a question comes up and the test has to provide the answer beforehand.
    void setAutoSave(bool on) const
    {
        db::Connection(Unit_Initialize::SysConnStr)
            .execute(QStringLiteral("update SystemPara set AutoSaveTable = ?"), {on});
    }

    // The stored rows' values of a column, in file order.
    QStringList stored(const QString &column, const QString &tableName = staff) const
    {
        // Reads through the fixture's own connection, so it sees what reached the file and not
        // what the grid holds. A null value comes out as an empty string.
        QStringList values;
        const db::ResultSet rows =
            system.dbfConnection().query(QStringLiteral("select `%1` from `%2`").arg(column, tableName));
        for (const auto &row : rows.rows)
            values << row.at(0).toString();
        return values;
    }

    QStringList logModules() const
    {
        QStringList modules;
        const db::ResultSet rows = db::Connection(Unit_Initialize::SysConnStr)
                                       .query(QStringLiteral("select OperatModule from SysLog order by InputTime"));
        for (const auto &row : rows.rows)
            modules << row.at(0).toString();
        return modules;
    }

    SystemFixture system;
    int table;
    MainWindowFixture main;
};

// The row of 00041 is the base of both numbers: appending counts up to 00042, and inserting before
// it counts down to 00040. Yes/no fields start as false, whereas other fields without a default
// stay null.
TEST_F(Rows, AppendAndInsertGiveRegisteredKeysDefaultsAndNumbers)
{
    system.connection().execute(QStringLiteral("update TableInput set IsAutoNo = True, AutoInc = 1, "
                                               "InsertZero = True where TableNumber = ? and FieldNumber = ?"),
                                {table, field(QStringLiteral("编号"))});
    const qint32 first = system.appendRow(staff, {{QStringLiteral("编号"), QStringLiteral("00041")}});
    show();

    window().Row_Append->trigger();
    const qint32 appended = static_cast<qint32>(grid().fieldByName(QStringLiteral("RowID")).asInteger());
    EXPECT_NE(appended, first);
    EXPECT_TRUE(RowKeys::SystemRowIDRegistry()->contains(appended, table));
    EXPECT_EQ(grid().fieldByName(QStringLiteral("编号")).asString(), QStringLiteral("00042"));
    EXPECT_FALSE(grid().fieldByName(QStringLiteral("在职")).isNull());
    EXPECT_FALSE(grid().fieldByName(QStringLiteral("在职")).asBoolean());
    EXPECT_TRUE(grid().fieldByName(QStringLiteral("数量")).isNull());
    EXPECT_EQ(grid().recordCount(), 2);

    // The insertion goes before the current row, so the cursor is put on 00041 first; the new row
    // then becomes record 1.
    grid().first();
    window().Row_Insert->trigger();
    EXPECT_EQ(grid().recNo(), 1);
    EXPECT_EQ(grid().fieldByName(QStringLiteral("编号")).asString(), QStringLiteral("00040"));
    EXPECT_TRUE(window().Main_DBGrid->Modified());
    EXPECT_EQ(Unit_Initialize::OperationMode, 5);
    EXPECT_EQ(logModules(), (QStringList{QStringLiteral("添加行"), QStringLiteral("插入行")}));

    setAutoSave(true);
    ASSERT_TRUE(window().SaveTableClick());
    // The file order differs from what the grid shows: the inserted row stands first in the grid
    // but is stored behind the others.
    EXPECT_EQ(stored(QStringLiteral("编号")),
              (QStringList{QStringLiteral("00041"), QStringLiteral("00042"), QStringLiteral("00040")}));
}

// One numbering rule with its input. With twoPart, the first prefixLength characters are kept and
// the rest is the number: ABCD0009 with length 4 splits into ABCD and 0009. previous is the number
// of the neighbouring row, and held is what the field contains before the numbering.
struct NumberCase {
    const char *name;
    bool twoPart;
    int prefixLength;
    bool insertZero;
    int width;
    db::FieldKind kind;
    const char *previous;
    TForm_Tablinum::NumberingMode mode;
    const char *held;
    const char *expected; // nullptr: the numbering raises an error
};

TEST_F(Rows, AutomaticNumbersFollowTheirRule)
{
    using Mode = TForm_Tablinum::NumberingMode;
    const db::FieldKind text = db::FieldKind::FixedChar;
    // Counting down on insertion is expected from the padded single number alone: 00041 becomes
    // 00040, while a plain 41 becomes 42 in both modes. Padding fills the field's width, so a
    // width of 8 less a prefix of 4 leaves four digits and 9 + 1 gives ABCD0010; unpadded it is
    // ABCD10. A value already present is kept unless it is zero.
    const NumberCase cases[] = {
        {"padded append", false, 0, true, 5, text, "00041", Mode::Append, "", "00042"},
        {"padded insert", false, 0, true, 5, text, "00041", Mode::Insert, "", "00040"},
        {"plain append", false, 0, false, 5, text, "41", Mode::Append, "", "42"},
        {"plain insert", false, 0, false, 5, text, "41", Mode::Insert, "", "42"},
        {"plain whole number", false, 0, false, 5, db::FieldKind::Integer, "41", Mode::Append, "", "42"},
        {"two parts padded", true, 4, true, 8, text, "ABCD0009", Mode::Append, "", "ABCD0010"},
        {"two parts plain", true, 4, false, 8, text, "ABCD0009", Mode::Insert, "", "ABCD10"},
        {"first row padded", false, 0, true, 5, text, "", Mode::Append, "", "00001"},
        {"first row plain", false, 0, false, 5, text, "", Mode::Append, "", "1"},
        {"a default is kept", false, 0, true, 5, text, "00041", Mode::Append, "7", "7"},
        {"a zero is numbered", false, 0, true, 5, text, "00041", Mode::Append, "0", "00042"},
        {"two parts without a number", true, 4, true, 8, text, "", Mode::Append, "", nullptr},
    };
    system.makeCurrent(table);
    int index = 0;
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("号%1").arg(++index);
        // Each case gets a field of its own (号1, 号2 and so on), because the rule is stored per
        // field and the rules of earlier cases stay in TableInput.
        const int number = system.addField(table, name, 0, c.width);
        system.insert(QStringLiteral("TableInput"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                       QStringLiteral("IsAutoNo"), QStringLiteral("AutoInc"), QStringLiteral("InsertZero"),
                       QStringLiteral("IsTwoPartNo"), QStringLiteral("BeforeAutoNo")},
                      {SystemFixture::systemNumber, table, number, true, 1, c.insertZero, c.twoPart, c.prefixLength});
        // A single row in memory is enough, since ApplyAutoNumbers takes the data set, the
        // previous values and the field numbers as arguments and needs no grid.
        db::MemoryDataSet row({{name, c.kind, c.width}});
        row.createDataSet();
        row.append();
        row.fieldByName(name).setAsString(QString::fromUtf8(c.held));
        const auto numberRow = [&] {
            window().ApplyAutoNumbers(row, table, c.mode, {QString::fromUtf8(c.previous)}, {number});
        };
        // Two-part numbering has no prefix to start from when the previous value is empty, so an
        // error is expected in place of a number.
        if (!c.expected) {
            EXPECT_THROW(numberRow(), db::Error);
            continue;
        }
        numberRow();
        EXPECT_EQ(row.fieldByName(name).asString(), QString::fromUtf8(c.expected));
    }
}

struct DeletionCase {
    const char *name;
    bool sqlPost;
    ui::Button answer;
    // Also tells whether the deleted row itself and its registered key are still there afterwards,
    // since the three have to go or stay together.
    bool fieldRowsKept;
};

TEST_F(Rows, DeletedRowsReleaseTheirFieldTableRowsOnlyWithTheirStoredDeletion)
{
    // The batch cases come first because the match column added for the last one cannot be taken
    // back. In that last case the row is already gone from the file when the save is reached, so
    // the scripted No must not keep the field table rows.
    const DeletionCase cases[] = {
        {"batch, answered No", false, ui::Button::No, true},
        {"batch, answered Yes", false, ui::Button::Yes, false},
        {"written by the query at once", true, ui::Button::No, false},
    };
    system.createMemoTable(table, field(QStringLiteral("姓名")), QStringLiteral("履历"),
                                                 {{QStringLiteral("单位"), 0, 20}});
    for (const DeletionCase &c : cases) {
        SCOPED_TRACE(c.name);
        system.dbfConnection().execute(QStringLiteral("delete from `职工`"));
        const qint32 key = system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
        system.appendRow(QStringLiteral("履历"), {{QStringLiteral("FieldRowID"), key},
                                                  {QStringLiteral("MRowID"), 1},
                                                  {QStringLiteral("单位"), QStringLiteral("一厂")}});
        if (c.sqlPost)
            addMatchColumn();
        show();
        // Makes sure that the case runs the way of writing it is meant for; otherwise it could
        // pass while testing the other one.
        ASSERT_EQ(grid().SqlPost(), c.sqlPost);
        main.messages().answer(c.answer);

        window().Row_Delete->trigger();
        // The row has left the grid whatever the answer to the save is going to be. The checks
        // after the save then tell whether the file followed.
        EXPECT_TRUE(grid().isEmpty());
        window().SaveTableClick();

        EXPECT_EQ(stored(QStringLiteral("单位"), QStringLiteral("履历")).size(), c.fieldRowsKept ? 1 : 0);
        EXPECT_EQ(RowKeys::SystemRowIDRegistry()->contains(key, table), c.fieldRowsKept);
        EXPECT_EQ(stored(QStringLiteral("RowID")).size(), c.fieldRowsKept ? 1 : 0);
        // After the answer No, the field table row and the pending deletion are both left over.
        // They are cleared so that the next round neither counts the old row nor releases the old
        // key.
        system.dbfConnection().execute(QStringLiteral("delete from `履历`"));
        window().pendingRowDeletions.clear();
    }
}

// After the deletion the grid is empty, and the save must not take an empty data set for nothing
// to do.
TEST_F(Rows, DeletingTheLastRowIsSavedToo)
{
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    show();
    setAutoSave(true);
    window().Row_Delete->trigger();
    ASSERT_TRUE(window().SaveTableClick());
    EXPECT_TRUE(stored(QStringLiteral("RowID")).isEmpty());
}

// Both ways of writing have to behave alike on failure: a box appears, the grid stays marked as
// changed, and the file keeps 甲. The variant with the match column comes second because the column
// stays.
TEST_F(Rows, AFailedSaveKeepsTheChangesAndSaysSo)
{
    for (const bool sqlPost : {false, true}) {
        SCOPED_TRACE(sqlPost ? "written by the query" : "written by the store");
        system.dbfConnection().execute(QStringLiteral("delete from `职工`"));
        system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
        if (sqlPost)
            addMatchColumn();
        show();
        ASSERT_EQ(grid().SqlPost(), sqlPost);
        setAutoSave(true);
        type(QStringLiteral("姓名"), QStringLiteral("乙"));

        const QString file = system.folder() + QStringLiteral("/职工.dbf");
        // With the file moved away the write has to fail. It is moved back before the checks,
        // since stored() and the second save both need it.
        ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
        const qsizetype boxes = main.messages().messages().size();
        window().SaveTable->trigger();
        ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));

        EXPECT_GT(main.messages().messages().size(), boxes);
        EXPECT_TRUE(window().Main_DBGrid->Modified());
        EXPECT_EQ(stored(QStringLiteral("姓名")), QStringList{QStringLiteral("甲")});
        // Nothing is typed again before this save, so 乙 in the file shows that the failed attempt
        // kept the edit.
        ASSERT_TRUE(window().SaveTableClick());
        EXPECT_EQ(stored(QStringLiteral("姓名")), QStringList{QStringLiteral("乙")});
    }
}

struct CalcCase {
    const char *name;
    const char *condition; // in number form: %1 the table, %2 the quantity field
    const char *expected;
};

// A unit price of 2.5 and a typed quantity of 5 give 12.5. The condition compares the quantity, so
// 5 > 1 lets the formula run and 5 > 100 leaves the amount empty.
TEST_F(Rows, LeavingAChangedCellCalculatesTheRowWithTheTablesFormulas)
{
    const CalcCase cases[] = {
        {"no condition", "", "12.5"},
        {"a condition that holds", "%1.%2>1", "12.5"},
        {"a condition that fails", "%1.%2>100", ""},
    };
    system.appendRow(staff, {{QStringLiteral("单价"), 2.5}});
    for (const CalcCase &c : cases) {
        SCOPED_TRACE(c.name);
        system.connection().execute(QStringLiteral("delete from TablesExpressionManager"));
        // The first arg replaces both occurrences of %1 with the table number, the next two put in
        // the field numbers. For table 1 with fields 4 and 5 the text would read 1.4*1.5, which
        // refers to fields and is not decimal numbers.
        system.addFormula(table, field(QStringLiteral("金额")), 0,
                          QStringLiteral("%1.%2*%1.%3").arg(table).arg(field(QStringLiteral("数量"))).arg(
                              field(QStringLiteral("单价"))));
        const QString condition = QString::fromUtf8(c.condition);
        // An empty condition is passed on as it is, because QString::arg warns when the text has
        // no marker to replace.
        system.connection().execute(
            QStringLiteral("update TablesExpressionManager set Expression_Condition = ?"),
            {condition.isEmpty() ? condition : condition.arg(table).arg(field(QStringLiteral("数量")))});
        show();
        // A loader has begun and not handed its list over yet.
        ExpressionListState::instance().beginLoad(SystemFixture::systemNumber, table);
        // Without a footer row there would be no footer value to check. The quantity column is
        // selected before typing because Main_DBGridColExit takes no argument and goes by the
        // grid's own state.
        window().Main_DBGrid->SetFooterRowCount(1);
        window().Main_DBGrid->SetSelectedIndex(column(QStringLiteral("数量")));

        type(QStringLiteral("数量"), QStringLiteral("5"));
        window().Main_DBGridColExit();
        EXPECT_EQ(grid().fieldByName(QStringLiteral("金额")).asString(), QString::fromUtf8(c.expected));
        EXPECT_EQ(window().Main_DBGrid->Columns()[column(QStringLiteral("数量"))].Footer().Value(), QStringLiteral("5"));
        // The edit is dropped and the mark removed, so that the next round opens the system again
        // without unsaved changes.
        grid().cancel();
        window().Main_DBGrid->SetModified(false);
    }
}

TEST_F(Rows, WithTheSwitchOffNothingIsCalculatedAndTheTypedValuesAreSaved)
{
    system.appendRow(staff, {{QStringLiteral("单价"), 2.5}});
    system.addFormula(table, field(QStringLiteral("金额")), 0,
                      QStringLiteral("%1.%2*%1.%3").arg(table).arg(field(QStringLiteral("数量"))).arg(
                          field(QStringLiteral("单价"))));
    show();
    // Both switches are on at the start, so one trigger turns each off; the checks that follow
    // guard against a changed default.
    window().Current_Calc->trigger();
    EXPECT_FALSE(window().Current_Calc->isChecked());
    window().CurrentMemoTable_Calc->trigger();
    EXPECT_FALSE(window().CurrentMemoTable_Calc->isChecked());

    type(QStringLiteral("数量"), QStringLiteral("5"));
    // Leaving the cell and leaving the row are both tried, as either could start a calculation.
    window().Main_DBGridColExit();
    window().Main_DBGridRowChange();
    EXPECT_TRUE(grid().fieldByName(QStringLiteral("金额")).isNull());
    setAutoSave(true);
    ASSERT_TRUE(window().SaveTableClick());
    EXPECT_EQ(stored(QStringLiteral("数量")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(stored(QStringLiteral("金额")), QStringList{QString()});
}

struct TextCase {
    const char *field;
    const char *text;
    const char *expected; // the field's text afterwards; "null" for null
    bool refused;         // the box about a result too wide
};

TEST_F(Rows, SetFieldFromTextWritesByTheFieldsType)
{
    const TextCase cases[] = {
        {"姓名", "abc", "abc", false},
        {"简历", "一行", "一行", false},
        {"数量", "42", "42", false},
        {"数量", "4.5", "null", false},
        {"在职", "True", "True", false},
        {"在职", "0", "False", false},
        {"在职", "abc", "False", false},
        {"单价", "12345.6", "12345.6", false},
        {"单价", "123456.78", "null", true},
        {"单价", "abc", "null", false},
        {"生日", "2024-01-05", "2024-01-05", false},
        {"生日", "2024-01-05 10:30:00", "null", false},
        {"时刻", "2024-01-05 10:30:00", "2024-01-05 10:30:00", false},
        {"时刻", "明天", "null", false},
    };
    system.makeCurrent(table);
    db::MemoryDataSet row({{QStringLiteral("姓名"), db::FieldKind::String, 8},
                           {QStringLiteral("简历"), db::FieldKind::Memo},
                           {QStringLiteral("数量"), db::FieldKind::Integer},
                           {QStringLiteral("在职"), db::FieldKind::Boolean},
                           {QStringLiteral("单价"), db::FieldKind::BCD, 0, 8, 2},
                           {QStringLiteral("生日"), db::FieldKind::Date},
                           {QStringLiteral("时刻"), db::FieldKind::DateTime}});
    row.createDataSet();
    row.append();
    // Posted so that the row is at rest: SetFieldFromText has to start the edit itself, which the
    // state check in the loop confirms.
    row.post();
    for (const TextCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
        const qsizetype boxes = main.messages().messages().size();
        window().SetFieldFromText(row, staff, QString::fromUtf8(c.text), QString::fromUtf8(c.field));
        EXPECT_EQ(row.state(), db::DataSetState::Edit);
        const db::Field &target = row.fieldByName(QString::fromUtf8(c.field));
        EXPECT_EQ(target.isNull() ? QStringLiteral("null") : target.asString(), QString::fromUtf8(c.expected));
        ASSERT_EQ(main.messages().messages().size() - boxes, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(main.messages().messages().back().text,
                      QStringLiteral("“单价”字段放不下计算结果123456.78，将用空值代替或者取消“启用数据表实时计算”功能！"));
        }
        // Takes the row back to its nulls, so that a null expected by the next case cannot be
        // confused with a value left by this one.
        row.cancel();
    }
}

struct CloseCase {
    const char *name;
    bool autoSave;
    ui::Button answer;
    bool asked;
    bool written;
};

TEST_F(Rows, ClosingWithUnsavedChangesSavesOrAsks)
{
    // None means that no question is expected, and so no answer is scripted. The window closes in
    // all three cases, after the answer No as well; what differs is whether the file gets 乙.
    const CloseCase cases[] = {
        {"saved without asking", true, ui::Button::None, false, true},
        {"answered Yes", false, ui::Button::Yes, true, true},
        {"answered No", false, ui::Button::No, true, false},
    };
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier round may have stored 乙, so the name is put back before the system is opened
        // again. The window is also shown again because the round before closed it.
        system.dbfConnection().execute(QStringLiteral("update `职工` set `姓名` = '甲'"));
        show();
        window().show();
        setAutoSave(c.autoSave);
        if (c.answer != ui::Button::None)
            main.messages().answer(c.answer);
        type(QStringLiteral("姓名"), QStringLiteral("乙"));
        const qsizetype boxes = main.messages().messages().size();

        EXPECT_TRUE(window().close());
        EXPECT_EQ(main.messages().messages().size() - boxes, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(main.messages().messages().back().text, QStringLiteral("是否保存“工资”的数据？"));
        }
        EXPECT_EQ(stored(QStringLiteral("姓名")).value(0), c.written ? QStringLiteral("乙") : QStringLiteral("甲"));
    }
}

// QWidget::close returns false when the window turns the closing down, which is what a failed save
// has to cause so that the typed value is not lost. Once the file is back, the same close saves 乙
// without any new typing.
TEST_F(Rows, AWindowWhoseSaveFailsStaysOpen)
{
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    addMatchColumn();
    show();
    window().show();
    setAutoSave(true);
    type(QStringLiteral("姓名"), QStringLiteral("乙"));
    const QString file = system.folder() + QStringLiteral("/职工.dbf");
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    EXPECT_FALSE(window().close());
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(window().close());
    EXPECT_EQ(stored(QStringLiteral("姓名")), QStringList{QStringLiteral("乙")});
}

// The count alone would not reveal an insertion that was begun and not yet posted, so the data set
// must also still be in Browse.
TEST_F(Rows, TheGridsOwnInsertAndDeleteKeysDoNothing)
{
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    show();
    QTest::keyClick(window().Main_DBGrid, Qt::Key_Insert);
    QTest::keyClick(window().Main_DBGrid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid().recordCount(), 1);
    EXPECT_EQ(grid().state(), db::DataSetState::Browse);
}

TEST_F(Rows, ShowAllRowsClearsTheFilter)
{
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("甲")}});
    system.appendRow(staff, {{QStringLiteral("姓名"), QStringLiteral("乙")}});
    show();
    grid().setFilter(QStringLiteral("姓名='甲'"));
    grid().setFiltered(true);
    // Confirms that the filter really hides a row; without that, the count of 2 at the end would
    // prove nothing.
    ASSERT_EQ(grid().recordCount(), 1);
    window().Show_AllRow->trigger();
    EXPECT_EQ(grid().recordCount(), 2);
}

} // namespace
