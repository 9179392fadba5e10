// The page engine: a sheet and its master data set turned into prepared
// pages. The data set is walked once; bands are laid out from the top of
// each page down, a page ends when the room left is too small, a group
// ends when the group field changes, and every finished page is kept as a
// report stream of its rows (only one page's rows exist as objects).
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"

#include <QBuffer>

namespace {

using namespace report;

class PageBuilder {
public:
    explicit PageBuilder(TRCReportControl &sheet)
        : sheet(sheet), data(sheet.MasterDataSet)
    {
        for (const auto &row : sheet.Rows)
            rowsOf[row->BandKind].push_back(row.get());
        for (const TRCReportLine *row : rowsOf[DetailBand])
            widestDetail = std::max(widestDetail, row->Rect.Right - row->Rect.Left);
    }

    void plainWalk();
    void groupedWalk();
    void staticPage();

private:
    int height(unsigned char kind) const { return sheet.BandHeights[kind]; }
    bool visible(unsigned char kind) const { return sheet.Band(kind) && sheet.Band(kind)->Visible; }
    bool atEnd() const { return !data || data->eof(); }
    int columnOffset(int column) const
    {
        return column * (widestDetail + (sheet.DetailGrid() ? sheet.DetailGrid()->ColumnGap : 0));
    }

    void place(bool show, Rows &target, unsigned char kind, int rowsHeight, int offset = 0);
    void emitDetail(Rows &target, int offset = 0);
    void startPage(bool withGroupTail);
    void emitPageHeaders(int page);
    void emitGroupAreaHeaders(int page, Rows &target, bool firstPageOnly);
    void emitTails(bool groupEnd);
    void emitFooter(Rows &target);
    void closePage();
    void closeReport(bool grouped);
    void layoutColumns();
    bool pageFull(int needed) const { return room - needed <= 0 && !details.empty(); }

    TRCReportControl &sheet;
    db::DataSet *data;
    std::array<std::vector<const TRCReportLine *>, highestBandKind + 1> rowsOf;
    int widestDetail = 0;
    Rows headers;
    Rows details;
    Rows tails;
    Rows columns;
    int room = 0;
    int layoutY = 0;
    bool withData = false;
};

void PageBuilder::place(bool show, Rows &target, unsigned char kind, int rowsHeight, int offset)
{
    if (show)
        for (const TRCReportLine *row : rowsOf[kind]) {
            const int rowHeight = row->GetHeight();
            target.push_back(sheet.EvaluateRow(*row, layoutY, layoutY + rowHeight, withData, offset));
            layoutY += rowHeight;
        }
    room -= rowsHeight;
}

void PageBuilder::emitDetail(Rows &target, int offset)
{
    withData = true;
    ++sheet.Output.rowInGroup;
    ++sheet.RecordsOnPage;
    place(true, target, DetailBand, height(DetailBand), offset);
}

void PageBuilder::startPage(bool withGroupTail)
{
    room = sheet.PageHeight - sheet.TopMargin - sheet.BottomMargin - height(PageLayoutTailBand) -
           height(PageFooterBand) - (withGroupTail ? height(GroupTailBand) : 0);
    layoutY = sheet.TopMargin;
    sheet.RecordsOnPage = 0;
    sheet.Output.page = sheet.CurrentPage;
}

void PageBuilder::emitGroupAreaHeaders(int page, Rows &target, bool firstPageOnly)
{
    const bool total = visible(TotalHeaderBand) && (page == 1 || !firstPageOnly);
    const TRCPageLayoutHeader *layout = sheet.PageLayoutHeader();
    if (layout && layout->PrintBeforeGroupHeader) {
        place(total, target, TotalHeaderBand, height(TotalHeaderBand));
        place(visible(GroupHeaderBand), target, GroupHeaderBand, height(GroupHeaderBand));
        place(visible(PageLayoutHeaderBand), target, PageLayoutHeaderBand, height(PageLayoutHeaderBand));
    } else {
        place(visible(PageLayoutHeaderBand), target, PageLayoutHeaderBand, height(PageLayoutHeaderBand));
        place(total, target, TotalHeaderBand, height(TotalHeaderBand));
        place(visible(GroupHeaderBand), target, GroupHeaderBand, height(GroupHeaderBand));
    }
}

void PageBuilder::emitPageHeaders(int page)
{
    if (!headers.empty())
        return;
    place(visible(PageHeaderBand), headers, PageHeaderBand, height(PageHeaderBand));
    const TRCReportHeader *report = sheet.ReportHeader();
    place(visible(ReportHeaderBand) && (page == 1 || report->RepeatOnEachPage), headers, ReportHeaderBand,
         height(ReportHeaderBand));
    emitGroupAreaHeaders(page, headers, true);
}

void PageBuilder::emitFooter(Rows &target)
{
    if (!visible(PageFooterBand))
        return;
    if (sheet.PageFooter()->PrintAtPageBottom)
        layoutY = sheet.PageHeight - sheet.BottomMargin - height(PageFooterBand);
    place(true, target, PageFooterBand, 0);
}

void PageBuilder::emitTails(bool groupEnd)
{
    const TRCPageLayoutTail *layout = sheet.PageLayoutTail();
    if (!layout) {
        place(groupEnd && visible(GroupTailBand), tails, GroupTailBand, height(GroupTailBand));
        place(visible(TotalTailBand), tails, TotalTailBand, height(TotalTailBand));
    } else if (layout->Visible) {
        const bool layoutTail = layout->PrintOnLastPage || !groupEnd;
        if (layout->PrintAfterGroupTail)
            place(layoutTail, tails, PageLayoutTailBand, 0);
        place(groupEnd && visible(GroupTailBand), tails, GroupTailBand, 0);
        place(visible(TotalTailBand), tails, TotalTailBand, 0);
        if (!layout->PrintAfterGroupTail)
            place(layoutTail, tails, PageLayoutTailBand, 0);
    }
    if (!groupEnd)
        emitFooter(tails);
}

void PageBuilder::closePage()
{
    Rows &page = sheet.PageRows;
    for (Rows *part : {&headers, &details, &tails})
        for (auto &row : *part)
            page.push_back(std::move(row));
    sheet.SavePageStream(sheet.CurrentPage);
    ++sheet.CurrentPage;
    headers.clear();
    details.clear();
    tails.clear();
    page.clear();
}

void PageBuilder::closeReport(bool grouped)
{
    if (room - height(ReportTailBand) - height(TotalTailBand) < 0) {
        emitFooter(tails);
        closePage();
        if (!grouped)
            sheet.PageRecordCounts.push_back(0);
        startPage(!grouped);
        emitPageHeaders(sheet.CurrentPage);
    }
    emitTails(true);
    place(visible(ReportTailBand), tails, ReportTailBand, height(ReportTailBand));
    emitFooter(tails);
}

void PageBuilder::layoutColumns()
{
    const int count = sheet.DetailGrid()->ColumnCount;
    for (int column = 1; column < count && !atEnd(); ++column) {
        const int offset = columnOffset(column);
        room = sheet.PageHeight - sheet.TopMargin - sheet.BottomMargin - height(PageLayoutTailBand) -
               height(GroupTailBand) - height(PageFooterBand);
        layoutY = sheet.TopMargin;
        place(visible(PageHeaderBand), columns, PageHeaderBand, height(PageHeaderBand), offset);
        place(visible(ReportHeaderBand) && sheet.ReportHeader()->RepeatOnEachPage, columns, ReportHeaderBand,
             height(ReportHeaderBand), offset);
        emitGroupAreaHeaders(sheet.CurrentPage, columns, false);
        while (!atEnd()) {
            emitDetail(columns, offset);
            data->next();
            if (room >= height(DetailBand))
                continue;
            if (visible(PageLayoutTailBand)) {
                const bool after = sheet.PageLayoutTail()->PrintAfterGroupTail;
                if (after)
                    place(true, columns, PageLayoutTailBand, 0, offset);
                place(visible(GroupTailBand), columns, GroupTailBand, 0, offset);
                if (!after)
                    place(true, columns, PageLayoutTailBand, 0, offset);
            }
            emitFooter(columns);
            break;
        }
    }
    // The further columns come first on the gathered page.
    for (auto &row : columns)
        sheet.PageRows.push_back(std::move(row));
    columns.clear();
}

void PageBuilder::plainWalk()
{
    withData = data && !data->isEmpty();
    do {
        startPage(true);
        emitPageHeaders(sheet.CurrentPage);
        while (!atEnd()) {
            if (pageFull(height(DetailBand))) {
                if (sheet.DetailGrid()->ColumnCount > 1)
                    layoutColumns();
                // The count covers the records of every column.
                sheet.PageRecordCounts.push_back(sheet.RecordsOnPage);
                emitTails(false);
                closePage();
                break;
            }
            emitDetail(details);
            data->next();
        }
    } while (!atEnd());
    sheet.RecordPageCount(sheet.CurrentPage, details);
    closeReport(false);
    closePage();
}

void PageBuilder::groupedWalk()
{
    TRCGroupHeader &group = *sheet.GroupHeader();
    bool breakOnGroup = false;
    do {
        startPage(false);
        if (!breakOnGroup || headers.empty()) {
            place(visible(PageHeaderBand), headers, PageHeaderBand, height(PageHeaderBand));
            place(visible(ReportHeaderBand) && (sheet.CurrentPage == 1 || sheet.ReportHeader()->RepeatOnEachPage),
                 headers, ReportHeaderBand, height(ReportHeaderBand));
        }
        emitGroupAreaHeaders(sheet.CurrentPage, headers, true);
        breakOnGroup = false;
        while (!atEnd()) {
            if (pageFull(height(DetailBand) + height(TotalTailBand) + height(GroupTailBand))) {
                sheet.RecordPageCount(sheet.CurrentPage, details);
                emitTails(true);
                emitFooter(tails);
                closePage();
                break;
            }
            emitDetail(details);
            const db::Value current = group.GetGroupValue();
            db::Value following = current;
            if (data->moveBy(1) == 1) {
                following = group.GetGroupValue();
                data->moveBy(-1);
            }
            group.GroupValue = current;
            if (following != current) {
                emitTails(true);
                sheet.Output.rowInGroup = 0;
                const int nextGroup = height(GroupHeaderBand) + height(TotalHeaderBand) + height(DetailBand) +
                                      height(TotalTailBand) + height(GroupTailBand);
                if (group.PageBreak || room - sheet.TopMargin - nextGroup < 0) {
                    sheet.RecordPageCount(sheet.CurrentPage, details);
                    emitFooter(tails);
                    closePage();
                    data->next();
                    breakOnGroup = true;
                    break;
                }
                room -= sheet.TopMargin;
            }
            data->next();
        }
    } while (!atEnd());
    sheet.RecordPageCount(sheet.CurrentPage, details);
    closeReport(true);
    closePage();
}

void PageBuilder::staticPage()
{
    layoutY = sheet.TopMargin;
    if (sheet.MasterDataSet)
        return;
    static constexpr unsigned char order[] = {1, 2, 3, 11, 9, 5, 10, 12, 6, 7, 8};
    const int count = sheet.DetailGrid() ? std::max(1, sheet.DetailGrid()->ColumnCount) : 1;
    for (int column = 0; column < count; ++column)
        for (const unsigned char kind : order) {
            const bool totals = kind == TotalHeaderBand || kind == TotalTailBand;
            place(visible(kind), sheet.PageRows, kind, 0, totals ? 0 : columnOffset(column));
        }
}

} // namespace

int TRCReportControl::BandHeight(unsigned char kind) const
{
    int height = 0;
    for (const auto &row : Rows)
        if (row->BandKind == kind)
            height += row->GetHeight();
    return height;
}

void TRCReportControl::RecordPageCount(int, const report::Rows &rows)
{
    int detailRows = 0;
    for (const auto &row : rows)
        detailRows += row->BandKind == report::DetailBand;
    const int perRecord = DetailGrid() && DetailGrid()->RowCount > 1 ? DetailGrid()->RowCount : 1;
    PageRecordCounts.push_back(detailRows / perRecord);
}

void TRCReportControl::SavePageStream(int page)
{
    const qsizetype previous = PageStreams.empty() ? 0 : PageStreams.back().size();
    PageStreams.resize(size_t(page));
    // Pages are much alike: room for the last one spares the regrowing.
    PageStreams.back().reserve(previous + previous / 4);
    QBuffer buffer(&PageStreams.back());
    buffer.open(QIODevice::WriteOnly);
    WriteReport(PageRows, buffer);
}

void TRCReportControl::ClearPages()
{
    PageStreams.clear();
    PageRecordCounts.clear();
}

void TRCReportControl::PriorPage() { CurrentPage = std::max(1, CurrentPage - 1); }
void TRCReportControl::NextPage() { CurrentPage = std::min(std::max(1, PageCount()), CurrentPage + 1); }

void TRCReportControl::PrepareReport()
{
    ClearPages();
    totalsByField.reset();
    Output = {};
    Output.sheet = this;
    PageRows.clear();
    CurrentPage = 1;
    PageBuilder builder(*this);
    if (!MasterDataSet || !DetailGrid()) {
        builder.staticPage();
        SavePageStream(1);
        RecordPageCount(1, PageRows);
        PageRows.clear();
        return;
    }
    for (unsigned char kind = 1; kind <= report::highestBandKind; ++kind)
        BandHeights[kind] = Band(kind) && Band(kind)->Visible ? BandHeight(kind) : 0;
    MasterDataSet->disableControls();
    struct ControlsBack {
        db::DataSet &data;
        ~ControlsBack() { data.enableControls(); }
    } back{*MasterDataSet};
    MasterDataSet->first();
    if (GroupHeader())
        builder.groupedWalk();
    else
        builder.plainWalk();
    CurrentPage = 1;
    totalsByField.reset();
}
