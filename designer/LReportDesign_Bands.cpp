// The designer's bands: the flags of the bands the user wants, the band
// objects of the sheet kept in step with them, the side panel beside each
// band's rows, and the object tree of bands, rows and cells.
//
// A master-data band that a loaded report carries is kept as loaded: its
// flag follows its presence, its panel shows, nothing creates or drops it.
#include "designer/LReportDesign.h"

#include "designer/RCInspector.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// The bands a new report gets.
bool inDefaultSet(unsigned char kind)
{
    // Groups, totals and master data are left out: a blank sheet starts without them.
    // InitBandFlags asks this while the sheet has no rows.
    switch (kind) {
    case report::PageHeaderBand:
    case report::ReportHeaderBand:
    case report::PageLayoutHeaderBand:
    case report::DetailBand:
    case report::PageLayoutTailBand:
    case report::ReportTailBand:
    case report::PageFooterBand: return true;
    default: return false;
    }
}

void createBand(TRCReportControl &sheet, unsigned char kind)
{
    // Turns a kind number into the matching Add call of the sheet. The total tail is the default,
    // so a newly introduced kind needs its own case or it would produce a total tail.
    switch (kind) {
    case report::PageHeaderBand: sheet.AddPageHeader(1); break;
    case report::ReportHeaderBand:
        sheet.AddReportHeader(1);
        // Set right after the band is added, because ReportHeader() has to return the new band.
        sheet.ReportHeader()->RepeatOnEachPage = true;
        break;
    case report::PageLayoutHeaderBand: sheet.AddPageLayoutHeader(1); break;
    case report::MasterDataBand: sheet.AddMasterData(1); break;
    case report::DetailBand: sheet.AddDetailGrid(1); break;
    case report::PageLayoutTailBand: sheet.AddPageLayoutTail(1); break;
    case report::ReportTailBand: sheet.AddReportTail(1); break;
    case report::PageFooterBand: sheet.AddPageFooter(1); break;
    case report::GroupHeaderBand: sheet.AddGroupHeader(1); break;
    case report::GroupTailBand: sheet.AddGroupTail(1); break;
    case report::TotalHeaderBand: sheet.AddTotalHeader(1); break;
    default: sheet.AddTotalTail(1); break;
    }
}

} // namespace

// Sets the flags afresh from the sheet, forgetting earlier choices. Without rows the default set
// applies; with rows a flag is on exactly when its band exists, so a sheet holding a page header
// and a detail band gets those two and no group or total flags.
void TForm_LReportDesign::InitBandFlags()
{
    const bool rows = RCReportControl1->RowCount() > 0;
    for (const unsigned char kind : report::bandOrder)
        if (kind != report::MasterDataBand)
            setBandFlag(kind, rows ? RCReportControl1->Band(kind) != nullptr : inDefaultSet(kind));
    setBandFlag(report::MasterDataBand, RCReportControl1->MasterData() != nullptr);
}

// Switches flags on but never off, so a band that is wanted but not yet created keeps its flag. It
// also revives the flag of a band that was turned off and is still on the sheet; ReportBandDelete
// must therefore run before the next ReportBandChange, which calls this.
void TForm_LReportDesign::MarkPresentBands()
{
    for (const unsigned char kind : report::bandOrder)
        if (RCReportControl1->Band(kind))
            setBandFlag(kind, true);
}

// Adds the flagged bands the sheet lacks and leaves existing ones alone, so repeated calls add
// nothing twice. A cleared flag just hides the panel here; removing the band is up to
// ReportBandDelete. The layout is updated once, after the loop.
void TForm_LReportDesign::ReportBandCreate()
{
    for (const unsigned char kind : report::bandOrder) {
        if (kind != report::MasterDataBand && bandFlag(kind) && !RCReportControl1->Band(kind))
            createBand(*RCReportControl1, kind);
        bandPanel(kind)->setVisible(bandFlag(kind));
    }
    RCReportControl1->UpdateLayout();
}

// The counterpart of ReportBandCreate: drops the bands whose flag is off, first their rows and
// then the band object.
void TForm_LReportDesign::ReportBandDelete()
{
    for (unsigned char kind = 1; kind <= report::highestBandKind; ++kind) {
        if (kind == report::MasterDataBand || bandFlag(kind) || !RCReportControl1->Band(kind))
            continue;
        // Row by row from the last, each through the sheet's own deletion so
        // that the undo ring records it.
        for (int i = RCReportControl1->RowCount() - 1; i >= 0; --i) {
            if (RCReportControl1->GetRow(i)->BandKind != kind)
                continue;
            // DeleteRows works on the selection, so whatever the user had selected is cleared
            // first. Going from the last row up keeps the remaining indices valid: deleting row 4
            // does not move row 3.
            RCReportControl1->ClearSelection();
            RCReportControl1->SelectCellAt(i, 0);
            RCReportControl1->DeleteRows();
        }
        RCReportControl1->DetachBand(kind);
        bandPanel(kind)->hide();
    }
    RCReportControl1->update();
}

// Places the side panels beside their bands' rows and then refills the object tree. Call it after
// changes to rows, heights or scroll position.
void TForm_LReportDesign::ReportBandChange()
{
    // 报表区域设置 is there for a sheet that has rows.
    ReportArea1->setEnabled(RCReportControl1->RowCount() > 0);
    MarkPresentBands();
    const int scrolled = Report_ScrollBox->verticalScrollBar()->value();
    for (const unsigned char kind : report::bandOrder) {
        QFrame *panel = bandPanel(kind);
        const TRCBand *band = RCReportControl1->Band(kind);
        // A panel is hidden when its band is missing or unwanted, or when the band counts more
        // rows than the whole sheet has.
        if (!band || !bandFlag(kind) || RCReportControl1->RowCount() < band->RowCount) {
            panel->hide();
            continue;
        }
        int top = -1;
        int height = 0;
        int found = 0;
        for (const auto &row : RCReportControl1->Rows) {
            if (row->BandKind != kind || found == band->RowCount)
                continue;
            // The first matching row gives the top and the heights are added up, which fits as
            // long as a band's rows lie together. Rows beyond the band's own count are passed
            // over.
            if (top < 0)
                top = RCReportControl1->RowTop(row->Index);
            height += RCReportControl1->RowHeight(row->Index);
            ++found;
        }
        // Sheet position to panel position: two rows of 30 starting at 100, scrolled by 40, give a
        // top of 100 - 40 + 3 = 63 and a height of 60. With no row found the top counts as 0 and
        // the height is 0.
        panel->setGeometry(panel->x(), std::max(top, 0) - scrolled + 3, panel->width(), height);
        panel->show();
    }
    ReportItemChange();
}

// Rebuilds the tree from nothing as report, bands, rows and cells. The very first call just makes
// the inspector and returns with the tree unfilled, so a caller that needs the contents must call
// again.
void TForm_LReportDesign::ReportItemChange()
{
    if (!Inspector) {
        Inspector = new TCustToolForm(this);
        return;
    }
    Inspector->Item_ComboBox->clear();
    QTreeWidget *tree = Inspector->Tree;
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {QStringLiteral("报表主对象")});
    root->setData(0, ImageIndexRole, ReportImage);
    for (const unsigned char kind : report::bandOrder) {
        if (!RCReportControl1->Band(kind))
            continue;
        // A band without rows still gets its node, with nothing beneath it.
        auto *bandNode = new QTreeWidgetItem(root, {bandCaption(kind)});
        bandNode->setData(0, ImageIndexRole, BandImage);
        for (const auto &row : RCReportControl1->Rows) {
            if (row->BandKind != kind)
                continue;
            auto *rowNode = new QTreeWidgetItem(bandNode, {rowCaption(row->Index)});
            rowNode->setData(0, ImageIndexRole, RowImage);
            for (const auto &cell : row->Cells) {
                auto *cellNode =
                    new QTreeWidgetItem(rowNode, {cell->Text.isEmpty() ? QStringLiteral("(空列)") : cell->Text});
                cellNode->setData(0, ImageIndexRole, CellImage);
            }
        }
    }
    // The rebuild discards the old nodes and with them what the user had opened or selected; just
    // the root is expanded again.
    root->setExpanded(true);
}

// Brings the inspector in line with the current cell. While it is missing or hidden nothing is
// refreshed, the tree included; ObjectManagerClick refills the tree when it opens the inspector.
void TForm_LReportDesign::ObjectRefresh()
{
    TRCReportCell *cell = RCReportControl1->CurrentCell;
    if (!cell)
        RCReportControl1->setFocus();
    if (!Inspector || !Inspector->isVisible())
        return;
    // Busy covers the clearing alone and is down again before the cell's properties are shown.
    Inspector->Busy = true;
    Inspector->HideEditors();
    Inspector->ClearProperties();
    Inspector->Grid->update();
    Inspector->Tree->viewport()->update();
    Inspector->Busy = false;
    // A cell that belongs to no row has no position to pass on, so the property grid then stays
    // empty.
    if (cell && cell->Line)
        Inspector->ShowCellProperties(RCReportControl1->SelectedRow, cell->Line->PositionOf(cell));
    ReportItemChange();
}

void TForm_LReportDesign::ObjectManagerClick()
{
    // On first use this call creates the inspector and the next one fills the tree; afterwards a
    // single refill is enough.
    if (!Inspector)
        ReportItemChange();
    ReportItemChange();
    Inspector->Sheet = RCReportControl1;
    Inspector->show();
    Inspector->raise();
}
