// The designer's commands on the sheet's layout: row height and column
// width, merging and splitting, the sheet's own clipboard, releasing a
// block, the group field and the choice of bands.
//
// Each command works on the sheet's selection or its current cell through
// the sheet's own operations, and does nothing without what it needs;
// afterwards the side panels and the object tree are brought up to date.
#include "designer/LReportDesign.h"

#include "designer/RCArea.h"
#include "designer/RCGroup.h"
#include "designer/RCSetColumnWidth.h"
#include "designer/RCSetRowHeight.h"
#include "designer/RCvsplit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

// Wires menu actions to handlers that act on RCReportControl1, which holds all the state they work
// on. Where a number or choice is needed, a modal dialog asks for it first, and a dialog that is
// not accepted leaves the sheet untouched. Handlers that change the layout finish with
// ReportBandChange, while cutting and pasting finish with ReportItemChange. The format commands
// and window events are wired from here too, so one call connects them along with the edit
// commands.
void TForm_LReportDesign::connectEditCommands()
{
    bindCommand(RowHeight1, &TForm_LReportDesign::RowHeightClick);
    bindCommand(ColumnWidth1, &TForm_LReportDesign::ColumnWidthClick);
    bindCommand(Connect1, &TForm_LReportDesign::ConnectClick);
    bindCommand(VSplit1, &TForm_LReportDesign::VSplitClick);
    bindCommand(HSplit1, &TForm_LReportDesign::HSplitClick);
    bindCommand(Cut1, &TForm_LReportDesign::CutClick);
    bindCommand(Copy1, &TForm_LReportDesign::CopyClick);
    bindCommand(Paste1, &TForm_LReportDesign::PasteClick);
    bindCommand(Delete1, &TForm_LReportDesign::DeleteClick);
    bindCommand(Group1, &TForm_LReportDesign::N5Click);
    bindCommand(ReportArea1, &TForm_LReportDesign::Report_AreaClick);
    // Disabled until the sheet has rows; the band refresh keeps it so.
    ReportArea1->setEnabled(RCReportControl1->RowCount() > 0);
    connectFormatCommands();
    connectWindowEvents();
}

void TForm_LReportDesign::RowHeightClick()
{
    TRCReportControl &sheet = *RCReportControl1;
    // SelectedRow is checked at both ends because GetRow is dereferenced straight away: with five
    // rows only 0 to 4 get through.
    if (sheet.SelectedRow < 0 || sheet.SelectedRow >= sheet.RowCount())
        return;
    TRCReportLine &row = *sheet.GetRow(sheet.SelectedRow);
    TForm_SetRowHeight dialog(this);
    dialog.RowHeight_SpinEdit->setValue(row.GetHeight());
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    row.SetHeight(dialog.RowHeight_SpinEdit->value());
    // The height was set on the row itself, so the sheet has to lay itself out again before the
    // repaint is requested.
    sheet.UpdateLayout();
    sheet.update();
    ReportBandChange();
}

void TForm_LReportDesign::ColumnWidthClick()
{
    TRCReportControl &sheet = *RCReportControl1;
    TRCReportCell *current = sheet.CurrentCell;
    if (!current)
        return;
    TForm_SetColumnWidth dialog(this);
    dialog.ColumnWidth_SpinEdit->setValue(current->Width);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const int width = dialog.ColumnWidth_SpinEdit->value();
    if (dialog.AllRows_CheckBox->isChecked()) {
        // Cells are matched by their position in the row, not by where they stand on the page.
        // With the current cell at position 2, a row of two cells (0 and 1) is passed over and a
        // row of three has its last cell resized.
        const int column = current->Line->PositionOf(current);
        for (const auto &row : sheet.Rows)
            if (column < row->CellCount())
                row->Cells[size_t(column)]->SetWidth(width);
    } else {
        sheet.SetColumnWidth(width);
    }
    sheet.UpdateLayout();
    sheet.update();
    ReportBandChange();
}

void TForm_LReportDesign::ConnectClick()
{
    RCReportControl1->MergeCells();
    ReportBandChange();
}

// Takes a merged block apart rather than dividing a cell, so unlike HSplitClick it asks for no
// count.
void TForm_LReportDesign::VSplitClick()
{
    RCReportControl1->UnmergeCell();
    ReportBandChange();
}

void TForm_LReportDesign::HSplitClick()
{
    if (!RCReportControl1->CurrentCell)
        return;
    TForm_VSplit dialog(this);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    RCReportControl1->SplitHorizontally(dialog.VSplitCount->value());
    ReportBandChange();
}

void TForm_LReportDesign::CutClick()
{
    RCReportControl1->CutCells();
    ReportItemChange();
}

void TForm_LReportDesign::CopyClick() { RCReportControl1->CopyCells(); }

void TForm_LReportDesign::PasteClick()
{
    RCReportControl1->PasteCells();
    ReportItemChange();
}

void TForm_LReportDesign::DeleteClick()
{
    TRCReportCell *current = RCReportControl1->CurrentCell;
    if (!current)
        return;
    // No cell is removed here: the cells merged into the current one are released from its block.
    current->ReleaseSlaves();
    RCReportControl1->UpdateLayout();
    RCReportControl1->update();
    ReportBandChange();
}

void TForm_LReportDesign::N5Click()
{
    TForm_Group dialog(this);
    const db::DataSet *source = RCReportControl1->MasterDataSet;
    for (int i = 0; source && i < source->fieldCount(); ++i)
        dialog.Field_ComboBox->addItem(source->field(i).name());
    TRCGroupHeader *header = RCReportControl1->GroupHeader();
    // A combo box makes the first item added to it current, so -1 is set explicitly when there is
    // no header; otherwise accepting the dialog would pass for choosing the first field. A stored
    // field that the data set does not have also gives -1, and accepting then changes nothing.
    dialog.Field_ComboBox->setCurrentIndex(
        header ? dialog.Field_ComboBox->findText(header->GroupField, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    if (ui::execModal(dialog) != QDialog::Accepted || dialog.Field_ComboBox->currentIndex() < 0)
        return;
    if (!header) {
        ui::showMessage(QStringLiteral("分组头尚未建立，不能建立分组字段！"), QStringLiteral("警告"), ui::Icon::Warning,
                        ui::Button::Ok);
        return;
    }
    header->GroupField = dialog.Field_ComboBox->currentText();
}

void TForm_LReportDesign::Report_AreaClick()
{
    TForm_ReportARea dialog(this);
    for (const unsigned char kind : report::bandOrder)
        dialog.bandBox(kind)->setChecked(RCReportControl1->Band(kind) != nullptr);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    if (RCReportControl1->RowCount() > 0) {
        for (const unsigned char kind : report::bandOrder)
            setBandFlag(kind, dialog.bandBox(kind)->isChecked());
    } else {
        // An empty sheet starts again from the bands a new report gets.
        InitBandFlags();
        setBandFlag(report::MasterDataBand, false);
    }
    // The flags only record which bands are wanted. ReportBandCreate adds those turned on and
    // ReportBandDelete drops those turned off, so the panels are refreshed last.
    ReportBandCreate();
    ReportBandDelete();
    ReportBandChange();
}
