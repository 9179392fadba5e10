// The field-table editor through 编辑字段表 on the real main window: what
// opens it and what refuses, the rows and columns it shows, new, deleted,
// copied and pasted rows, the entry rules of its sub-fields, its sort,
// frozen columns and clicks, and how it saves, discards and closes.
#include "tests/shell/fieldtables/EditFieldTableScene.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_CalcMemoTable.h"
#include "tests/support/CaseNames.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <set>

namespace {

// The case tables hold their Chinese texts as plain char literals, so each one passes through here
// before it meets a QString from the window or the file.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Order matters in the tests built on this fixture: sub-field inputs, matches and formulas are set
// up first, then open() shows the main window, and only then are field-table rows stored, because
// storeRow() needs the owner keys that open() reads. The editor itself lives only inside
// scene.edit(), so whatever is checked afterwards has to be copied out of the moves.
class EditFieldTable : public ::testing::Test {
protected:
    QList<ui::Message> boxes() { return scene.messages().messages(); }
    // Reads the keys of both rows of 订单 from the grid. Tests store most rows under the first and
    // use the second as the other owner, whose rows the editor must not mix in.
    void open()
    {
        scene.open();
        first = scene.ownerKey(0);
        second = scene.ownerKey(1);
    }
    // The field reads and writes the data set's current row, so a test moves the cursor first when
    // it wants another row's value.
    static db::Field &field(TForm_EditFieldTable &editor, const char *name)
    {
        return editor.FieldTable_ADOXQuery->fieldByName(text(name));
    }

    EditFieldTableScene scene;
    // Both stay 0 until open() has run; a row stored before that would belong to no order.
    qint32 first = 0, second = 0;
};

// --- what opens the editor

struct RefusalCase {
    const char *name;
    // The field of 订单 that is current in the main grid when the command runs.
    const char *column;
    // State of 订单 when the editor is asked for: its two rows as they are, no rows at all, or a
    // current row whose RowID has been emptied.
    enum { Rows, NoRows, KeylessRow } table;
    const char *message;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

// Stands apart from the EditFieldTable fixture because that one's open() reads the keys of two
// rows, which the case with an emptied table does not have.
class EditFieldTableRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EditFieldTableRefusal, SaysWhyAndOpensNothing)
{
    const RefusalCase &c = GetParam();
    EditFieldTableScene scene;
    // Deleted before the window opens, so the grid loads an empty table instead of holding rows
    // that are gone from the file.
    if (c.table == RefusalCase::NoRows)
        scene.system.dbfConnection().execute(QStringLiteral("delete from `订单`"));
    scene.open(text(c.column));
    // The key is cleared in the open grid's data set, not in the file; the command has to judge
    // the row as the grid holds it.
    if (c.table == RefusalCase::KeylessRow) {
        scene.window().GridQuery->edit();
        scene.window().GridQuery->fieldByName(QStringLiteral("RowID")).clear();
    }
    // The moves run only once the editor has been activated, so reaching this lambda at all is the
    // failure.
    scene.edit(0, [](TForm_EditFieldTable &) { ADD_FAILURE() << "the editor opened"; });
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].text, text(c.message));
    EXPECT_EQ(scene.messages().messages()[0].icon, ui::Icon::Warning);
    // The scene notes a dialog's name before it activates it, so this also catches an editor that
    // was shown but broke off while opening, in which case the moves above would never have run.
    EXPECT_FALSE(scene.dialogs.contains(QStringLiteral("Form_EditFieldTable")));
}

// The last two cases use 明细, which does have a field table, so that only the state of the rows can
// cause the refusal. The first two tell a field of the wrong type from a text field that merely
// lacks a field table.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditFieldTableRefusal,
    testing::Values(RefusalCase{"a number field", "件数", RefusalCase::Rows, "此字段为非字段表，请检查！"},
                    RefusalCase{"a text field without a field table", "客户", RefusalCase::Rows,
                                "此字段没有相应的字段表文件，请检查！"},
                    RefusalCase{"an empty table", "明细", RefusalCase::NoRows, "当前表没有记录，请检查！"},
                    RefusalCase{"a row without its key", "明细", RefusalCase::KeylessRow,
                                "当前行没有行号，无法编辑字段表，请检查！"}),
    casenames::CaseName{});

// --- opening

TEST_F(EditFieldTable, ShowsTheOwnerRowsInTheStoredOrderWithTheMatchColumnAfterItsKey)
{
    // The match puts a 品名 column behind 品码 and hides 品码 itself, while DenyShow hides 规格 without
    // putting anything in its place; the column list below shows both effects.
    scene.matchCodeToGoods();
    scene.setInput(EditFieldTableScene::Kind, {{QStringLiteral("DenyShow"), true}});
    // A sort row of a sub-field that is gone adds nothing to the order.
    for (const int subField : {9999, scene.subFields[EditFieldTableScene::Count]})
        scene.system.insert(QStringLiteral("MemoTableSort"),
                            {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                             QStringLiteral("MemoTableFieldNumber"), QStringLiteral("SortType")},
                            {SystemFixture::systemNumber, scene.ordersTable, scene.ownerField(), subField,
                             QStringLiteral("desc")});
    open();
    // The second owner's row is stored between the first owner's two, so a wrong filter would show
    // up as a third row with 0009.
    scene.storeRow(first, 11, {{QStringLiteral("序号"), QStringLiteral("0001")}, {QStringLiteral("品码"), QStringLiteral("A01")},
                               {QStringLiteral("数量"), 1}});
    scene.storeRow(second, 12, {{QStringLiteral("序号"), QStringLiteral("0009")}, {QStringLiteral("数量"), 5}});
    scene.storeRow(first, 13, {{QStringLiteral("序号"), QStringLiteral("0002")}, {QStringLiteral("品码"), QStringLiteral("A02")},
                               {QStringLiteral("数量"), 2}});
    QStringList columns;
    QStringList shown;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        shown = EditFieldTableScene::shownRows(editor);
        const TDBGridTnColumns &grid = editor.FieldTable_DBGrid->Columns();
        for (int i = 0; i < grid.Count(); ++i)
            columns << grid[i].FieldName() + (grid[i].Visible() ? QString() : QStringLiteral("(hidden)"));
        // No move has touched the cursor, so this is the top row after sorting: 0002 with code
        // A02, whose goods name is 螺母.
        EXPECT_EQ(field(editor, "品名").asString(), QStringLiteral("螺母"));
        EXPECT_FALSE(editor.IsReadOnly());
        // While the editor is open the shared CurRowID holds the key of the owner row, not the key
        // of a field-table row.
        EXPECT_EQ(Unit_Initialize::CurRowID, first);
    });
    // File order would give 0001 first. Sorting 数量 downwards puts 2 before 1, which proves that
    // the stored sort was applied.
    EXPECT_EQ(shown, (QStringList{text("0002|A02||2"), text("0001|A01||1")}));
    EXPECT_EQ(columns, (QStringList{text("序号"), text("品码(hidden)"), text("品名"), text("规格(hidden)"),
                                    text("数量"), text("单价"), text("金额"), text("FieldRowID(hidden)"),
                                    text("MRowID(hidden)")}));
    // The sort row for sub-field 9999 is passed over without a message.
    EXPECT_TRUE(boxes().isEmpty());
    // The registry exists only while the editor is open; closing must leave the shared pointer
    // null again.
    EXPECT_EQ(Unit_Initialize::FieldRowRegistry, nullptr);
}

// --- new rows

TEST_F(EditFieldTable, NewRowsGetFreshKeysTheOwnerAndTheirNumbers)
{
    // With both switches on, the four-character 序号 is filled with padded numbers such as 0001.
    scene.setInput(EditFieldTableScene::Number, {{QStringLiteral("IsAutoNo"), true}, {QStringLiteral("InsertZero"), true}});
    open();
    // Another order's row, which the editor does not show. Its key 77 must still not be given out
    // again, while its number 0050 must not influence the numbering of the first order.
    scene.storeRow(second, 77, {{QStringLiteral("序号"), QStringLiteral("0050")}});
    QStringList shown;
    std::set<qint64> keys;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        editor.AddClick();
        editor.AddClick();
        // Two added rows hold 0001 and 0002. With the cursor back on 0001, the insert goes above
        // it and takes 0001 + 1, so the view reads 0002, 0001, 0002.
        editor.FieldTable_ADOXQuery->first();
        editor.InsertClick();
        shown = EditFieldTableScene::shownRows(editor);
        db::DataSet &rows = *editor.FieldTable_ADOXQuery;
        for (int row = 0; row < rows.recordCount(); ++row) {
            keys.insert(rows.valueAt(row, rows.fieldByName(QStringLiteral("MRowID")).index()).toLongLong());
            EXPECT_EQ(rows.valueAt(row, rows.fieldByName(QStringLiteral("FieldRowID")).index()).toLongLong(), first);
        }
        EXPECT_TRUE(editor.FieldTable_DBGrid->Modified());
    });
    // The inserted row counts on from the row it was put before.
    EXPECT_EQ(shown, (QStringList{text("0002|||"), text("0001|||"), text("0002|||")}));
    // A set drops duplicates, so three entries for three rows means that no key was given twice.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_FALSE(keys.contains(77));
    EXPECT_FALSE(keys.contains(0));
}

TEST_F(EditFieldTable, DeleteTakesTheRowOutOfTheRegistry)
{
    open();
    scene.storeRow(first, 21, {{QStringLiteral("序号"), QStringLiteral("0001")}});
    scene.storeRow(first, 22, {{QStringLiteral("序号"), QStringLiteral("0002")}});
    QStringList shown;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        editor.FieldTable_ADOXQuery->first();
        editor.DeleteClick();
        shown = EditFieldTableScene::shownRows(editor);
        // A failed ASSERT returns from the lambda only; the checks after scene.edit() would still
        // run.
        ASSERT_NE(Unit_Initialize::FieldRowRegistry, nullptr);
        // The registry held both stored rows, and its count has to follow the deletion at once,
        // before anything is saved.
        EXPECT_EQ(Unit_Initialize::FieldRowRegistry->dataSet()->recordCount(), 1);
        // Button2 discards: it closes without a question and sets OperationMode back to 0, which
        // the last line of the test relies on.
        editor.Button2Click();
    });
    EXPECT_EQ(shown, (QStringList{text("0002|||")}));
    // Discarded: the file keeps both rows.
    EXPECT_EQ(scene.storedRows(first).size(), 2);
    EXPECT_EQ(Unit_Initialize::OperationMode, 0);
}

// --- copy and paste

struct PasteCase {
    const char *name;
    int copiedRows;   // the first n rows are selected and copied
    int pasteFrom;    // 0-based row the paste starts on
    const char *after; // 序号 of the four rows after the paste
};

void PrintTo(const PasteCase &c, std::ostream *out) { *out << c.name; }

// Joins the scene fixture with a parameter, so the cases can use open() and the owner keys.
class EditFieldTablePaste : public EditFieldTable, public testing::WithParamInterface<PasteCase> {};

TEST_P(EditFieldTablePaste, OverwritesFromTheCurrentRowAndAddsNone)
{
    const PasteCase &c = GetParam();
    open();
    // Gives four rows with the keys 31 to 34 and the numbers 0001 to 0004, so 序号 alone tells
    // afterwards which row was copied where.
    for (int k = 1; k <= 4; ++k)
        scene.storeRow(first, 30 + k, {{QStringLiteral("序号"), QStringLiteral("000%1").arg(k)}, {QStringLiteral("数量"), k}});
    QStringList shown;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        db::DataSet &rows = *editor.FieldTable_ADOXQuery;
        rows.first();
        for (int k = 0; k < c.copiedRows; ++k) {
            // Selection works on the current row, so each pass marks a row and then steps to the
            // next one.
            editor.FieldTable_DBGrid->SelectedRecords().SetCurrentRowSelected(true);
            rows.next();
        }
        editor.CopyMenuClick();
        // The copied rows lie in a shared list outside the editor; its size shows that just the
        // selected rows were taken.
        EXPECT_EQ(Unit_Initialize::CopiedRows.size(), c.copiedRows);
        EXPECT_TRUE(editor.PasteMenu->isEnabled());
        // Record numbers count from 1, the case's row index from 0.
        rows.setRecNo(c.pasteFrom + 1);
        editor.PasteMenuClick();
        QStringList numbers;
        // Reads by row index, which leaves the cursor where the paste put it.
        for (int row = 0; row < rows.recordCount(); ++row)
            numbers << rows.textAt(row, rows.fieldByName(text("序号")).index());
        shown = numbers;
    });
    EXPECT_EQ(shown.join(u' '), text(c.after));
}

// With three copied rows and a start at index 2, only the third and fourth row can be overwritten,
// so 0001 and 0002 land there and the copied 0003 is dropped. Four numbers in each result show
// that pasting never lengthened the table here.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditFieldTablePaste,
    testing::Values(PasteCase{"three rows from the second", 3, 1, "0001 0001 0002 0003"},
                    PasteCase{"three rows from the third stop at the last", 3, 2, "0001 0002 0001 0002"},
                    PasteCase{"one row onto the last", 1, 3, "0001 0002 0003 0001"}),
    casenames::CaseName{});

// --- entry rules

TEST_F(EditFieldTable, PickListsOfferTheItemsThenTheOtherTablesValues)
{
    // The item text ends with a separator, which must not produce an empty fourth item. The goods
    // names follow the three fixed items, giving five entries in all.
    scene.setInput(EditFieldTableScene::Kind, {{QStringLiteral("IsEnum"), true},
                                               {QStringLiteral("IsENumString"), true},
                                               {QStringLiteral("EnumValue"), QStringLiteral("大|中|小|")},
                                               {QStringLiteral("IsEnumTable"), true},
                                               {QStringLiteral("EnumTableID"), scene.goodsTable},
                                               {QStringLiteral("EnumFieldID"), scene.fieldNumber(scene.goodsTable, text("品名"))}});
    scene.setInput(EditFieldTableScene::Code, {{QStringLiteral("IsEnum"), true},
                                               {QStringLiteral("IsEnumTable"), true},
                                               {QStringLiteral("EnumTableID"), scene.goodsTable},
                                               {QStringLiteral("EnumFieldID"), scene.fieldNumber(scene.goodsTable, text("品码"))}});
    // A source table that is gone offers nothing and cuts nothing short.
    scene.setInput(EditFieldTableScene::Number, {{QStringLiteral("IsEnum"), true},
                                                 {QStringLiteral("IsEnumTable"), true},
                                                 {QStringLiteral("EnumTableID"), 999},
                                                 {QStringLiteral("EnumFieldID"), 1}});
    open();
    std::map<QString, QStringList> lists;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        const TDBGridTnColumns &columns = editor.FieldTable_DBGrid->Columns();
        // Only columns that really have a list enter the map, so 序号, whose source table 999 does
        // not exist, must be missing from it altogether.
        for (int i = 0; i < columns.Count(); ++i)
            if (columns[i].HasPickList())
                lists[columns[i].FieldName()] = columns[i].GetPickList();
    });
    EXPECT_EQ(lists, (std::map<QString, QStringList>{
                         {text("规格"), {text("大"), text("中"), text("小"), text("螺丝"), text("螺母")}},
                         {text("品码"), {text("A01"), text("A02")}}}));
}

TEST_F(EditFieldTable, ARangeRefusesAndRestoresTheEnteredValue)
{
    scene.setInput(EditFieldTableScene::Count, {{QStringLiteral("IsRange"), true},
                                                {QStringLiteral("MinValue"), 10},
                                                {QStringLiteral("MaxValue"), 20}});
    open();
    scene.storeRow(first, 41, {{QStringLiteral("数量"), 12}});
    QStringList values;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        EditFieldTableScene::selectColumn(editor, text("数量"));
        // The column-enter handler is called directly here, after the column has been made current
        // and before any value is typed.
        editor.FieldTable_DBGridColEnter();
        db::Field &count = field(editor, "数量");
        // 25 lies outside 10 to 20, so the stored 12 comes back; 15 lies inside and stays. Reading
        // the field straight after setting it shows that the check happens on the assignment, not
        // on saving.
        for (const int typed : {25, 15}) {
            count.dataSet().edit();
            count.setAsInteger(typed);
            values << count.asString();
        }
    });
    EXPECT_EQ(values, (QStringList{QStringLiteral("12"), QStringLiteral("15")}));
    // One box for two entries: the accepted 15 must stay silent.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, text("您限定输入范围为10~20，请检查！"));
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Error);
}

TEST_F(EditFieldTable, ATypedCodeShowsItsGoodsNameAndAnUnknownOneIsRefused)
{
    scene.matchCodeToGoods();
    open();
    scene.storeRow(first, 91, {{QStringLiteral("品码"), QStringLiteral("A01")}});
    QStringList seen;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        // The clerk types a code into the column that shows the name. With the grid in editor
        // mode, the text set on 品名 is looked up as a 品码.
        EditFieldTableScene::selectColumn(editor, text("品名"));
        field(editor, "品名").dataSet().edit();
        editor.FieldTable_DBGrid->SetEditorMode(true);
        // ZZ matches no goods, so both fields keep A01 and 螺丝. A02 is found, so the code is stored
        // in the hidden 品码 and 品名 shows 螺母.
        for (const char *typed : {"ZZ", "A02"}) {
            field(editor, "品名").setAsString(text(typed));
            seen << field(editor, "品码").asString() + u'|' + field(editor, "品名").asString();
        }
    });
    EXPECT_EQ(seen, (QStringList{text("A01|螺丝"), text("A02|螺母")}));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0].text, text("没有相应的匹配数据，请检查！"));
}

struct FillCase {
    const char *name;
    // Chooses the source of the filled value: a lookup in the goods table, or the rows stored
    // under another order with the same 客户.
    bool fromOtherTable;
    const char *expected; // 规格 of the new row
};

void PrintTo(const FillCase &c, std::ostream *out) { *out << c.name; }

class EditFieldTableFill : public EditFieldTable, public testing::WithParamInterface<FillCase> {};

TEST_P(EditFieldTableFill, FillsTheNewRowFromTheOwnerRowsRelation)
{
    const FillCase &c = GetParam();
    const int customer = scene.fieldNumber(scene.ordersTable, text("客户"));
    if (c.fromOtherTable) {
        // 品名 of the goods whose 品码 is the order's 客户.
        scene.setInput(EditFieldTableScene::Kind,
                       {{QStringLiteral("IsFill"), true},
                        {QStringLiteral("IsFillOther"), true},
                        {QStringLiteral("OtherTableID"), scene.goodsTable},
                        {QStringLiteral("FillFieldID"), scene.fieldNumber(scene.goodsTable, text("品名"))},
                        {QStringLiteral("TRelationFieldID"), scene.fieldNumber(scene.goodsTable, text("品码"))},
                        {QStringLiteral("SRelationFieldID"), customer}});
    } else {
        // 规格 of the first stored row of another order of the same 客户.
        scene.setInput(EditFieldTableScene::Kind, {{QStringLiteral("IsFill"), true},
                                                   {QStringLiteral("IsFillOther"), false},
                                                   {QStringLiteral("RelationFieldID"), customer}});
    }
    // One value serves both cases: as a goods code A02 leads to 螺母, and as the same 客户 on both
    // orders it ties the first order to the second. It is written before open() so that the grid
    // loads it.
    scene.system.dbfConnection().execute(QStringLiteral("update `订单` set `客户` = 'A02'"));
    open();
    // Stored in both cases. When the fill comes from the goods table, this row must have no effect
    // on the result.
    scene.storeRow(second, 95, {{QStringLiteral("规格"), QStringLiteral("旧规格")}});
    QStringList shown;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        editor.AddClick();
        shown = EditFieldTableScene::shownRows(editor);
    });
    // The new row has only 规格 filled; 序号, 品码 and 数量 stay empty, hence the bare separators.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("||") + text(c.expected) + u'|'}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditFieldTableFill,
                         testing::Values(FillCase{"from the other table", true, "螺母"},
                                         FillCase{"from another owners rows", false, "旧规格"}),
                         casenames::CaseName{});

TEST_F(EditFieldTable, APickListOfAFieldTableTakesTheRowsOfTheFirstMatchingOwnerInTheirOrder)
{
    const int customer = scene.fieldNumber(scene.ordersTable, text("客户"));
    // The list draws on this same field table's 规格. The condition names 客户 on both sides, so it
    // selects orders whose customer equals the current order's.
    scene.setInput(EditFieldTableScene::Kind,
                   {{QStringLiteral("IsEnum"), true},
                    {QStringLiteral("IsEnumMemoTable"), true},
                    {QStringLiteral("ENumMemoTableNumber"), scene.memoTable},
                    {QStringLiteral("EnumMemoTableFieldNumber"), scene.subFields[EditFieldTableScene::Kind]},
                    {QStringLiteral("EnumMemoTableCondition"),
                     QStringLiteral("[%1.%2]=[%1.%2];").arg(scene.ordersTable).arg(customer)}});
    // Sorts by 序号 upwards, which is what puts 甲 with 0001 before 乙 with 0002 although 乙 comes
    // first in the file.
    scene.system.insert(QStringLiteral("MemoTableSort"),
                        {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                         QStringLiteral("MemoTableFieldNumber"), QStringLiteral("SortType")},
                        {SystemFixture::systemNumber, scene.ordersTable, scene.ownerField(),
                         scene.subFields[EditFieldTableScene::Number], QStringLiteral("ASC")});
    // The customer's quote is a value, bound, not a piece of the statement.
    scene.system.dbfConnection().execute(QStringLiteral("update `订单` set `客户` = ?"), {QStringLiteral("O'K")});
    open();
    scene.storeRow(first, 101, {{QStringLiteral("序号"), QStringLiteral("0002")}, {QStringLiteral("规格"), QStringLiteral("乙")}});
    scene.storeRow(second, 102, {{QStringLiteral("规格"), QStringLiteral("其他")}});
    scene.storeRow(first, 103, {{QStringLiteral("序号"), QStringLiteral("0001")}, {QStringLiteral("规格"), QStringLiteral("甲")}});
    QStringList items;
    // The editor is opened on the second order, yet both orders share the customer and the first
    // one matches first. Its rows alone fill the list, so the second order's own 其他 must not
    // appear.
    scene.edit(1, [&](TForm_EditFieldTable &editor) {
        EditFieldTableScene::selectColumn(editor, text("规格"));
        items = editor.FieldTable_DBGrid->Columns()[editor.FieldTable_DBGrid->SelectedIndex()].GetPickList();
    });
    EXPECT_EQ(items, (QStringList{text("甲"), text("乙")}));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(EditFieldTable, TheCalculationWritesTheOwnFieldTablesTargetsAndMarksTheMainGrid)
{
    using S = EditFieldTableScene;
    // Two kinds of target: 金额 inside the field table, and 客户 of the main row itself, which is
    // marked by the null sub-field and receives a constant text.
    scene.addFormula(1, S::Amount, scene.reference(S::Count) + u'*' + scene.reference(S::Price));
    scene.addFormula(2, scene.fieldNumber(scene.ordersTable, text("客户")), db::Value(), QStringLiteral("\"算过\""));
    open();
    scene.storeRow(first, 51, {{QStringLiteral("数量"), 3}, {QStringLiteral("单价"), 2.5}});
    QString amount;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        // The calculation depends on the grid's modified flag. With the flag off this call must
        // leave 金额 null; once it is set, changing the row gives 3 * 2.5 = 7.5.
        editor.CalcCurrentRow();
        EXPECT_TRUE(field(editor, "金额").isNull()) << "nothing is calculated before a change";
        editor.FieldTable_DBGrid->SetModified(true);
        editor.FieldTable_DBGridRowChange();
        amount = field(editor, "金额").asString();
    });
    EXPECT_EQ(amount, QStringLiteral("7.5"));
    // The second formula wrote to the order's row in the main window, so that grid must count as
    // modified too.
    EXPECT_EQ(scene.window().GridQuery->fieldByName(text("客户")).asString(), text("算过"));
    EXPECT_TRUE(scene.window().Main_DBGrid->Modified());
}

TEST_F(EditFieldTable, TheCalculationDialogComputesEveryShownRowAndIsLogged)
{
    using S = EditFieldTableScene;
    scene.addFormula(1, S::Amount, scene.reference(S::Count) + u'*' + scene.reference(S::Price));
    open();
    scene.storeRow(first, 61, {{QStringLiteral("数量"), 3}, {QStringLiteral("单价"), 2}});
    scene.storeRow(first, 62, {{QStringLiteral("数量"), 4}, {QStringLiteral("单价"), 5}});
    QStringList amounts;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        ASSERT_TRUE(editor.Current_CalcNew->isEnabled());
        // The scene's own script rejects dialogs it does not know, without pressing anything in
        // them, so the calculation dialog needs a script of its own that starts the run.
        ui::ModalScript calculate([](QDialog &dialog) {
            // A cast to a reference throws if some other dialog turns up, so the wrong dialog
            // cannot pass unnoticed.
            auto &calculation = dynamic_cast<TForm_CalcMemoTable &>(dialog);
            calculation.FormActivate();
            calculation.Button1Click();
            return int(QDialog::Rejected);
        });
        // The dialog is modal, so the calculation is finished when this returns. Its Rejected
        // answer does not undo the amounts already written.
        editor.Current_CalcNew->trigger();
        EXPECT_EQ(calculate.shown(), QStringList{QStringLiteral("Form_CalcMemoTable")});
        EXPECT_TRUE(editor.FieldTable_DBGrid->Modified());
        // field() reads the current row, so the cursor has to walk through the rows to collect
        // each amount.
        for (editor.FieldTable_ADOXQuery->first(); !editor.FieldTable_ADOXQuery->eof(); editor.FieldTable_ADOXQuery->next())
            amounts << field(editor, "金额").asString();
    });
    EXPECT_EQ(amounts, (QStringList{QStringLiteral("6"), QStringLiteral("20")}));
    // One log entry for the whole run, although two rows were calculated.
    EXPECT_EQ(scene.logged(QStringLiteral("字段表数据计算")), 1);
}

TEST_F(EditFieldTable, AnotherFieldTablesFormulasAreLeftAlone)
{
    using S = EditFieldTableScene;
    const int customer = scene.fieldNumber(scene.ordersTable, text("客户"));
    // Gives 客户 a field table of its own with a sub-field that is also called 金额. The formulas must
    // be told apart by their numbers, since the name alone would fit both.
    std::vector<int> other;
    scene.system.createMemoTable(scene.ordersTable, customer, QStringLiteral("客户明细"), {{QStringLiteral("金额"), 8, 12, 2}},
                                 &other);
    scene.addFormula(1, S::Amount, scene.reference(S::Count) + u'*' + scene.reference(S::Price));
    scene.addFormula(2, customer, other.at(0), QStringLiteral("99"));
    open();
    scene.storeRow(first, 111, {{QStringLiteral("数量"), 2}, {QStringLiteral("单价"), 3}});
    QString amount;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        editor.FieldTable_DBGrid->SetModified(true);
        // Opening the popup menu also calculates the current row. The result has to be 2 * 3 = 6;
        // 99 would mean that the other table's formula had been applied.
        editor.PopupMenu1Popup();
        amount = field(editor, "金额").asString();
    });
    EXPECT_EQ(amount, QStringLiteral("6"));
}

TEST_F(EditFieldTable, FindMovesTheEditorToTheRowAndKeepsTheUnsavedOnes)
{
    open();
    for (int k = 1; k <= 3; ++k)
        scene.storeRow(first, 120 + k, {{QStringLiteral("序号"), QStringLiteral("000%1").arg(k)}});
    // The scene closes the find dialog as rejected after these moves, so the cursor must already
    // have moved on the button click.
    scene.findMoves = [](TForm_Find &find) {
        find.FieldName_ComboBox->setCurrentIndex(find.FieldName_ComboBox->findText(text("序号")));
        find.Find_Edit->setText(QStringLiteral("0002"));
        find.FindFirst_Button->click();
    };
    QString current;
    int count = 0;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        // This row exists only in the editor. Four rows after the search, against three in the
        // file, show that finding did not reload the data.
        editor.AddClick();
        editor.FindClick();
        current = field(editor, "序号").asString();
        count = editor.FieldTable_ADOXQuery->recordCount();
    });
    EXPECT_EQ(current, QStringLiteral("0002"));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(scene.dialogs.contains(QStringLiteral("Form_Find")));
}

// --- sort, frozen columns, clicks

TEST_F(EditFieldTable, SortStoresTheChosenKeysAndSortsByThem)
{
    open();
    for (int k = 1; k <= 3; ++k)
        scene.storeRow(first, 60 + k, {{QStringLiteral("序号"), QStringLiteral("000%1").arg(k)}, {QStringLiteral("数量"), k}});
    // The first key is left untouched and the third names a field that does not exist. Neither may
    // reach the sort text or the stored keys, which leaves 数量 DESC alone.
    scene.sortMoves = [](TForm_Sort &sort) {
        sort.Second_ComboBox->setEditText(text("数量"));
        sort.SecondDesc_CheckBox->click();
        sort.Third_ComboBox->setEditText(text("不存在"));
    };
    QStringList shown;
    QString sortText;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        editor.SortClick();
        shown = EditFieldTableScene::shownRows(editor);
        sortText = editor.FieldTable_ADOXQuery->sort();
    });
    EXPECT_EQ(sortText, text("数量 DESC"));
    EXPECT_EQ(shown.first(), text("0003|||3"));
    const db::ResultSet stored = scene.system.connection().query(
        QStringLiteral("select MemoTableFieldNumber, SortType from MemoTableSort"));
    ASSERT_EQ(stored.rows.size(), 1u);
    // The key is stored as the sub-field's number, not under its name.
    EXPECT_EQ(stored.rows[0][0].toInt(), scene.subFields[EditFieldTableScene::Count]);
    EXPECT_EQ(stored.rows[0][1].toString(), QStringLiteral("DESC"));
}

TEST_F(EditFieldTable, FrozenColumnsAndTheirThawing)
{
    open();
    // The steps run on one editor in turn, so each starts from the state the previous one left.
    struct Step {
        const char *entry; // nullptr: 取消冻结列
        int fixed;
        QColor firstColour;
    };
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        // Freezing 2 columns gives 3 fixed ones, since one stays fixed even with nothing frozen.
        // An empty entry changes nothing, and thawing goes back to 1 and to cyan.
        for (const Step &step : {Step{"2", 3, Qt::green}, Step{"", 3, Qt::green}, Step{nullptr, 1, Qt::cyan}}) {
            if (step.entry) {
                // Set before the click because the scene copies it into the dialog's edit box
                // while the command is running.
                scene.frozenEntry = text(step.entry);
                editor.Frozen_ColClick();
            } else {
                editor.Cancel_FrozenClick();
            }
            EXPECT_EQ(editor.FieldTable_DBGrid->FixedCols(), step.fixed) << step.entry;
            EXPECT_EQ(editor.FieldTable_DBGrid->Columns()[1].Color(), step.firstColour) << step.entry;
        }
    });
}

TEST_F(EditFieldTable, ClicksSwitchTheMultiSelection)
{
    open();
    // Rows with nothing but their owner and key are enough, as only the selection is looked at.
    scene.storeRow(first, 71, {});
    scene.storeRow(first, 72, {});
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        TDBGridPro &grid = *editor.FieldTable_DBGrid;
        editor.FieldTable_DBGridSelectCellClick();
        EXPECT_FALSE(grid.Options().testFlag(DBGridTn::dgMultiSelect));
        // A click on the fixed title selects all rows, here both of them, and switches
        // multi-selection on; a click on an ordinary cell switches it off.
        editor.FieldTable_DBGridFixTitleClick();
        EXPECT_TRUE(grid.Options().testFlag(DBGridTn::dgMultiSelect));
        EXPECT_EQ(grid.SelectedRecords().Count(), 2);
        // Switches multi-selection off again, so that the check at the end can only be met by the
        // click on the fixed column.
        editor.FieldTable_DBGridSelectCellClick();
        editor.FieldTable_DBGridFixColClick();
        EXPECT_TRUE(grid.Options().testFlag(DBGridTn::dgMultiSelect));
    });
}

// --- saving, discarding, closing

struct CloseCase {
    const char *name;
    bool change;
    enum { Save, Discard, Escape } how;
    // No value also means that no box may appear at all; the test checks the number of boxes
    // against it.
    std::optional<ui::Button> answer; // the question's answer, when it is asked
    int storedRows;
    // The value that OperationMode must hold after the editor has been left.
    int mode;
    bool closed;
};

void PrintTo(const CloseCase &c, std::ostream *out) { *out << c.name; }

class EditFieldTableClose : public EditFieldTable, public testing::WithParamInterface<CloseCase> {};

TEST_P(EditFieldTableClose, WritesOnlyWhatTheUserKept)
{
    const CloseCase &c = GetParam();
    open();
    // The answer is laid ready beforehand, because the question appears in the middle of the
    // button's handler.
    if (c.answer)
        scene.messages().answer(*c.answer);
    bool stillOpen = false;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        if (c.change)
            editor.AddClick();
        switch (c.how) {
        case CloseCase::Save: editor.Button1Click(); break;
        case CloseCase::Discard: editor.Button2Click(); break;
        // Qt's dialogs call reject() when Escape is pressed, so this takes the same way as the
        // key.
        case CloseCase::Escape: editor.reject(); break;
        }
        // The scene sets the result to -1 before the moves run, and closing replaces it with
        // Accepted or Rejected. A remaining -1 therefore means that the editor did not close.
        stillOpen = editor.result() == -1;
    });
    EXPECT_EQ(!stillOpen, c.closed);
    EXPECT_EQ(scene.storedRows(first).size(), c.storedRows);
    EXPECT_EQ(Unit_Initialize::OperationMode, c.mode);
    ASSERT_EQ(boxes().size(), c.answer ? 1 : 0);
    if (c.answer) {
        EXPECT_EQ(boxes()[0].text, text("是否保存字段表“订单明细”的数据？"));
        EXPECT_EQ(boxes()[0].caption, text("存盘提示"));
    }
}

// Answering no also closes the editor and leaves mode 5, but writes no row; only discarding gives
// mode 0. Saving with nothing changed asks nothing and leaves the editor open. Escape with a
// change goes through the same question as saving.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditFieldTableClose,
    testing::Values(CloseCase{"save answered yes", true, CloseCase::Save, ui::Button::Yes, 1, 5, true},
                    CloseCase{"save answered no", true, CloseCase::Save, ui::Button::No, 0, 5, true},
                    CloseCase{"save without changes stays open", false, CloseCase::Save, std::nullopt, 0, 5, false},
                    CloseCase{"discard", true, CloseCase::Discard, std::nullopt, 0, 0, true},
                    CloseCase{"escape with changes asks", true, CloseCase::Escape, ui::Button::Yes, 1, 5, true}),
    casenames::CaseName{});

// The parameter picks the reason for read-only: true for a table that denies writing, false for a
// user without the right to the owning field.
class EditFieldTableReadOnly : public EditFieldTable, public testing::WithParamInterface<bool> {};

TEST_P(EditFieldTableReadOnly, OffersNoChange)
{
    const bool tableRefusesWrites = GetParam();
    if (tableRefusesWrites)
        scene.setTable(scene.ordersTable, QStringLiteral("DenyWrite"), true);
    open();
    // The user gets the table and its field 客户 but not 明细. This happens with the main window
    // already open, so the editor has to judge the rights when it is opened.
    if (!tableRefusesWrites)
        scene.becomeOrdinaryUser({scene.tablePosition(scene.ordersTable)},
                                 {scene.fieldPosition(scene.fieldNumber(scene.ordersTable, text("客户")))});
    scene.storeRow(first, 81, {{QStringLiteral("序号"), QStringLiteral("0001")}});
    // Puts a row on the shared copy list, so that a disabled paste command cannot be explained by
    // there being nothing to paste.
    Unit_Initialize::CopiedRows = {{QStringLiteral("9999")}};
    QStringList shown;
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        EXPECT_TRUE(editor.IsReadOnly());
        for (QAction *command : {editor.Add, editor.Insert, editor.Delete, editor.PasteMenu})
            EXPECT_FALSE(command->isEnabled()) << command->text().toStdString();
        EXPECT_FALSE(editor.Button1->isEnabled());
        // Called directly, past the disabled commands: the handlers themselves must refuse,
        // leaving the one stored row in place and the grid unmodified.
        editor.AddClick();
        editor.DeleteClick();
        editor.PasteMenuClick();
        shown = EditFieldTableScene::shownRows(editor);
        EXPECT_FALSE(editor.FieldTable_DBGrid->Modified());
    });
    EXPECT_EQ(shown, (QStringList{text("0001|||")}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditFieldTableReadOnly, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so each reason is written as one word.
                             return std::string(info.param ? "TableRefusesWrites" : "NoRightOnTheOwningField");
                         });

} // namespace
