// The sub-field dialog through the designer's 增加 and 修改, as the user
// reaches it from 设计字段表: every refusal of its 确定 with its message and
// its focused box, in the order the checks run, and the kinds with the
// width and decimals each presets.
#include "tests/shell/fieldtables/FieldTableScene.h"

#include "tests/support/CaseNames.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the sub-field dialog's answers to good and bad input. The refusal and change tests go
// through the window's command: the scene's script types into the dialog, clicks 确定 and notes the
// focused box, and the designer's rows are copied while it is still open. The kind tests build the
// designer and the dialog directly, so they must set the global OperationMode themselves before
// each dialog is made. The case tables hold the input beside the message, focus, rows or box
// states expected from it.
struct RefusalCase {
    const char *name;
    SubFieldTyping typing;
    QString message;
    QString focus;
};

void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

class NewSubFieldRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A new field table with the sub-field Pm already listed; the refused
// sub-field adds no row and no record.
TEST_P(NewSubFieldRefusal, ShowsItsMessageAndFocusesTheFaultyBox)
{
    const RefusalCase &c = GetParam();
    FieldTableScene scene;
    // A table in the folder that is made by plain SQL and not through createTable; the
    // FreeTableOfTheFolder case needs its name to be taken.
    scene.system.dbfConnection().execute(QStringLiteral("create table `旧账` (`A` Char(4) null)"));
    scene.open();
    QStringList rows;
    std::size_t records = 0;
    // The rows and the pending records are copied out inside the moves, because cancelling the
    // designer clears the records before run() returns.
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        scene.add(designer, {QStringLiteral("Pm"), QStringLiteral("字符型"), 8, {}});
        // Queued after Pm has been accepted, so that it answers the message box of the refused
        // sub-field.
        scene.messages().answer(ui::Button::Ok);
        scene.add(designer, c.typing);
        rows = FieldTableScene::listRows(designer);
        // Fields is global and holds the sub-fields pending in the designer. It must still be 1,
        // for Pm alone, after the refusal.
        records = Unit_Initialize::FieldTableFields.Fields.size();
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    // The second 增加字段 is the refused one. Its 确定 leaves the dialog unaccepted, and the script then
    // leaves it as a cancel, so it is shown just once.
    EXPECT_EQ(scene.shown, QStringList({"建立字段表", "增加字段", "增加字段"}));
    // Exactly one message: the first check that fails ends the checking, even where a later one
    // would fail too. The assertion is fatal because the next line indexes the list.
    ASSERT_EQ(scene.messages().messages().size(), 1);
    const ui::Message &box = scene.messages().messages()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, QStringLiteral("警告信息"));
    EXPECT_EQ(box.icon, ui::Icon::Error);
    EXPECT_EQ(scene.focusAfterSubField, c.focus);
    EXPECT_EQ(rows, QStringList{"Pm 字符型 8 0"});
    EXPECT_EQ(records, 1u);
    // The designer was cancelled: nothing was made, nothing is pending.
    EXPECT_EQ(scene.count(QStringLiteral("MemoTableName")), 0);
    // BitBtn1 was never clicked, so the designer ends as rejected and the pending Pm must be gone
    // from the global list.
    EXPECT_TRUE(Unit_Initialize::FieldTableFields.Fields.empty());
}

// This and the next three are object names of the dialog's boxes, compared with
// focusAfterSubField; they are not sub-field names. The last two constants are captions of kinds.
const QString name = QStringLiteral("Field_Edit");
const QString kind = QStringLiteral("FieldType_ComboBox");
const QString width = QStringLiteral("Length_SpinEdit");
const QString decimals = QStringLiteral("Digital_SpinEdit");
const QString text = QStringLiteral("字符型");
const QString real = QStringLiteral("实数型");

// Blanks around a name and the case of its letters do not count: " pM" repeats Pm. 规格说明书号 is six
// characters, so 12 bytes against the limit of 10. A real number 10 wide may have 10 - 2 = 8
// decimals, so 9 is refused. The last two cases share one message and differ only in the focus,
// which goes to the box that is at fault.
INSTANTIATE_TEST_SUITE_P(
    Checks, NewSubFieldRefusal,
    ::testing::Values(
        RefusalCase{"RowId", {QStringLiteral("ROWID"), text}, "“RowId”为保留字段，请重新输入字段！", name},
        RefusalCase{"MRowId", {QStringLiteral("mrowid"), text}, "“MRowId”为保留字段，请重新输入字段！", name},
        RefusalCase{"FieldRowIdInBlanks", {QStringLiteral(" FieldRowId "), text},
                    "“FieldRowId”为保留字段，请重新输入字段！", name},
        RefusalCase{"FunctionName", {QStringLiteral("COPY"), text}, "字段名“COPY”与函数名重名，请检查！", name},
        RefusalCase{"FreeTableOfTheFolder", {QStringLiteral("旧账"), text},
                    "字段名“旧账”与现有的数据库表名重名，请检查！", name},
        RefusalCase{"DataTableInOtherLetters", {QStringLiteral("订单"), text},
                    "字段名“订单”与现有的数据库表名重名，请检查！", name},
        RefusalCase{"AListedNameInOtherLetters", {QStringLiteral(" pM"), text}, "字段名重复，请检查！", name},
        RefusalCase{"LeadingDigit", {QStringLiteral("1号"), text}, "字段名称第一个字符必须是汉字或字母，请检查！", name},
        RefusalCase{"Empty", {QString(), text}, "字段名称不可为空，请检查！", name},
        RefusalCase{"OnlyBlanks", {QStringLiteral("   "), text}, "字段名称不可为空，请检查！", name},
        RefusalCase{"NoKind", {QStringLiteral("品名")}, "字段类型不可为空，请检查！", kind},
        RefusalCase{"WidthZero", {QStringLiteral("品名"), text, 0}, "字段长度不可为零，请检查！", width},
        RefusalCase{"LongerThanTenBytes", {QStringLiteral("规格说明书号"), text},
                    "字段名“规格说明书号”超过10个字节（一个汉字占2个字节）。", name},
        RefusalCase{"NotAPlainName", {QStringLiteral("品.名"), text},
                    "字段名“品.名”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。", name},
        RefusalCase{"TextTooWide", {QStringLiteral("备注"), text, 255}, "字符型字段“备注”的宽度必须在1到254之间。",
                    width},
        RefusalCase{"NumberTooWide", {QStringLiteral("金额"), real, 21},
                    "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。", width},
        RefusalCase{"TooManyDecimals", {QStringLiteral("金额"), real, 10, 9},
                    "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。", decimals}),
    casenames::CaseName());

// Changing a listed sub-field: its own name is no repeat, another row's
// is; a sub-field that stands for a field some match shows must not take
// the name of a column of the table whose field table matches it.
struct ChangeCase {
    const char *name;
    // Index into the designer's list: 0 is 客户 and 1 is 数量, in the order makeFieldTable is given
    // them.
    int row;
    SubFieldTyping typing;
    QString message; // empty: taken
    // The whole list after 确定; a refused change must leave both rows as they were.
    QStringList rows;
};

void PrintTo(const ChangeCase &c, std::ostream *out) { *out << c.name; }

class ChangedSubField : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedSubField, IsCheckedAgainstTheOtherRowsAndTheMatches)
{
    const ChangeCase &c = GetParam();
    FieldTableScene scene;
    // The field table has to exist before the command runs, which is why the designer opens as
    // 修改字段表 and not as 建立字段表.
    scene.makeFieldTable(QStringLiteral("订单明细"), {{QStringLiteral("客户"), 0, 10}, {QStringLiteral("数量"), 5}});
    // 发货's field table shows 订单.客户 through a match.
    const int shipping =
        scene.system.createTable(QStringLiteral("发货"), {{QStringLiteral("地址"), 0, 20}, {QStringLiteral("说明"), 0, 20}});
    // Receives the numbers of the sub-fields made; the match below needs the number of 收货人, the
    // only one.
    std::vector<int> subFields;
    const int shippingDetails = scene.system.createMemoTable(
        shipping, scene.fieldNumber(shipping, QStringLiteral("说明")), QStringLiteral("发货明细"),
        {{QStringLiteral("收货人"), 0, 10}}, &subFields);
    // The match ties 发货's field table to 订单.客户. Row 0 bears that field's name, so renaming it to
    // 地址, a column of 发货, is refused. Without this match the case would have nothing to clash
    // with.
    scene.system.addMemoMatch(shipping, scene.fieldNumber(shipping, QStringLiteral("说明")), shippingDetails,
                              subFields.at(0), scene.ordersTable, scene.fieldNumber(scene.ordersTable, QStringLiteral("客户")),
                              scene.fieldNumber(scene.ordersTable, QStringLiteral("件数")));
    scene.open();
    QStringList rows;
    // The designer is not confirmed, so only its list is checked, not the stored field table.
    scene.designerMoves = [&](TForm_MemoTableSetup &designer) {
        scene.change(designer, c.row, c.typing);
        rows = FieldTableScene::listRows(designer);
    };
    scene.run(&TForm_Tablinum::FieldTable_SetupClick);

    EXPECT_EQ(scene.shown, QStringList({"修改字段表", "修改字段"}));
    if (c.message.isEmpty()) {
        EXPECT_TRUE(scene.messages().messages().isEmpty());
    } else {
        ASSERT_EQ(scene.messages().messages().size(), 1);
        EXPECT_EQ(scene.messages().messages()[0].text, c.message);
        EXPECT_EQ(scene.focusAfterSubField, QStringLiteral("Field_Edit"));
    }
    // Shows that an accepted name is trimmed (" 单价 " is listed as 单价), and that a part not typed
    // keeps its value: the first case changes the width to 12 and stays 字符型.
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ChangedSubField,
    ::testing::Values(ChangeCase{"OwnNameWithNewWidth", 0, {QStringLiteral("客户"), {}, 12}, {},
                                 {"客户 字符型 12 0", "数量 整数型 10 0"}},
                      ChangeCase{"NameOfAnotherRow", 1, {QStringLiteral("客户")}, "字段名重复，请检查！",
                                 {"客户 字符型 10 0", "数量 整数型 10 0"}},
                      ChangeCase{"NameOfAColumnOfTheMatchingTable", 0, {QStringLiteral("地址")},
                                 "使用匹配功能时，字段名不可与”发货”表所属的字段重复！",
                                 {"客户 字符型 10 0", "数量 整数型 10 0"}},
                      ChangeCase{"AnotherNameAndKind", 0, {QStringLiteral(" 单价 "), real, 8, 2}, {},
                                 {"单价 实数型 8 2", "数量 整数型 10 0"}}),
    casenames::CaseName());

// Picking a kind sets the width and decimals boxes as the kind has them.
struct KindCase {
    const char *name;
    QString kind;
    int width;
    bool widthEditable;
    bool decimalsEditable;
};

void PrintTo(const KindCase &c, std::ostream *out) { *out << c.name; }

class KindPreset : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindPreset, SetsTheWidthAndDecimalsBoxes)
{
    const KindCase &c = GetParam();
    FieldTableScene scene;
    scene.open();
    TForm_MemoTableSetup designer(&scene.window(), scene.fieldNumber(scene.ordersTable, QStringLiteral("明细")));
    designer.FormActivate();
    // 3 opens the dialog for adding and 4 for changing, as the captions checked further down show.
    // No designer button is clicked here to set it.
    Unit_Initialize::OperationMode = 3;
    TForm_AppendMemoTable dialog(designer);
    dialog.FormActivate();
    // 30 and 5 are values that no kind presets, so a box the handler failed to set would show. For
    // 日期型 the width must go from 30 to 8 and the decimals from 5 to 0.
    dialog.Length_SpinEdit->setValue(30);
    dialog.Digital_SpinEdit->setValue(5);
    dialog.FieldType_ComboBox->setCurrentIndex(dialog.FieldType_ComboBox->findText(c.kind));
    // Called directly after the index is set, as the scene's own typing does.
    dialog.FieldType_ComboBoxChange();

    EXPECT_EQ(dialog.Length_SpinEdit->value(), c.width);
    EXPECT_EQ(dialog.Length_SpinEdit->isEnabled(), c.widthEditable);
    // The decimals go back to 0 for every kind, 实数型 included, although its box stays open for
    // typing.
    EXPECT_EQ(dialog.Digital_SpinEdit->value(), 0);
    EXPECT_EQ(dialog.Digital_SpinEdit->isEnabled(), c.decimalsEditable);
}

// Only 实数型 and 字符型 leave the width to the user, and only 实数型 the decimals; the other kinds have
// fixed sizes and lock both boxes.
INSTANTIATE_TEST_SUITE_P(Kinds, KindPreset,
                         ::testing::Values(KindCase{"Whole", "整数型", 10, false, false},
                                           KindCase{"Real", "实数型", 10, true, true},
                                           KindCase{"Text", "字符型", 10, true, false},
                                           KindCase{"Date", "日期型", 8, false, false},
                                           KindCase{"Logical", "逻辑型", 1, false, false},
                                           KindCase{"Memo", "备注型", 4, false, false}),
                         casenames::CaseName());

// Keeps the order of the list, so comparing the result checks the order of the kinds as well as
// their presence.
QStringList kindsOffered(const TForm_AppendMemoTable &dialog)
{
    QStringList kinds;
    for (int i = 0; i < dialog.FieldType_ComboBox->count(); ++i)
        kinds << dialog.FieldType_ComboBox->itemText(i);
    return kinds;
}

TEST(SubFieldDialog, OffersSixKindsAndKeepsAPictureOnlyWhereThereIsOne)
{
    FieldTableScene scene;
    scene.makeFieldTable(QStringLiteral("订单明细"), {{QStringLiteral("品名"), 0, 10}, {QStringLiteral("图样"), 4}});
    scene.open();
    TForm_MemoTableSetup designer(&scene.window(), scene.fieldNumber(scene.ordersTable, QStringLiteral("明细")));
    // Fills the designer's list from the stored field table; the rows selected further down do not
    // exist before this.
    designer.FormActivate();
    const QStringList six{"整数型", "实数型", "字符型", "日期型", "逻辑型", "备注型"};

    Unit_Initialize::OperationMode = 3;
    TForm_AppendMemoTable adding(designer);
    adding.FormActivate();
    EXPECT_EQ(adding.windowTitle(), QStringLiteral("增加字段"));
    EXPECT_EQ(kindsOffered(adding), six);
    // No kind is preset for a new sub-field, which is how the NoKind refusal can come about.
    EXPECT_EQ(adding.FieldType_ComboBox->currentIndex(), -1);
    // The kind is picked, never typed.
    QTest::keyClicks(adding.FieldType_ComboBox, QStringLiteral("z"));
    EXPECT_EQ(adding.FieldType_ComboBox->currentIndex(), -1);

    // Both the mode and the current row are set before the dialog is made, since it shows the
    // sub-field that is selected in the designer.
    Unit_Initialize::OperationMode = 4;
    FieldTableScene::select(designer, 0);
    TForm_AppendMemoTable text(designer);
    text.FormActivate();
    EXPECT_EQ(text.windowTitle(), QStringLiteral("修改字段"));
    EXPECT_EQ(kindsOffered(text), six);
    EXPECT_EQ(text.FieldType_ComboBox->currentText(), QStringLiteral("字符型"));
    EXPECT_FALSE(text.Digital_SpinEdit->isEnabled());

    // The mode is still 4, so selecting another row is enough; a fresh dialog is made for it
    // instead of reusing the first.
    FieldTableScene::select(designer, 1);
    TForm_AppendMemoTable picture(designer);
    picture.FormActivate();
    // 图片型 comes as a seventh kind after the usual six, and only because row 1 already is a
    // picture; the text row above was offered six.
    EXPECT_EQ(kindsOffered(picture), six + QStringList{"图片型"});
    EXPECT_EQ(picture.FieldType_ComboBox->currentText(), QStringLiteral("图片型"));
    EXPECT_EQ(picture.Length_SpinEdit->value(), 4);
    // The global index follows the designer's selected row, here 图样 at row 1.
    EXPECT_EQ(Unit_AppendMemoTable::EditedFieldIndex, 1);
}

} // namespace
