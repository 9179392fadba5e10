// The sheet's construction, accessors, page size, layout and margins.
#include "report/RCReportControl.h"

#include "platform/db/Error.h"
#include "report/RCReport.h"
#include "report/RCVar.h"

#include <cmath>

namespace report {

// Never returns, so GetRow can index the list right after the range check that calls this.
void throwIndexError(int index)
{
    throw db::Error(QStringLiteral("列表索引越界 (%1)").arg(index));
}

} // namespace report

namespace {

// The page without any printer: A4 at 96 pixels per inch, as it always was.
constexpr int pageWidthWithoutPrinter = 768;
constexpr int pageHeightWithoutPrinter = 1058;

// Adding 0.5 before truncating rounds a half up for the positive sizes used here: 1058 at zoom 75
// is 793.5 and becomes 794, while 768 gives exactly 576.
int zoomed(int size, int zoom) { return int(std::trunc(size * zoom / 100.0 + 0.5)); }

} // namespace

// The pixel margins must be set before UpdatePageSize, which subtracts them from the page width to
// get UsableWidth.
TRCReportControl::TRCReportControl(QWidget *owner)
    : QWidget(owner), OwnerReport(RCVar::ActiveReport)
{
    RCVar::UndoRecording = true;
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    LeftMargin = MmToPixels(LeftMarginMM);
    RightMargin = MmToPixels(RightMarginMM);
    TopMargin = MmToPixels(TopMarginMM);
    BottomMargin = MmToPixels(BottomMarginMM);
    // The cast also yields null for a null owner, so a sheet without a parent becomes the global
    // sheet too. The sheet constructed last takes the place of any earlier one.
    if (!dynamic_cast<report::PrivateSheetOwner *>(owner))
        RCVar::ActiveReportControl = this;
    PrinterInfo.Sheet = this;
    if (RCReport::PrinterInstalled())
        PrinterInfo.LoadPapers();
    UpdatePageSize();
    UsableWidth = width() - LeftMargin - RightMargin;
    UsableHeight = height() - TopMargin - BottomMargin;
}

TRCReportControl::~TRCReportControl()
{
    closeEditor();
    // Rows go first, while the lists their cells unlink from still exist.
    Selection.clear();
    CurrentCell = LastSelectedCell = EditingCell = nullptr;
    PageRows.clear();
    // Members are destroyed in reverse order of declaration, so Selection and dragCells would be
    // gone before Rows. Cells dying with the member would then call forgetCell on destroyed
    // vectors; emptying Rows here keeps those vectors alive until the last cell is gone.
    while (!Rows.empty())
        Rows.pop_back();
}

TRCReportLine *TRCReportControl::GetRow(int index) const
{
    if (index < 0 || index >= RowCount())
        report::throwIndexError(index);
    return Rows[size_t(index)].get();
}

// A negative row or column means no cell and gives null, but a row past the end throws through
// GetRow.
TRCReportCell *TRCReportControl::GetCell(int row, int column) const
{
    if (row < 0 || column < 0)
        return nullptr;
    return GetRow(row)->GetCell(column);
}

// For this and RowTop a negative index counts as 0 pixels, while an index past the last row
// throws.
int TRCReportControl::RowHeight(int index) const { return index < 0 ? 0 : GetRow(index)->GetHeight(); }
int TRCReportControl::RowTop(int index) const { return index < 0 ? 0 : GetRow(index)->Top; }

int TRCReportControl::MmToPixels(double millimetres) const { return RCReport::MmToPixels(millimetres); }

// PageWidth and PageHeight stay in unzoomed page pixels; the zoom goes into the widget's size
// alone. At zoom 50 the page without a printer stays 768 by 1058 and the widget becomes 384 by
// 529.
void TRCReportControl::UpdatePageSize()
{
    // A printer that offers no usable paper leaves its sizes at 0; the
    // sheet then keeps the page it has without a printer.
    const bool printerPage =
        RCReport::PrinterInstalled() && PrinterInfo.PageWidthPx > 0 && PrinterInfo.PageHeightPx > 0;
    PageWidth = printerPage ? PrinterInfo.PageWidthPx : pageWidthWithoutPrinter;
    PageHeight = printerPage ? PrinterInfo.PageHeightPx : pageHeightWithoutPrinter;
    LastPageWidth = PageWidth;
    LastPageHeight = PageHeight;
    resize(zoomed(PageWidth, Zoom), zoomed(PageHeight, Zoom));
    // Taken from the page and not from width(), because the cells are laid out in page pixels and
    // must not change with the zoom.
    UsableWidth = PageWidth - LeftMargin - RightMargin;
}

// Runs in three passes over all rows: cells that own a merged block recalculate their height, then
// every row updates its cells, and only then are the rows stacked, since each top depends on the
// final heights above it.
void TRCReportControl::UpdateLayout()
{
    for (const auto &row : Rows)
        for (const auto &cell : row->Cells)
            if (!cell->Slaves.empty())
                cell->CalcHeight();
    for (const auto &row : Rows)
        row->UpdateCells();
    for (int i = 0; i < RowCount(); ++i) {
        TRCReportLine &row = *Rows[size_t(i)];
        // Inserting or erasing a row leaves the stored indexes stale until this renumbers them.
        // DeleteRows sorts by Index and insertBandRows uses it to find the new row.
        row.Index = i;
        // Works only from the top down, because each row reads the top just given to the one
        // before. With a top margin of 70 and heights of 20 and 30, the first three rows start at
        // 70, 90 and 120.
        row.SetTop(i == 0 ? TopMargin : Rows[size_t(i - 1)]->Top + Rows[size_t(i - 1)]->GetHeight());
        row.CalcRect();
    }
    update();
}

// The cast is unchecked: it relies on each slot holding the band that makeBand created for that
// same kind. There is no range check either, so callers pass the named band constants. An empty
// slot gives null.
template <typename Band> Band *TRCReportControl::bandAs(unsigned char kind) const
{
    return static_cast<Band *>(bands[kind].get());
}

// Unlike bandAs this accepts any kind, and one above the highest gives null just as an absent band
// does.
TRCBand *TRCReportControl::Band(unsigned char kind) const
{
    return kind <= report::highestBandKind ? bands[kind].get() : nullptr;
}

// Destroys the band object, so pointers obtained earlier from Band or the typed accessors dangle.
// With the slot empty, addBand no longer returns early for an equal row count.
void TRCReportControl::DetachBand(unsigned char kind)
{
    if (kind <= report::highestBandKind)
        bands[kind].reset();
}

TRCPageHeader *TRCReportControl::PageHeader() const { return bandAs<TRCPageHeader>(report::PageHeaderBand); }
TRCReportHeader *TRCReportControl::ReportHeader() const { return bandAs<TRCReportHeader>(report::ReportHeaderBand); }
TRCPageLayoutHeader *TRCReportControl::PageLayoutHeader() const
{
    return bandAs<TRCPageLayoutHeader>(report::PageLayoutHeaderBand);
}
TRCMasterData *TRCReportControl::MasterData() const { return bandAs<TRCMasterData>(report::MasterDataBand); }
TRCDetailGrid *TRCReportControl::DetailGrid() const { return bandAs<TRCDetailGrid>(report::DetailBand); }
TRCPageLayoutTail *TRCReportControl::PageLayoutTail() const
{
    return bandAs<TRCPageLayoutTail>(report::PageLayoutTailBand);
}
TRCReportTail *TRCReportControl::ReportTail() const { return bandAs<TRCReportTail>(report::ReportTailBand); }
TRCPageFooter *TRCReportControl::PageFooter() const { return bandAs<TRCPageFooter>(report::PageFooterBand); }
TRCGroupHeader *TRCReportControl::GroupHeader() const { return bandAs<TRCGroupHeader>(report::GroupHeaderBand); }
TRCGroupTail *TRCReportControl::GroupTail() const { return bandAs<TRCGroupTail>(report::GroupTailBand); }
TRCTotalHeader *TRCReportControl::TotalHeader() const { return bandAs<TRCTotalHeader>(report::TotalHeaderBand); }
TRCTotalTail *TRCReportControl::TotalTail() const { return bandAs<TRCTotalTail>(report::TotalTailBand); }

// Compares the address only and never reads the cell, which is already being destroyed. Since it
// erases from Selection, a loop that destroys selected cells must not hold an iterator into that
// list.
void TRCReportControl::forgetCell(const TRCReportCell *cell)
{
    std::erase(Selection, cell);
    if (CurrentCell == cell)
        CurrentCell = nullptr;
    if (LastSelectedCell == cell)
        LastSelectedCell = nullptr;
    if (EditingCell == cell)
        EditingCell = nullptr;
    if (dragCell == cell)
        dragCell = nullptr;
    std::erase(dragCells, cell);
}

void TRCReportControl::SetZoom(int percent)
{
    Zoom = percent;
    UpdatePageSize();
    update();
}

void TRCReportControl::SetRowHeight(int row, int height) { GetRow(row)->SetHeight(height); }

// Keeps the millimetre and pixel values in step. Exactly equal values return early and cost no
// layout; otherwise UpdateLayout moves the first row to the new top margin and the others after
// it.
void TRCReportControl::SetMargins(double left, double top, double right, double bottom)
{
    if (left == LeftMarginMM && top == TopMarginMM && right == RightMarginMM && bottom == BottomMarginMM)
        return;
    LeftMarginMM = left;
    TopMarginMM = top;
    RightMarginMM = right;
    BottomMarginMM = bottom;
    LeftMargin = MmToPixels(left);
    TopMargin = MmToPixels(top);
    RightMargin = MmToPixels(right);
    BottomMargin = MmToPixels(bottom);
    UpdateLayout();
}

// This and the next three setters pass the other margins back unchanged, so SetMargins remains the
// one place that converts them and lays out again.
void TRCReportControl::SetLeftMarginMM(double millimetres)
{
    SetMargins(millimetres, TopMarginMM, RightMarginMM, BottomMarginMM);
}

void TRCReportControl::SetTopMarginMM(double millimetres)
{
    SetMargins(LeftMarginMM, millimetres, RightMarginMM, BottomMarginMM);
}

void TRCReportControl::SetRightMarginMM(double millimetres)
{
    SetMargins(LeftMarginMM, TopMarginMM, millimetres, BottomMarginMM);
}

void TRCReportControl::SetBottomMarginMM(double millimetres)
{
    SetMargins(LeftMarginMM, TopMarginMM, RightMarginMM, millimetres);
}
