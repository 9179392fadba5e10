// Page setup: the dialog filled from the sheet's printer information, a
// paper and orientation applied, and every refusal changing nothing.
#include "DesignerFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/RCReportSetup.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace designertest {
namespace {

// Looks the code up as text, since PaperCodeList holds strings, and gives -1 for a paper that is
// not listed. The result is also used as an index into the dialog's paper box, so the two lists
// must keep the same order.
int paperIndex(const TRCPrinterInfo &printer, int code) { return int(printer.PaperCodeList.indexOf(QString::number(code))); }

// RB2 selects landscape, which swaps the sides of A4 from 210 x 297 to 297 x 210 mm. The printer
// is held by reference, so the checks read what the accepted dialog stored.
TEST_F(DesignerTest, LandscapeA4MakesThePageWideAndLow)
{
    TRCPrinterInfo &printer = designer->RCReportControl1->PrinterInfo;
    const int a4 = paperIndex(printer, 9);
    ASSERT_GE(a4, 0);
    ui::ModalScript modal([a4](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_ReportSetup &>(dialog);
        setup.PaperNames_ComboBox->setCurrentIndex(a4);
        setup.RB2->setChecked(true);
        setup.Left_Edit->setText(QStringLiteral("15"));
        return int(QDialog::Accepted);
    });
    designer->PageSetupClick();
    EXPECT_FALSE(printer.Portrait);
    EXPECT_DOUBLE_EQ(printer.PageWidthMM, 297.0);
    EXPECT_DOUBLE_EQ(printer.PageHeightMM, 210.0);
    EXPECT_DOUBLE_EQ(printer.GetLeftMargin(), 15.0);
    // The sheet's own page size is compared just by which side is longer, so this check does not
    // depend on its unit.
    EXPECT_GT(designer->RCReportControl1->PageWidth, designer->RCReportControl1->PageHeight);
}

// On opening, 215.9 x 279.4 mm is rounded to 216 and 279, while choosing the paper in the box
// fills in the exact tenths. The dialog is rejected because the test just reads it.
TEST_F(DesignerTest, TheDialogShowsTheCurrentPaperInWholeMillimetres)
{
    TRCPrinterInfo &printer = designer->RCReportControl1->PrinterInfo;
    ASSERT_GE(paperIndex(printer, 1), 0);
    printer.PaperCode = 1;
    QString width, height, shown;
    ui::ModalScript modal([&](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_ReportSetup &>(dialog);
        width = setup.Width_Edit->text();
        height = setup.Height_Edit->text();
        // Selecting the index that is already current emits no change signal, so the box first
        // moves to another entry: to 1 if the paper is at 0, otherwise to 0.
        setup.PaperNames_ComboBox->setCurrentIndex(paperIndex(printer, 1) == 0 ? 1 : 0);
        setup.PaperNames_ComboBox->setCurrentIndex(paperIndex(printer, 1));
        shown = setup.Width_Edit->text() + QLatin1Char('x') + setup.Height_Edit->text();
        return int(QDialog::Rejected);
    });
    designer->PageSetupClick();
    EXPECT_EQ(width, QStringLiteral("216"));
    EXPECT_EQ(height, QStringLiteral("279"));
    EXPECT_EQ(shown, QStringLiteral("215.9x279.4"));
}

struct RefusalCase {
    const char *name;
    // Margins are kept as the text to be typed, so that a case can hold something that is no
    // number or nothing at all.
    const char *left, *top, *right, *bottom;
};

void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

class PageSetupRefusalTest : public DesignerTest, public testing::WithParamInterface<RefusalCase> {};

// The dialog asks for landscape A4 together with bad margins, so a partial apply would show in the
// orientation or the width. Margins that use up the page exactly are refused too: 150 + 147 = 297
// leaves no width and 100 + 110 = 210 no height. In portrait A4 that 210 would fit into 297, so
// the margins are measured against the orientation just chosen.
TEST_P(PageSetupRefusalTest, WarnsAndAppliesNothing)
{
    const RefusalCase &c = GetParam();
    TRCPrinterInfo &printer = designer->RCReportControl1->PrinterInfo;
    const int a4 = paperIndex(printer, 9);
    const double leftBefore = printer.GetLeftMargin();
    const double widthBefore = printer.PageWidthMM;
    ui::ModalScript modal([&](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_ReportSetup &>(dialog);
        setup.PaperNames_ComboBox->setCurrentIndex(a4);
        setup.RB2->setChecked(true);
        setup.Left_Edit->setText(QString::fromUtf8(c.left));
        setup.Top_Edit->setText(QString::fromUtf8(c.top));
        setup.Right_Edit->setText(QString::fromUtf8(c.right));
        setup.Bottom_Edit->setText(QString::fromUtf8(c.bottom));
        return int(QDialog::Accepted);
    });
    // Set up before the command so that it catches the warning; exactly one message is expected
    // even though the whole form was filled in.
    ui::MessageRecorder boxes;
    designer->PageSetupClick();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("页边距设置不正确，请检查！"));
    EXPECT_TRUE(printer.Portrait);
    EXPECT_DOUBLE_EQ(printer.PageWidthMM, widthBefore);
    EXPECT_DOUBLE_EQ(printer.GetLeftMargin(), leftBefore);
}

// In landscape A4 the page is 297 mm wide and 210 mm high.
INSTANTIATE_TEST_SUITE_P(Margins, PageSetupRefusalTest,
                         testing::Values(RefusalCase{"NotANumber", "10", "abc", "10", "10"},
                                         RefusalCase{"Empty", "10", "10", "", "10"},
                                         RefusalCase{"Negative", "-1", "10", "10", "10"},
                                         RefusalCase{"WiderThanThePage", "150", "10", "147", "10"},
                                         RefusalCase{"HigherThanThePage", "10", "100", "10", "110"}),
                         casenames::CaseName());

} // namespace
} // namespace designertest
