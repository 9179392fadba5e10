// The layout commands: row height and column width through their dialogs,
// merging, splitting and releasing blocks, the sheet's clipboard, the group
// field, the band dialog, and the window events that keep the side panels
// and rulers in step.
#include "EditFixture.h"
#include "tests/support/CaseNames.h"

#include "designer/LReportRuler.h"
#include "designer/RCArea.h"
#include "designer/RCGroup.h"
#include "designer/RCSetColumnWidth.h"
#include "designer/RCSetRowHeight.h"
#include "designer/RCvsplit.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

namespace designertest {
namespace {

// The 4 handed to the base gives the rows four cells. Tests below count on it: the width test uses
// the cell at index 3, and the split test expects 4 - 1 + 10 cells.
class LayoutTest : public EditTest {
protected:
    LayoutTest() : EditTest(4) {}
};

// The script stands in for the user: it runs on the dialog that RowHeightClick opens, and the int
// it returns is the dialog's result, so it must exist before the command is called. Row 3 is the
// detail band's only row, so the band's panel has to become as high as the row, 60.
TEST_F(LayoutTest, TheRowHeightDialogShowsTheRowsHeightAndSetsTheNewOne)
{
    select(3, {1});
    int shown = 0;
    const ui::ModalScript script([&](QDialog &dialog) {
        QSpinBox *box = dynamic_cast<TForm_SetRowHeight &>(dialog).RowHeight_SpinEdit;
        shown = box->value();
        box->setValue(60);
        return int(QDialog::Accepted);
    });
    const int before = sheet.RowHeight(3);
    designer->RowHeightClick();
    EXPECT_EQ(shown, before);
    EXPECT_EQ(sheet.RowHeight(3), 60);
    EXPECT_EQ(designer->bandPanel(report::DetailBand)->height(), 60);
}

// A 0 in either of the last two fields means that the cell keeps its width; the test then compares
// with the width it read beforehand.
struct WidthCase {
    const char *name;
    bool allRows;
    int otherRowsWidth; // what the cell at index 1 of the other rows gets
    int secondSelected; // what the other selected cell of the row gets
};

void PrintTo(const WidthCase &c, std::ostream *out) { *out << c.name; }

class ColumnWidthTest : public LayoutTest, public testing::WithParamInterface<WidthCase> {};

// Cells 3 and 1 of row 2 are selected, with index 1 listed last. With the box unticked both take
// 77 and row 5 stays as it was. With it ticked, 77 also reaches index 1 of row 5, while cell 3
// keeps its width although it is selected.
TEST_P(ColumnWidthTest, GoesToTheSelectionOrToTheColumnOfEveryRow)
{
    const WidthCase &c = GetParam();
    // Read from row 0 but compared with the dialog for row 2 and with row 5 at the end, so the
    // rows must start with equal widths at index 1.
    const int original = sheet.GetCell(0, 1)->Width;
    const int lastOriginal = sheet.GetCell(2, 3)->Width;
    select(2, {3, 1});
    const ui::ModalScript script([&](QDialog &dialog) {
        auto &form = dynamic_cast<TForm_SetColumnWidth &>(dialog);
        EXPECT_EQ(form.ColumnWidth_SpinEdit->value(), original);
        form.ColumnWidth_SpinEdit->setValue(77);
        form.AllRows_CheckBox->setChecked(c.allRows);
        return int(QDialog::Accepted);
    });
    designer->ColumnWidthClick();
    EXPECT_EQ(sheet.GetCell(2, 1)->Width, 77);
    EXPECT_EQ(sheet.GetCell(2, 3)->Width, c.secondSelected == 0 ? lastOriginal : c.secondSelected);
    EXPECT_EQ(sheet.GetCell(5, 1)->Width, c.otherRowsWidth == 0 ? original : c.otherRowsWidth);
    // Cells to the right follow the new width.
    EXPECT_EQ(sheet.GetCell(2, 2)->Left, sheet.GetCell(2, 1)->Left + 77);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ColumnWidthTest,
                         testing::Values(WidthCase{"SelectedCells", false, 0, 77},
                                         WidthCase{"AllRows", true, 77, 0}),
                         casenames::CaseName());

// Asking for 50 parts of a cell 120 wide yields ten cells of 12, which together fill the old 120.
// The ten take the place of the split cell, hence 4 - 1 + 10 = 13 cells in the row.
TEST_F(LayoutTest, SplittingIsCappedByTheCellsWidth)
{
    select(1, {0});
    sheet.GetCell(1, 0)->SetWidth(120);
    sheet.UpdateLayout();
    const ui::ModalScript script([](QDialog &dialog) {
        dynamic_cast<TForm_VSplit &>(dialog).VSplitCount->setValue(50);
        return int(QDialog::Accepted);
    });
    // This command splits a cell side by side within its row, although its dialog is TForm_VSplit.
    // The action VSplit1 is a different command: it releases a merged block.
    designer->HSplitClick();
    EXPECT_EQ(sheet.GetRow(1)->CellCount(), 4 - 1 + 10);
    EXPECT_EQ(sheet.GetCell(1, 0)->Width, 12);
}

// Merging makes the upper cell the owner and the lower one its slave. The block is released first
// by Delete1 and then by VSplit1, so it has to be merged again in between.
TEST_F(LayoutTest, MergingAndReleasingABlock)
{
    sheet.GetCell(3, 0)->SetText(QStringLiteral("甲"));
    sheet.ClearSelection();
    sheet.SelectCellAt(3, 0);
    sheet.SelectCellAt(4, 0);
    designer->Connect1->trigger();
    // This pointer is used through both merges and both releases, so the commands must keep the
    // cell object itself and not put a new one in its place.
    TRCReportCell *owner = sheet.GetCell(3, 0);
    ASSERT_EQ(owner->SlaveCount(), 1);
    EXPECT_EQ(sheet.CurrentCell, owner);
    designer->Delete1->trigger();
    EXPECT_EQ(owner->SlaveCount(), 0);
    EXPECT_FALSE(sheet.GetCell(4, 0)->IsSlave());

    // 拆分单元格 gives a block's cells back their place.
    sheet.ClearSelection();
    sheet.SelectCellAt(3, 0);
    sheet.SelectCellAt(4, 0);
    designer->Connect1->trigger();
    ASSERT_EQ(owner->SlaveCount(), 1);
    designer->VSplit1->trigger();
    EXPECT_EQ(owner->SlaveCount(), 0);
}

TEST_F(LayoutTest, CutAndPasteMoveTextsThroughTheSheetsOwnClipboard)
{
    sheet.GetCell(0, 0)->SetText(QStringLiteral("甲"));
    sheet.GetCell(0, 1)->SetText(QStringLiteral("乙"));
    select(0, {0, 1});
    designer->Cut1->trigger();
    EXPECT_EQ(sheet.GetCell(0, 0)->Text, QString());
    // One selected cell is enough as a target: the two cut cells are laid out from it to the
    // right, into (2,1) and (2,2).
    select(2, {1});
    designer->Paste1->trigger();
    EXPECT_EQ(sheet.GetCell(2, 1)->Text, QStringLiteral("甲"));
    EXPECT_EQ(sheet.GetCell(2, 2)->Text, QStringLiteral("乙"));
    select(2, {1});
    designer->Copy1->trigger();
    select(5, {0});
    designer->Paste1->trigger();
    EXPECT_EQ(sheet.GetCell(5, 0)->Text, QStringLiteral("甲"));
}

TEST_F(LayoutTest, TheGroupFieldGoesToTheGroupHeader)
{
    ui::MessageRecorder recorder;
    const auto choose = [](const QString &field) {
        // The field is captured by value because this lambda runs after choose has returned, when
        // the temporary string passed in no longer exists.
        return [field](QDialog &dialog) {
            QComboBox *box = dynamic_cast<TForm_Group &>(dialog).Field_ComboBox;
            box->setCurrentIndex(box->findText(field));
            return int(QDialog::Accepted);
        };
    };
    {
        const ui::ModalScript script(choose(QStringLiteral("部门")));
        designer->N5Click();
    }
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("分组头尚未建立，不能建立分组字段！"));

    // The flag comes first: ReportBandCreate makes the group header from it, and without that
    // header N5Click would refuse again.
    designer->setBandFlag(report::GroupHeaderBand, true);
    designer->ReportBandCreate();
    {
        const ui::ModalScript script(choose(QStringLiteral("部门")));
        designer->N5Click();
    }
    EXPECT_EQ(sheet.GroupHeader()->GroupField, QStringLiteral("部门"));
    QString preselected;
    // The dialog is opened once more just to be read, then rejected. Its field must come from the
    // group header, and a message count still at 1 shows that neither later call complained.
    const ui::ModalScript script([&](QDialog &dialog) {
        preselected = dynamic_cast<TForm_Group &>(dialog).Field_ComboBox->currentText();
        return int(QDialog::Rejected);
    });
    designer->N5Click();
    EXPECT_EQ(preselected, QStringLiteral("部门"));
    EXPECT_EQ(recorder.messages().size(), 1);
}

TEST_F(LayoutTest, TheBandDialogShowsTheBandsAndMakesAndDropsThem)
{
    QStringList checked;
    const ui::ModalScript script([&](QDialog &dialog) {
        auto &form = dynamic_cast<TForm_ReportARea &>(dialog);
        for (QCheckBox *box : form.findChildren<QCheckBox *>())
            if (box->isChecked())
                checked << box->objectName();
        // isHidden tells whether the box itself was hidden; isVisible would also be false merely
        // because a parent is not on screen.
        EXPECT_TRUE(form.MasterData_CheckBox->isHidden());
        form.ReportHeader_CheckBox->setChecked(false);
        form.GroupHeader_CheckBox->setChecked(true);
        return int(QDialog::Accepted);
    });
    designer->Report_AreaClick();
    // findChildren returns the boxes in the order of the widget tree, so the names are sorted to
    // match the alphabetical list.
    checked.sort();
    EXPECT_EQ(checked, (QStringList{QStringLiteral("DetailGrid_CheckBox"), QStringLiteral("PageFooter_CheckBox"),
                                    QStringLiteral("PageHeader_CheckBox"), QStringLiteral("PageLayoutHeader_CheckBox"),
                                    QStringLiteral("PageLayoutTail_CheckBox"), QStringLiteral("ReportHeader_CheckBox"),
                                    QStringLiteral("ReportTail_CheckBox")}));
    EXPECT_EQ(sheet.ReportHeader(), nullptr);
    ASSERT_NE(sheet.GroupHeader(), nullptr);
    int groupRows = 0;
    for (const auto &row : sheet.Rows) {
        EXPECT_NE(row->BandKind, report::ReportHeaderBand);
        groupRows += row->BandKind == report::GroupHeaderBand;
    }
    EXPECT_EQ(groupRows, 1);
    EXPECT_TRUE(designer->bandPanel(report::GroupHeaderBand)->isVisibleTo(designer.get()));
    EXPECT_FALSE(designer->bandPanel(report::ReportHeaderBand)->isVisibleTo(designer.get()));
}

// Built on DesignerTest and not on LayoutTest because it has to start from a sheet without rows.
// The script rejects the dialog, and the command becomes available all the same.
TEST_F(DesignerTest, TheBandChoiceIsOfferedWhileTheSheetHasRows)
{
    EXPECT_FALSE(designer->ReportArea1->isEnabled());
    const ui::ModalScript script([](QDialog &) { return int(QDialog::Rejected); });
    designer->NewClick();
    EXPECT_TRUE(designer->ReportArea1->isEnabled());
    designer->CloseFile();
    EXPECT_FALSE(designer->ReportArea1->isEnabled());
}

TEST_F(LayoutTest, ScrollingKeepsRulersAndPanelsInStepOnResize)
{
    designer->resize(600, 300);
    designer->show();
    designer->ReportBandChange();
    QScrollBar *vertical = designer->Report_ScrollBox->verticalScrollBar();
    // setValue clamps to the maximum, so with less than 30 to scroll the checks below would fail
    // for the wrong reason.
    ASSERT_GE(vertical->maximum(), 30);
    // Move the scroll position behind the designer's back, as a resize can.
    {
        // With the signals blocked the designer gets no valueChanged, so just the resize that
        // follows can bring the ruler and the panels to offset 30. The blocker is gone before that
        // resize.
        const QSignalBlocker quiet(vertical);
        vertical->setValue(30);
    }
    designer->Report_ScrollBox->resize(designer->Report_ScrollBox->width() - 20, designer->Report_ScrollBox->height());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(designer->VertRuler->Offset, 30);
    EXPECT_EQ(designer->bandPanel(report::PageHeaderBand)->y(), sheet.RowTop(0) - 30 + 3);
}

} // namespace
} // namespace designertest
