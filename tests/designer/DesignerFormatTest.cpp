// The format tool bar's commands: borders on the selection, fonts and
// styles on the current cell with the size check, the alignment groups and
// what they record, the border dialog, diagonals, and the tool bar
// mirroring the cell a left press lands on.
#include "EditFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/RCFrame.h"
#include "designer/RCInspector.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace designertest {
namespace {

// Runs the format commands against a sheet of seven bands with three cells each, checks what they
// do to borders, fonts, alignment and diagonals, and then checks the way back from a cell to the
// tool bar. Most tests prepare cells directly, select some through the fixture, run a command and
// read the cells back. The order of selection matters, because the last cell selected becomes the
// current one, and several commands read or change only that cell.
struct Edges {
    bool left, top, right, bottom;
    bool operator==(const Edges &) const = default;
};

Edges edgesOf(const TRCReportCell &cell)
{
    return {cell.LeftBorder, cell.TopBorder, cell.RightBorder, cell.BottomBorder};
}

void setEdges(TRCReportCell &cell, Edges edges)
{
    cell.SetLeftBorder(edges.left);
    cell.SetTopBorder(edges.top);
    cell.SetRightBorder(edges.right);
    cell.SetBottomBorder(edges.bottom);
}

// A designer whose sheet has the seven default bands of three cells.
class FormatTest : public EditTest {
protected:
    FormatTest() : EditTest(3) {}
};

// The button is a pointer to a member, so the table can be filled before a designer exists; the
// test applies it to its own designer.
struct BorderCase {
    const char *name;
    QAction *TForm_LReportDesign::*button;
    Edges result;
};

void PrintTo(const BorderCase &c, std::ostream *out) { *out << c.name; }

// FormatTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BorderButtonTest : public FormatTest, public testing::WithParamInterface<BorderCase> {};

// Both cells start with exactly the other edges, so every edge must move.
TEST_P(BorderButtonTest, GivesEverySelectedCellItsEdgesAndTheCurrentCellsWidths)
{
    const BorderCase &c = GetParam();
    const Edges opposite{!c.result.left, !c.result.top, !c.result.right, !c.result.bottom};
    setEdges(*sheet.GetCell(1, 0), opposite);
    setEdges(*sheet.GetCell(1, 1), opposite);
    sheet.GetCell(1, 1)->SetLeftBorderWidth(2);
    // Cell 1 comes last and becomes current, so its left width of 2 is the one that cell 0 must
    // take over.
    select(1, {0, 1});
    ((*designer).*c.button)->trigger();
    EXPECT_EQ(edgesOf(*sheet.GetCell(1, 0)), c.result);
    EXPECT_EQ(edgesOf(*sheet.GetCell(1, 1)), c.result);
    EXPECT_EQ(sheet.GetCell(1, 0)->LeftBorderWidth, 2);
    // The unselected neighbour keeps its left border even when the cell beside it has just lost
    // its right one.
    EXPECT_EQ(edgesOf(*sheet.GetCell(1, 2)), (Edges{true, true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BorderButtonTest,
    testing::Values(BorderCase{"NoFrame", &TForm_LReportDesign::NoFrame_ToolButton, {false, false, false, false}},
                    BorderCase{"OuterFrame", &TForm_LReportDesign::OuterFrame_ToolButton, {true, true, true, true}},
                    BorderCase{"Left", &TForm_LReportDesign::LeftFrame_ToolButton, {true, false, false, false}},
                    BorderCase{"Right", &TForm_LReportDesign::RightFrame_ToolButton, {false, false, true, false}},
                    BorderCase{"Up", &TForm_LReportDesign::UpFrame_ToolButton, {false, true, false, false}},
                    BorderCase{"Down", &TForm_LReportDesign::DownFrame_ToolButton, {false, false, false, true}}),
    casenames::CaseName());

TEST_F(FormatTest, BoldGoesOnWithThePressAndOffWithTheRelease)
{
    select(2, {1});
    designer->FontSize_ComboBox->setCurrentText(QStringLiteral("14"));
    // The press writes the tool bar's whole font to the cell, so the size 14 and the face chosen
    // there arrive together with bold.
    designer->Bold_ToolButton->trigger();
    const TRCFont &font = *sheet.GetCell(2, 1)->Font;
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(font.Size, 14);
    EXPECT_EQ(font.Name, designer->Font_ComboBox->currentText());
    EXPECT_EQ(font.Charset, 134);
    designer->Bold_ToolButton->trigger();
    EXPECT_FALSE(sheet.GetCell(2, 1)->Font->Bold);
    EXPECT_FALSE(sheet.GetCell(2, 0)->Font->Bold);
}

TEST_F(FormatTest, ALargerFontGrowsItsRowAndMovesThePanelsBelow)
{
    designer->ReportBandChange();
    select(1, {0});
    const int before = sheet.RowHeight(1);
    designer->FontSize_ComboBox->setCurrentText(QStringLiteral("36"));
    designer->FontSize_ComboBoxChange();
    EXPECT_GT(sheet.RowHeight(1), before);
    // Row 2 carries the page layout header. Its panel stands 3 pixels below the top of that row,
    // so it has to move when row 1 grows.
    EXPECT_EQ(designer->bandPanel(report::PageLayoutHeaderBand)->y(), sheet.RowTop(2) + 3);
}

struct SizeCase {
    const char *name;
    const char *text;
};

void PrintTo(const SizeCase &c, std::ostream *out) { *out << c.name; }

class FontSizeRefusalTest : public FormatTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(FontSizeRefusalTest, ChangesNothingAndSaysWhy)
{
    select(2, {1});
    TRCReportCell &cell = *sheet.GetCell(2, 1);
    // An accepted size would bring the tool bar's face with it, so a face of the cell's own helps
    // to show that nothing at all was written.
    cell.GetFont().Name = QStringLiteral("楷体");
    ui::MessageRecorder recorder;
    designer->FontSize_ComboBox->setCurrentText(QString::fromUtf8(GetParam().text));
    designer->FontSize_ComboBoxChange();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("字号必须是1到999之间的整数！"));
    EXPECT_EQ(cell.Font->Name, QStringLiteral("楷体"));
    EXPECT_EQ(cell.Font->Size, 9);
}

// 0 and 1000 lie just outside the range of 1 to 999, 12.5 lies inside it but isn't whole, and the
// other two aren't numbers.
INSTANTIATE_TEST_SUITE_P(Sizes, FontSizeRefusalTest,
                         testing::Values(SizeCase{"Letters", "abc"}, SizeCase{"Empty", ""}, SizeCase{"Zero", "0"},
                                         SizeCase{"Thousand", "1000"}, SizeCase{"Fraction", "12.5"}),
                         casenames::CaseName());

TEST_F(FormatTest, CentringAlignsTheSelectionInOneStepAndLeftOnlyTheCurrentCell)
{
    select(1, {0, 1, 2});
    // UndoPosition is the index of the step to be written next, so the step recorded by the
    // centring is found at this index afterwards.
    const int steps = sheet.UndoPosition;
    designer->Center_ToolButton->trigger();
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(sheet.GetCell(1, column)->HAlign, 1) << column;
    EXPECT_EQ(sheet.UndoPosition, steps + 1);
    // The step holds the cells as they were, the current one included.
    EXPECT_EQ(sheet.UndoBuffer[size_t(steps)].Cells.size(), 3u);
    // The recorded cells hold 0, the alignment before centring, so the step has to be taken before
    // the cells are changed.
    for (const TRCReportColumnsInfo &before : sheet.UndoBuffer[size_t(steps)].Cells)
        EXPECT_EQ(before.HAlign, 0);
    EXPECT_TRUE(designer->Center_ToolButton->isChecked());

    designer->Left_ToolButton->trigger();
    // Column 2 was selected last and is current; the other two stay centred, and no further undo
    // step is recorded.
    EXPECT_EQ(sheet.GetCell(1, 2)->HAlign, 0);
    EXPECT_EQ(sheet.GetCell(1, 0)->HAlign, 1);
    EXPECT_EQ(sheet.GetCell(1, 1)->HAlign, 1);
    EXPECT_EQ(sheet.UndoPosition, steps + 1);
    EXPECT_TRUE(designer->Left_ToolButton->isChecked());
    EXPECT_FALSE(designer->Center_ToolButton->isChecked());
}

TEST_F(FormatTest, AReleasedAlignmentButtonKeepsTheCellsValue)
{
    select(1, {0});
    designer->Down_ToolButton->trigger();
    EXPECT_EQ(sheet.GetCell(1, 0)->VAlign, 2);
    // The second trigger releases the button, and the cell keeps 2 instead of falling back to
    // another alignment.
    designer->Down_ToolButton->trigger();
    EXPECT_FALSE(designer->Down_ToolButton->isChecked());
    EXPECT_EQ(sheet.GetCell(1, 0)->VAlign, 2);
    EXPECT_EQ(sheet.GetCell(1, 0)->HAlign, 0);
}

TEST_F(FormatTest, TheBorderDialogShowsTheCurrentCellAndAppliesWhatItGivesBack)
{
    setEdges(*sheet.GetCell(0, 1), {false, true, false, false});
    sheet.GetCell(0, 1)->SetTopBorderWidth(2);
    select(0, {0, 1});
    // These start as the opposite of what the dialog should show, so the checks fail if the script
    // never runs.
    bool up = false, right = true;
    int upWidth = 0;
    const ui::ModalScript script([&](QDialog &shown) {
        auto &dialog = dynamic_cast<TForm_Frame &>(shown);
        up = dialog.UpFrame_CheckBox->isChecked();
        right = dialog.RightFrame_CheckBox->isChecked();
        upWidth = dialog.UpFrame_SpinEdit->value();
        // The dialog came up without the left edge. Checking it gives left and top, and both
        // selected cells take exactly that set, including the edges that are off.
        dialog.LeftFrame_CheckBox->setChecked(true);
        dialog.RightDiagonal2_SpeedButton->setChecked(true);
        return int(QDialog::Accepted);
    });
    designer->SetupFrameClick();
    EXPECT_TRUE(up);
    EXPECT_FALSE(right);
    EXPECT_EQ(upWidth, 2);
    for (const int column : {0, 1})
        EXPECT_EQ(edgesOf(*sheet.GetCell(0, column)), (Edges{true, true, false, false})) << column;
    EXPECT_EQ(sheet.GetCell(0, 0)->TopBorderWidth, 2);
    // Edges and widths go to the whole selection, the diagonal only to the current cell.
    EXPECT_EQ(sheet.GetCell(0, 1)->Diagonals, 0x600);
    EXPECT_EQ(sheet.GetCell(0, 0)->Diagonals, 0);
}

TEST_F(FormatTest, TheBorderDialogNeedsACurrentCell)
{
    sheet.CurrentCell = nullptr;
    ui::MessageRecorder recorder;
    // The script would accept a dialog that opened in spite of the missing cell, and its list
    // shows that none did.
    const ui::ModalScript script([](QDialog &) { return int(QDialog::Accepted); });
    designer->SetupFrameClick();
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("请选择单元格!!!"));
    EXPECT_EQ(recorder.messages()[0].caption, QStringLiteral("警告"));
}

TEST_F(FormatTest, ADiagonalButtonLeavesOneLineAndTheDialogWithNoneDownKeepsThem)
{
    select(3, {2});
    designer->SBLeft_ToolButtons[2]->trigger();
    // This tool button gives 4, a value that none of the border dialog's six buttons gives.
    EXPECT_EQ(sheet.GetCell(3, 2)->Diagonals, 4);
    designer->SBRight_ToolButtons[0]->trigger();
    // The new value replaces the old one; merging both would give 0x104.
    EXPECT_EQ(sheet.GetCell(3, 2)->Diagonals, 0x100);
    const ui::ModalScript script([](QDialog &) { return int(QDialog::Accepted); });
    designer->SetupFrameClick();
    EXPECT_EQ(sheet.GetCell(3, 2)->Diagonals, 0x100);
}

TEST_F(FormatTest, ALeftPressMirrorsTheCellInTheFormatToolBar)
{
    // Two faces are needed so that the box can stand on index 1 while the cell uses the face at
    // index 0.
    ASSERT_GE(designer->Font_ComboBox->count(), 2);
    TRCReportCell &cell = *sheet.GetCell(1, 1);
    cell.HAlign = 2;
    cell.VAlign = 0;
    TRCFont &font = cell.GetFont();
    font.Name = designer->Font_ComboBox->itemText(0);
    font.Size = 14;
    font.Italic = true;
    // The font box, the centre button and the bold button are made to contradict the cell, so the
    // press has to correct them.
    designer->Font_ComboBox->setCurrentIndex(1);
    designer->Center_ToolButton->setChecked(true);
    designer->Bold_ToolButton->setChecked(true);
    designer->show();
    const QPoint inside = reporttest::centre(&cell);
    QTest::mousePress(&sheet, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&sheet, Qt::LeftButton, {}, inside);
    ASSERT_EQ(sheet.CurrentCell, &cell);
    // In HAlign 0, 1 and 2 are left, centre and right; in VAlign 0 is up and 2 is down.
    EXPECT_TRUE(designer->Right_ToolButton->isChecked());
    EXPECT_FALSE(designer->Center_ToolButton->isChecked());
    EXPECT_TRUE(designer->Up_ToolButton->isChecked());
    EXPECT_FALSE(designer->Middle_ToolButton->isChecked());
    EXPECT_FALSE(designer->Bold_ToolButton->isChecked());
    EXPECT_TRUE(designer->Italic_ToolButton->isChecked());
    EXPECT_EQ(designer->Font_ComboBox->currentIndex(), 0);
    EXPECT_EQ(designer->FontSize_ComboBox->currentText(), QStringLiteral("14"));
    // The mirroring changed nothing of the cell.
    EXPECT_EQ(cell.Font->Size, 14);
    EXPECT_FALSE(cell.Font->Bold);
}

TEST_F(FormatTest, AReleaseOnTheSheetSelectsTheCurrentCellsNodeInTheShownInspector)
{
    designer->show();
    designer->ObjectManagerClick();
    ASSERT_TRUE(designer->Inspector->isVisible());
    const TRCReportCell &cell = *sheet.GetCell(3, 2);
    const QPoint inside = reporttest::centre(&cell);
    QTest::mousePress(&sheet, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&sheet, Qt::LeftButton, {}, inside);
    QTreeWidgetItem *node = designer->Inspector->Tree->currentItem();
    ASSERT_NE(node, nullptr);
    // The caption counts rows from 1, so row 3 reads as the fourth, while the child index counts
    // cells from 0.
    EXPECT_EQ(node->parent()->text(0), QStringLiteral("第4行"));
    EXPECT_EQ(node->parent()->indexOfChild(node), 2);
}

TEST_F(FormatTest, AFaceTheFontBoxLacksLeavesTheBoxAsItWas)
{
    select(1, {1});
    sheet.GetCell(1, 1)->GetFont().Name = QStringLiteral("没有这种字体");
    // The box is put on a known entry; the cell's face isn't in its list, so the mirroring has
    // nothing to select and leaves it there.
    designer->Font_ComboBox->setCurrentIndex(1);
    designer->MirrorCurrentCell();
    EXPECT_EQ(designer->Font_ComboBox->currentIndex(), 1);
}

} // namespace
} // namespace designertest
