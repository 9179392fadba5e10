// The band creators: a band object of the kind and its rows, placed so that
// the sheet's rows stay in the canonical band order.
#include "report/RCReportControl.h"

#include "report/RCVar.h"

#include <algorithm>

namespace {

int orderOf(unsigned char kind)
{
    const auto at = std::find(report::bandOrder.begin(), report::bandOrder.end(), kind);
    return at == report::bandOrder.end() ? -1 : int(at - report::bandOrder.begin());
}

// New rows of `kind` go before the first row of a band later in the order,
// or after a last row of a band earlier in it; a row in no band is neither.
bool comesLater(unsigned char rowKind, unsigned char kind)
{
    return rowKind != report::NoBand && orderOf(rowKind) > orderOf(kind);
}

bool comesEarlier(unsigned char rowKind, unsigned char kind)
{
    return rowKind != report::NoBand && orderOf(rowKind) < orderOf(kind);
}

} // namespace

void TRCReportControl::AddPageHeader(int rows) { addBand(report::PageHeaderBand, rows); }
void TRCReportControl::AddReportHeader(int rows) { addBand(report::ReportHeaderBand, rows); }
void TRCReportControl::AddPageLayoutHeader(int rows) { addBand(report::PageLayoutHeaderBand, rows); }
void TRCReportControl::AddMasterData(int rows) { addBand(report::MasterDataBand, rows); }
void TRCReportControl::AddDetailGrid(int rows) { addBand(report::DetailBand, rows); }
void TRCReportControl::AddPageLayoutTail(int rows) { addBand(report::PageLayoutTailBand, rows); }
void TRCReportControl::AddReportTail(int rows) { addBand(report::ReportTailBand, rows); }
void TRCReportControl::AddPageFooter(int rows) { addBand(report::PageFooterBand, rows); }
void TRCReportControl::AddTotalHeader(int rows) { addBand(report::TotalHeaderBand, rows); }
void TRCReportControl::AddGroupHeader(int rows) { addBand(report::GroupHeaderBand, rows); }
void TRCReportControl::AddGroupTail(int rows) { addBand(report::GroupTailBand, rows); }
void TRCReportControl::AddTotalTail(int rows) { addBand(report::TotalTailBand, rows); }

void TRCReportControl::addBand(unsigned char kind, int rows)
{
    if (rows <= 0 || (bands[kind] && bands[kind]->RowCount == rows))
        return;
    std::unique_ptr<TRCBand> band = report::makeBand(kind);
    band->Sheet = this;
    band->RowCount = rows;
    bands[kind] = std::move(band);
    // Band creators never record undo steps, whatever happens inside them.
    const RCVar::UndoRecordingPaused paused;
    insertBandRows(kind, rows);
}

void TRCReportControl::layoutAndShow(TRCReportLine &row)
{
    UpdateLayout();
    invalidateRect(row.Rect);
}

void TRCReportControl::insertBandRows(unsigned char kind, int rows)
{
    if (Rows.empty()) {
        auto first = std::make_unique<TRCReportLine>();
        first->BandKind = kind;
        first->Sheet = this;
        first->SetTop(TopMargin);
        // No cell narrower than the smallest cell of 10 pixels: the cells
        // are trunc(width / columns - 0.5) wide.
        const int columns = std::clamp(DefaultColumns, 1, std::max(1, int(UsableWidth / 10.5)));
        first->CreateCells(LeftMargin, columns, UsableWidth);
        first->Index = 0;
        Rows.push_back(std::move(first));
        layoutAndShow(*Rows.back());
        for (int i = 1; i < rows; ++i) {
            appendCopyOfLastRow();
            Rows.back()->BandKind = kind;
            layoutAndShow(*Rows.back());
        }
        return;
    }
    const auto later = std::find_if(Rows.begin(), Rows.end(),
                                    [kind](const auto &row) { return comesLater(row->BandKind, kind); });
    if (later != Rows.end()) {
        TRCReportLine *before = later->get();
        for (int i = 0; i < rows; ++i) {
            ClearSelection();
            SelectCell(before->Cells.empty() ? nullptr : before->Cells.front().get());
            const int index = before->Index;
            InsertRow();
            Rows[size_t(index)]->BandKind = kind;
        }
        return;
    }
    if (kind != report::PageFooterBand && !comesEarlier(Rows.back()->BandKind, kind))
        return;
    for (int i = 0; i < rows; ++i) {
        appendCopyOfLastRow();
        Rows.back()->BandKind = kind;
        layoutAndShow(*Rows.back());
    }
}
