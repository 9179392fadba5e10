// The designer's documents: new, columns from fields, open, close, save,
// save as, page setup, preview, print and exit.
//
// A document replaced by another never keeps the old undo steps; a file
// that cannot be read changes nothing; Save As tells the global sheet its
// path only after the file is written.
#include "designer/LReportDesign.h"

#include "designer/PageSetup.h"
#include "designer/RCCreateColumn.h"
#include "designer/RCSetColumnCount.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCPreview.h"
#include "report/RCReport.h"
#include "report/RCVar.h"

#include <QBuffer>
#include <QFileInfo>
#include <QListWidget>
#include <QSpinBox>

namespace {

const QString reportFilter = QStringLiteral("ReportCell File (*.rcf);;All Files (*)");

} // namespace

void TForm_LReportDesign::OpenReport(const QString &path)
{
    // The sheet reads the whole file before it takes it, so a failure here
    // leaves document, file name and caption as they were.
    RCReportControl1->LoadFromFile(path);
    // Nothing here tests a result, so a failed load has to leave by an exception; otherwise the
    // lines below would give the old document the new path and drop its undo steps.
    RCReportControl1->ClearUndo();
    FileName = path;
    setWindowTitle(path);
    InitBandFlags();
}

void TForm_LReportDesign::CloseFile()
{
    FileName.clear();
    // Both cell pointers are dropped before the report is cleared, so neither is left pointing at
    // a cell that goes with it.
    RCReportControl1->CurrentCell = nullptr;
    RCReportControl1->EditingCell = nullptr;
    RCReportControl1->ClearReport();
    RCReportControl1->ClearUndo();
    RCReportControl1->UpdatePageSize();
    setWindowTitle(QStringLiteral("[无报表]"));
    // An emptied sheet shows no bands. Callers that go on with a usable document call
    // InitBandFlags afterwards, as CloseClick and CreateColumnClick do.
    BandFlags.fill(false);
    ReportBandChange();
}

void TForm_LReportDesign::NewClick()
{
    // Set before the dialog opens, so Cancel still leaves a sheet of eight columns; accepting with
    // 5 sets the columns a second time, to 5.
    RCReportControl1->SetDefaultColumns(8);
    TForm_RCSetColumnCount dialog(this);
    if (ui::execModal(dialog) == QDialog::Accepted)
        RCReportControl1->SetDefaultColumns(dialog.ColumnCount_SpinEdit->value());
    ReportBandCreate();
    ReportBandChange();
}

void TForm_LReportDesign::CreateColumnClick()
{
    TForm_CreateColumn dialog(this);
    // The master data set supplies the fields unless MasterData() holds and the detail set has at
    // least one field. Either pointer may be null; with no source the list stays empty.
    const db::DataSet *source = RCReportControl1->MasterDataSet;
    if (RCReportControl1->MasterData() && RCReportControl1->DetailDataSet &&
        RCReportControl1->DetailDataSet->fieldCount() > 0)
        source = RCReportControl1->DetailDataSet;
    for (int i = 0; source && i < source->fieldCount(); ++i)
        dialog.Field_ListBox->addItem(source->field(i).name());
    dialog.Field_ListBox->setCurrentRow(0);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const QStringList names = dialog.entries();
    // With nothing to make columns of, the report stays as it is.
    if (names.isEmpty())
        return;
    // This also clears the file name, so the next Save asks for a path instead of overwriting the
    // previous document's file.
    CloseFile();
    InitBandFlags();
    RCReportControl1->SetDefaultColumns(int(names.size()));
    ReportBandCreate();
    ReportBandChange();
    // The rows must already exist, hence the bands are created first. For a field Price the page
    // header cell reads Price and the detail cell below it #Price#; rows of other bands keep their
    // text. The loop stops at the shorter of names and cells.
    for (const auto &row : RCReportControl1->Rows) {
        const bool header = row->BandKind == report::PageLayoutHeaderBand;
        if (!header && row->BandKind != report::DetailBand)
            continue;
        for (int i = 0; i < int(names.size()) && i < int(row->Cells.size()); ++i)
            row->Cells[size_t(i)]->SetText(header ? names[i] : QLatin1Char('#') + names[i] + QLatin1Char('#'));
    }
    RCReportControl1->UpdateLayout();
    // Cleared again, so undo cannot step back into the half-built report.
    RCReportControl1->ClearUndo();
}

void TForm_LReportDesign::OpenClick()
{
    const QString path = ui::chooseOpenFile(this, QStringLiteral("打开ReportCell文件"),
                                            QFileInfo(FileName).absolutePath(), reportFilter);
    if (path.isEmpty())
        return;
    // If the load throws, the bands, zoom and scroll ranges below are left alone.
    OpenReport(path);
    ReportBandCreate();
    ReportBandChange();
    setZoomHidden(100);
    resetScrollRanges();
}

void TForm_LReportDesign::CloseClick()
{
    if (ui::showMessage(QStringLiteral("确定要关闭当前文档吗？"), QStringLiteral("操作确认"), ui::Icon::Question,
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    CloseFile();
    UndoCursor = -1;
    InitBandFlags();
}

// Reads the file straight back after writing it, so the sheet shows what was stored and a save
// also ends the undo history.
void TForm_LReportDesign::writeReport(const QString &path)
{
    RCReportControl1->SaveToFile(path);
    OpenReport(path);
    UpdateOldies(path);
}

void TForm_LReportDesign::SaveClick()
{
    if (FileName.isEmpty())
        SaveAsClick();
    else
        writeReport(FileName);
}

void TForm_LReportDesign::SaveAsClick()
{
    ui::SaveFileRequest request;
    request.parent = this;
    request.title = QStringLiteral("保存ReportCell文件");
    request.folder = QFileInfo(FileName).absolutePath();
    request.fileName = QFileInfo(FileName).fileName();
    request.types = {{QStringLiteral("ReportCell File (*.rcf)"), QStringLiteral(".rcf")},
                     {QStringLiteral("All Files (*)"), QString()}};
    const ui::SaveFileChoice choice = ui::chooseSaveFile(request);
    if (!choice.chosen())
        return;
    RCReportControl1->SaveToFile(choice.path);
    // The global sheet may be absent. It gets the path before the reload, so it keeps it even if
    // reading back fails.
    if (RCVar::ActiveReportControl)
        RCVar::ActiveReportControl->FileName = choice.path;
    OpenReport(choice.path);
    UpdateOldies(choice.path);
}

void TForm_LReportDesign::PageSetupClick()
{
    RunPageSetup(this, *RCReportControl1);
    resetScrollRanges();
}

void TForm_LReportDesign::PreviewClick()
{
    if (!RCReport::PrinterInstalled()) {
        ui::showMessage(QStringLiteral("未安装打印机"), QStringLiteral("警告"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    // The preview gets the sheet as bytes in memory, as its single page stream, so unsaved edits
    // appear and no file is touched.
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    RCReportControl1->SaveToStream(stream);
    TForm_Preview preview(this);
    preview.RCReportControl1->PageStreams = {stream.data()};
    preview.SetPreviewFlag(true);
    preview.ShowPages();
}

void TForm_LReportDesign::PrintClick()
{
    // A sheet without an owning report prints nothing and gives no message.
    if (RCReportControl1->OwnerReport)
        RCReportControl1->OwnerReport->Print();
}

// Takes the same way out as Escape in a QDialog, so both end the window alike.
void TForm_LReportDesign::ExitClick() { reject(); }
