// The inspector's rows of a cell: what they show, what a choice does to the
// cell, a typed text kept whole, and the format and font dialogs.
#include "InspectorFixture.h"
#include "tests/support/CaseNames.h"

#include "platform/ui/ModalDialog.h"
#include "report/RCFormatForm.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace designertest {
namespace {

// Checks the inspector's cell rows in both directions: what they show for a cell in a known state,
// and what a change made through a row leaves in the cell. Three tables of cases cover the values
// shown, the choices from a list and the format dialog. The cell's text feeds several rows at
// once, since aggregate, field and system variable are all read from it and written back into it.
// Text and formatting are set before the cell is clicked, and a row is clicked before its list,
// edit or dialog is used.
struct ShownCase {
    const char *name;
    const char *text;
    // Null when the text alone makes the case.
    void (*prepare)(TRCReportCell &);
    const char *caption;
    const char *shown;
};

void PrintTo(const ShownCase &c, std::ostream *out) { *out << c.name; }

class CellRowShowsTest : public InspectorTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(CellRowShowsTest, TheCellsValue)
{
    const ShownCase &c = GetParam();
    TRCReportCell &cell = *sheet().GetCell(3, 0);
    cell.SetText(QString::fromUtf8(c.text));
    if (c.prepare)
        c.prepare(cell);
    // Comes after the preparation, so that the inspector reads the finished cell.
    clickCell(3, 0);
    EXPECT_EQ(value(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown));
}

// A system variable is shown only when it is the whole text, so one behind a label gives 无.
// Aggregate names are matched with regard to case. With two fields in the text, the one that comes
// first in the data set's order is shown: "#姓名##部门#" gives 部门. A field name without its # marks is
// plain text.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellRowShowsTest,
    testing::Values(ShownCase{"SystemVariable", "#[日期]", nullptr, "系统变量", "#[日期]"},
                    ShownCase{"LabelIsNoVariable", "制表日期：#[日期]", nullptr, "系统变量", "无"},
                    ShownCase{"SumIsTotal", "Sum(#金额#)", nullptr, "统计函数", "合计"},
                    ShownCase{"CountIsRecordCount", "Count(#姓名#)", nullptr, "统计函数", "记录数"},
                    ShownCase{"LowerCaseIsNoAggregate", "sum(#金额#)", nullptr, "统计函数", "无"},
                    ShownCase{"FieldOfAnAggregate", "Sum(#金额#)", nullptr, "数据字段", "金额"},
                    ShownCase{"FirstFieldInFieldOrder", "#姓名##部门#", nullptr, "数据字段", "部门"},
                    ShownCase{"NoField", "姓名", nullptr, "数据字段", ""},
                    ShownCase{"RightAligned", "", [](TRCReportCell &c) { c.HAlign = 2; }, "水平对齐方式", "右对齐"},
                    ShownCase{"TopAligned", "", [](TRCReportCell &c) { c.VAlign = 0; }, "垂直对齐方式", "顶部对齐"},
                    ShownCase{"LeftBorderOff", "", [](TRCReportCell &c) { c.SetLeftBorder(false); }, "左边框", "无"},
                    ShownCase{"BottomBorderOn", "", nullptr, "下边框", "有"},
                    ShownCase{"WordWrap", "", [](TRCReportCell &c) { c.WordWrap = true; }, "文字自动折行", "是"},
                    ShownCase{"Font", "", [](TRCReportCell &c) { c.GetFont().Size = 12; }, "字体", "宋体(12)"}),
    casenames::CaseName());

struct ChoiceCase {
    const char *name;
    const char *text;
    const char *caption;
    const char *choice;
    // The whole text expected afterwards; choices of alignment, border or wrapping must leave it
    // as it was.
    const char *after;
    // Null when the text says everything about the result.
    bool (*check)(const TRCReportCell &);
};

void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

class CellChoiceTest : public InspectorTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(CellChoiceTest, GoesIntoTheCell)
{
    const ChoiceCase &c = GetParam();
    TRCReportCell &cell = *sheet().GetCell(5, 0);
    cell.SetText(QString::fromUtf8(c.text));
    clickCell(5, 0);
    clickRow(QString::fromUtf8(c.caption));
    pick(QString::fromUtf8(c.choice));
    EXPECT_EQ(cell.Text, QString::fromUtf8(c.after));
    if (c.check) {
        EXPECT_TRUE(c.check(cell));
    }
}

// A new aggregate replaces only the function name, so Sum(#金额#) becomes Avg(#金额#), and a bare
// field is wrapped in one. A new field replaces only the field inside an aggregate, while a text
// without any field is replaced as a whole. The alignment checks also look at the other direction,
// which must keep its value: centring across leaves VAlign at 1, and aligning to the bottom leaves
// HAlign at 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellChoiceTest,
    testing::Values(
        ChoiceCase{"AverageKeepsTheBracket", "Sum(#金额#)", "统计函数", "平均", "Avg(#金额#)", nullptr},
        ChoiceCase{"NoneKeepsTheAggregate", "Sum(#金额#)", "统计函数", "无", "Sum(#金额#)", nullptr},
        ChoiceCase{"FieldBecomesItsMaximum", "#金额#", "统计函数", "最大值", "Max(#金额#)", nullptr},
        ChoiceCase{"AggregateOfAnotherField", "Count(#金额#)", "数据字段", "姓名", "Count(#姓名#)", nullptr},
        ChoiceCase{"TextBecomesAField", "标题", "数据字段", "部门", "#部门#", nullptr},
        ChoiceCase{"PageNumber", "标题", "系统变量", "页码", "#[页码]", nullptr},
        ChoiceCase{"Centred", "标题", "水平对齐方式", "水平居中对齐", "标题",
                   [](const TRCReportCell &c) { return c.HAlign == 1 && c.VAlign == 1; }},
        ChoiceCase{"Bottom", "标题", "垂直对齐方式", "底部对齐", "标题",
                   [](const TRCReportCell &c) { return c.VAlign == 2 && c.HAlign == 0; }},
        ChoiceCase{"NoTopBorder", "标题", "上边框", "无", "标题",
                   [](const TRCReportCell &c) { return !c.TopBorder && c.LeftBorder; }},
        ChoiceCase{"WordWrapOn", "标题", "文字自动折行", "是", "标题",
                   [](const TRCReportCell &c) { return c.WordWrap; }}),
    casenames::CaseName());

TEST_F(InspectorTest, AListOffersItsEntriesWithTheCellsOwnPreselected)
{
    // One text serves both lists below: Max preselects 最大值 in the first and the field inside it
    // preselects 金额 in the second.
    sheet().GetCell(3, 0)->SetText(QStringLiteral("Max(#金额#)"));
    clickCell(3, 0);
    clickRow(QStringLiteral("统计函数"));
    EXPECT_EQ(listEntries(), (QStringList{QStringLiteral("无"), QStringLiteral("合计"), QStringLiteral("记录数"),
                                          QStringLiteral("平均"), QStringLiteral("最大值"), QStringLiteral("最小值")}));
    EXPECT_EQ(inspector().Insp_ComboBox->currentText(), QStringLiteral("最大值"));
    clickRow(QStringLiteral("数据字段"));
    EXPECT_EQ(listEntries(), (QStringList{QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("金额")}));
    EXPECT_EQ(inspector().Insp_ComboBox->currentText(), QStringLiteral("金额"));
}

TEST_F(InspectorTest, ATypedLongTextIsKeptWhole)
{
    const QString longText = QString(80, QChar(u'长'));
    TRCReportCell &cell = *sheet().GetCell(3, 0);
    cell.SetText(longText);
    clickCell(3, 0);
    clickRow(0);
    // Moves the cursor behind the text and drops any selection, which the typed letters would
    // otherwise replace.
    QTest::keyClick(inspector().Edit, Qt::Key_End);
    QTest::keyClicks(inspector().Edit, QStringLiteral("end"));
    // All 83 characters must arrive, both in the cell and in the value the row reports.
    EXPECT_EQ(cell.Text, longText + QStringLiteral("end"));
    EXPECT_EQ(inspector().GetPropValue(0), longText + QStringLiteral("end"));
}

struct FormatCase {
    const char *name;
    const char *text;
    const char *caption;
    // Null keeps the category that the dialog has selected by itself.
    const char *category;
    const char *after;
};

void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.name; }

class FormatRowTest : public InspectorTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatRowTest, OffersTheCellsCategoriesAndKeepsItsLabel)
{
    const FormatCase &c = GetParam();
    TRCReportCell &cell = *sheet().GetCell(3, 0);
    cell.SetText(QString::fromUtf8(c.text));
    clickCell(3, 0);
    clickRow(QStringLiteral("格式"));
    QString caption;
    ui::ModalScript modal([&](QDialog &dialog) {
        auto &format = dynamic_cast<TForm_Format &>(dialog);
        // Kept in a local so that it can be compared after the dialog has gone.
        caption = format.windowTitle();
        if (c.category)
            format.Type_ListBox->setCurrentItem(
                format.Type_ListBox->findItems(QString::fromUtf8(c.category), Qt::MatchExactly).value(0));
        // Set after the category, so that it is the format in force whatever the change of
        // category put into the edit.
        format.Format_Edit->setText(QStringLiteral("0.00"));
        return int(QDialog::Accepted);
    });
    // Enter on the row opens the dialog as the button does.
    QTest::keyClick(inspector().Edit, Qt::Key_Return);
    EXPECT_EQ(modal.shown().size(), 1);
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(cell.Text, QString::fromUtf8(c.after));
    EXPECT_EQ(cell.DisplayFormat, QStringLiteral("0.00"));
    EXPECT_EQ(value(QStringLiteral("格式")), QStringLiteral("0.00"));
}

// The dialog's caption follows from the kind of content: date or time, number, or page. Choosing
// another category swaps only the variable, so the label before #[日期] survives. Confirming without
// a choice leaves the text alone and still stores the format.
INSTANTIATE_TEST_SUITE_P(
    Cells, FormatRowTest,
    testing::Values(FormatCase{"DateLabelKept", "制表日期：#[日期]", "日期时间格式", "时间", "制表日期：#[时间]"},
                    FormatCase{"TimeConfirmedUnchanged", "#[时间]", "日期时间格式", nullptr, "#[时间]"},
                    FormatCase{"MaximumIsNumeric", "Max(#金额#)", "金额数字格式", nullptr, "Max(#金额#)"},
                    FormatCase{"PageCount", "#[页码]", "页码格式", "总页数", "#[总页数]"}),
    casenames::CaseName());

TEST_F(InspectorTest, TheFontDialogSetsTheSelectedCellsFontAndKeepsTheFace)
{
    TRCReportCell &cell = *sheet().GetCell(3, 0);
    clickCell(3, 0);
    clickRow(QStringLiteral("字体"));
    ui::ModalScript modal([](QDialog &dialog) {
        auto &fonts = dynamic_cast<QFontDialog &>(dialog);
        // Starts from the font the dialog was opened with and changes only size and underline, so
        // the face has to come through unchanged.
        QFont chosen = fonts.currentFont();
        chosen.setPointSize(14);
        chosen.setUnderline(true);
        fonts.setCurrentFont(chosen);
        return int(QDialog::Accepted);
    });
    inspector().EllipsisClick();
    ASSERT_EQ(modal.shown().size(), 1);
    EXPECT_EQ(cell.Font->Name, QStringLiteral("宋体"));
    EXPECT_EQ(cell.Font->Size, 14);
    EXPECT_TRUE(cell.Font->Underline);
    // The row is built from face and size; the underline does not appear in it and is therefore
    // checked on the cell.
    EXPECT_EQ(value(QStringLiteral("字体")), QStringLiteral("宋体(14)"));
}

} // namespace
} // namespace designertest
