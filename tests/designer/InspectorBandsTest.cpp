// The inspector's rows of a band, the numbers of the detail band typed in
// place, and page setup through the root's ellipsis button.
#include "InspectorFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/RCReportSetup.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace designertest {
namespace {

// Works the inspector as a user would and checks what it lists for a band and what a choice or
// typed value does to the sheet. A test selects a node of the tree, then a row, and only then uses
// the list, the edit or the button, which act on the current row. Dialogs are answered by a script
// and messages caught by a recorder, both set up before the click or key that brings them up. In a
// band case, `rows` and `values` run in parallel, one value for each caption.
struct BandCase {
    const char *name;
    const char *band;
    std::vector<const char *> rows;
    std::vector<const char *> values;
};

void PrintTo(const BandCase &c, std::ostream *out) { *out << c.name; }

class BandRowsTest : public InspectorTest, public testing::WithParamInterface<BandCase> {};

TEST_P(BandRowsTest, ShowTheBandsValuesInOrder)
{
    const BandCase &c = GetParam();
    // The flag is set before the bands are built so that there is a group header to write to. Its
    // field and the column count are then set directly on the sheet, and ReportItemChange follows
    // so that the inspector takes up the new state before a node is clicked.
    designer->setBandFlag(report::GroupHeaderBand, true);
    designer->ReportBandCreate();
    sheet().GroupHeader()->GroupField = QStringLiteral("部门");
    sheet().DetailGrid()->ColumnCount = 3;
    designer->ReportItemChange();
    click(node({QString::fromUtf8(c.band)}));
    QStringList rows, values;
    for (const char *row : c.rows)
        rows << QString::fromUtf8(row);
    for (const char *shown : c.values)
        values << QString::fromUtf8(shown);
    // The click must have finished its update and cleared the flag.
    EXPECT_FALSE(inspector().Busy);
    EXPECT_EQ(captions(), rows);
    QStringList shown;
    // Goes through all rows the inspector has, so a surplus row fails the comparison as well as a
    // missing one.
    for (int i = 0; i < inspector().PropCount(); ++i)
        shown << inspector().GetPropValue(i);
    EXPECT_EQ(shown, values);
}

// The field 部门 and the column count 3 were set by the test; the other values are what the bands
// hold without its help.
INSTANTIATE_TEST_SUITE_P(
    Bands, BandRowsTest,
    testing::Values(BandCase{"PageHeader", "页眉", {"可见性"}, {"是"}},
                    BandCase{"ReportHeader", "报表头", {"每页重复打印", "可见性"}, {"是", "是"}},
                    BandCase{"GroupHeader", "分组头", {"数据字段", "前置", "换页", "可见性"}, {"部门", "否", "否", "是"}},
                    BandCase{"Detail",
                             "细节区",
                             {"分栏数", "分栏间隔距离", "页打印行数", "可见性"},
                             {"3", "0", "1", "是"}},
                    BandCase{"PageLayoutTail",
                             "页面尾",
                             {"在分组尾之后打印", "最后一页是否打印", "可见性"},
                             {"否", "否", "是"}},
                    BandCase{"PageFooter", "页脚", {"打印在页底", "可见性"}, {"否", "是"}}),
    casenames::CaseName());

TEST_F(InspectorTest, TheGroupFieldIsChosenFromTheMasterDataSet)
{
    designer->setBandFlag(report::GroupHeaderBand, true);
    designer->ReportBandCreate();
    designer->ReportItemChange();
    click(node({QStringLiteral("分组头")}));
    clickRow(QStringLiteral("数据字段"));
    EXPECT_EQ(listEntries(), (QStringList{QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("金额")}));
    // The choice goes straight into the band with no confirming step. The list is then reused for
    // the next row, where the same call sets a different property.
    pick(QStringLiteral("姓名"));
    EXPECT_EQ(sheet().GroupHeader()->GroupField, QStringLiteral("姓名"));
    clickRow(QStringLiteral("换页"));
    pick(QStringLiteral("是"));
    EXPECT_TRUE(sheet().GroupHeader()->PageBreak);
}

TEST_F(InspectorTest, TheDetailBandsVisibilityIsChosenLikeTheOthers)
{
    click(node({QStringLiteral("细节区")}));
    clickRow(QStringLiteral("可见性"));
    EXPECT_EQ(listEntries(), (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
    EXPECT_EQ(inspector().Insp_ComboBox->currentText(), QStringLiteral("是"));
    pick(QStringLiteral("否"));
    EXPECT_FALSE(sheet().DetailGrid()->Visible);
}

TEST_F(InspectorTest, TheColumnCountTakesDigitsOnly)
{
    click(node({QStringLiteral("细节区")}));
    clickRow(QStringLiteral("分栏数"));
    // The letter leaves no trace and the digit replaces what the row showed before. The count
    // reaches the band while typing, without Enter.
    QTest::keyClicks(inspector().Edit, QStringLiteral("a4"));
    EXPECT_EQ(inspector().Edit->text(), QStringLiteral("4"));
    EXPECT_EQ(sheet().DetailGrid()->ColumnCount, 4);
}

TEST_F(InspectorTest, AGapThatIsNoWholeNumberIsReportedAndKeepsTheBand)
{
    click(node({QStringLiteral("细节区")}));
    clickRow(QStringLiteral("分栏间隔距离"));
    const ui::MessageRecorder boxes;
    // Each key is applied as it is typed: "1" sets the gap to 1, then "1x" is no number and brings
    // up the one message. The typed text stays in the edit while the band keeps the 1.
    QTest::keyClicks(inspector().Edit, QStringLiteral("1x"));
    EXPECT_EQ(inspector().Edit->text(), QStringLiteral("1x"));
    EXPECT_EQ(sheet().DetailGrid()->ColumnGap, 1);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].text.contains(QStringLiteral("1x")));
}

TEST_F(InspectorTest, PageSetupRefusesMarginsWiderThanThePage)
{
    const TRCPrinterInfo &printer = sheet().PrinterInfo;
    // Copied as a number, because `printer` is a reference and would follow a change.
    const double left = printer.GetLeftMargin();
    click(node({}));
    clickRow(0);
    const ui::MessageRecorder boxes;
    ui::ModalScript modal([](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_ReportSetup &>(dialog);
        // The margins add up to 300 mm, more than the width of the page, so they are refused
        // although the dialog is accepted.
        setup.Left_Edit->setText(QStringLiteral("150"));
        setup.Right_Edit->setText(QStringLiteral("150"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(inspector().Button, Qt::LeftButton);
    ASSERT_EQ(modal.shown().size(), 1);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("页边距设置不正确，请检查！"));
    EXPECT_DOUBLE_EQ(printer.GetLeftMargin(), left);
}

TEST_F(InspectorTest, PageSetupTakesAPaperWithTenthsOfAMillimetreOnTheSheetItself)
{
    TRCPrinterInfo &printer = sheet().PrinterInfo;
    // The codes are kept as text, and the position of a code in this list is also the index of its
    // paper in the dialog's box. A result of -1 means that the paper is not offered and ends the
    // test.
    const int letter = int(printer.PaperCodeList.indexOf(QStringLiteral("1")));
    ASSERT_GE(letter, 0);
    click(node({}));
    clickRow(0);
    ui::ModalScript modal([letter](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_ReportSetup &>(dialog);
        setup.PaperNames_ComboBox->setCurrentIndex(letter);
        setup.Top_Edit->setText(QStringLiteral("12.5"));
        return int(QDialog::Accepted);
    });
    // Enter in the row's edit opens the same dialog as the ellipsis button.
    QTest::keyClick(inspector().Edit, Qt::Key_Return);
    EXPECT_EQ(printer.PaperCode, 1);
    EXPECT_DOUBLE_EQ(printer.PageWidthMM, 215.9);
    EXPECT_DOUBLE_EQ(printer.PageHeightMM, 279.4);
    EXPECT_DOUBLE_EQ(printer.GetTopMargin(), 12.5);
    // The sheet must take over the new width in pixels, not only the printer settings.
    EXPECT_EQ(sheet().PageWidth, printer.PageWidthPx);
}

} // namespace
} // namespace designertest
