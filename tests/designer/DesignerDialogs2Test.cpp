// The dialogs of the layout and format commands: names, captions, the
// limits their number boxes keep, the band boxes, and the border dialog's
// one group of diagonal buttons.
#include "tests/support/CaseNames.h"

#include "designer/RCArea.h"
#include "designer/RCFrame.h"
#include "designer/RCSetColumnWidth.h"
#include "designer/RCSetRowHeight.h"
#include "designer/RCvsplit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace designertest {
namespace {

// Checks the layout and format dialogs on their own, without a designer window or a modal loop. A
// table of cases drives one test over the number boxes; each row names a dialog factory, a box and
// its limits. The other tests build a dialog on the stack and read its public widgets directly.
// Every test makes its own dialog, so no state passes between them.
struct BoxCase {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char *caption;
    const char *box;
    int low, high, initial;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase;
// a failing case then prints its name.
void PrintTo(const BoxCase &c, std::ostream *out) { *out << c.name; }

template <typename Dialog> std::function<std::unique_ptr<QDialog>()> maker()
{
    // The dialog is built only when the test calls this, because a widget can't exist before the
    // application object, while the table may be set up earlier.
    return [] { return std::make_unique<Dialog>(); };
}

class NumberBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(NumberBoxTest, KeepsItsValueWithinItsLimits)
{
    const BoxCase &c = GetParam();
    const std::unique_ptr<QDialog> dialog = c.make();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    auto *box = dialog->findChild<QSpinBox *>(QString::fromUtf8(c.box));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), c.initial);
    // One past each limit is the nearest value that must be pulled back: for the row height 1000
    // reads back as 999 and 0 as 1, for the split 51 as 50 and 1 as 2.
    box->setValue(c.high + 1);
    EXPECT_EQ(box->value(), c.high);
    box->setValue(c.low - 1);
    EXPECT_EQ(box->value(), c.low);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, NumberBoxTest,
    testing::Values(BoxCase{"RowHeight", maker<TForm_SetRowHeight>(), "行高", "RowHeight_SpinEdit", 1, 999, 1},
                    BoxCase{"ColumnWidth", maker<TForm_SetColumnWidth>(), "列宽", "ColumnWidth_SpinEdit", 1, 999, 1},
                    BoxCase{"Split", maker<TForm_VSplit>(), "Form_VSpilit", "VSplitCount", 2, 50, 2},
                    BoxCase{"LeftBorder", maker<TForm_Frame>(), "边框", "LeftFrame_SpinEdit", 1, 2, 1},
                    BoxCase{"BottomBorder", maker<TForm_Frame>(), "边框", "DownFrame_SpinEdit", 1, 2, 1}),
    casenames::CaseName());

TEST(ColumnWidthDialog, AppliesToTheSelectionUnlessAskedForEveryRow)
{
    TForm_SetColumnWidth dialog;
    EXPECT_EQ(dialog.AllRows_CheckBox->text(), QStringLiteral("应用到所有行"));
    EXPECT_FALSE(dialog.AllRows_CheckBox->isChecked());
}

TEST(BorderDialog, HoldsAtMostOneDiagonalButtonDownAndAllowsNone)
{
    TForm_Frame dialog;
    EXPECT_EQ(dialog.diagonalValue(), 0);
    // The right-hand values are the left-hand ones shifted up by eight bits: 1, 6 and 7 become
    // 0x100, 0x600 and 0x700.
    const std::vector<std::pair<QAbstractButton *, int>> buttons = {
        {dialog.LeftDiagonal1_SpeedButton, 1},      {dialog.LeftDiagonal2_SpeedButton, 6},
        {dialog.LeftDiagonal3_SpeedButton, 7},      {dialog.RightDiagonal1_SpeedButton, 0x100},
        {dialog.RightDiagonal2_SpeedButton, 0x600}, {dialog.RightDiagonal3_SpeedButton, 0x700}};
    for (const auto &[button, value] : buttons) {
        // Nothing is released between clicks, so a count of one afterwards shows that this click
        // also let the previous button up.
        button->click();
        EXPECT_EQ(dialog.diagonalValue(), value);
        int down = 0;
        for (const auto &other : buttons)
            down += other.first->isChecked();
        EXPECT_EQ(down, 1);
    }
    // The loop left this button down, so a second click has to release it, which a plain exclusive
    // button group would not allow.
    dialog.RightDiagonal3_SpeedButton->click();
    EXPECT_EQ(dialog.diagonalValue(), 0);
    for (QCheckBox *edge : {dialog.LeftFrame_CheckBox, dialog.RightFrame_CheckBox, dialog.UpFrame_CheckBox,
                            dialog.DownFrame_CheckBox})
        EXPECT_TRUE(edge->isChecked());
}

TEST(BandDialog, GivesEveryBandItsBoxAndHidesTheMasterData)
{
    TForm_ReportARea dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("报表区域设置"));
    const std::vector<std::pair<unsigned char, const char *>> names = {
        {report::PageHeaderBand, "PageHeader_CheckBox"},     {report::ReportHeaderBand, "ReportHeader_CheckBox"},
        {report::PageLayoutHeaderBand, "PageLayoutHeader_CheckBox"}, {report::MasterDataBand, "MasterData_CheckBox"},
        {report::DetailBand, "DetailGrid_CheckBox"},         {report::PageLayoutTailBand, "PageLayoutTail_CheckBox"},
        {report::ReportTailBand, "ReportTail_CheckBox"},     {report::PageFooterBand, "PageFooter_CheckBox"},
        {report::GroupHeaderBand, "GroupHeader_CheckBox"},   {report::GroupTailBand, "GroupTail_CheckBox"},
        {report::TotalHeaderBand, "TotalHeader_CheckBox"},   {report::TotalTailBand, "TotalTail_CheckBox"}};
    for (const auto &[kind, name] : names) {
        ASSERT_NE(dialog.bandBox(kind), nullptr) << name;
        EXPECT_EQ(dialog.bandBox(kind)->objectName(), QString::fromUtf8(name));
        // isHidden reads the box's own state; isVisible would be false for every box, since the
        // dialog is never shown.
        EXPECT_EQ(dialog.bandBox(kind)->isHidden(), kind == report::MasterDataBand) << name;
    }
    EXPECT_EQ(dialog.GroupHeader_CheckBox->text(), QStringLiteral("分组头  在每组数据之前打印"));
}

} // namespace
} // namespace designertest
