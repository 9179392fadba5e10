// Taking the rows of a page apart for the next one.
#include "report/RCRecycledRows.h"

#include "report/RCReportLine.h"

namespace report {

RecycledRows::RecycledRows(Rows taken)
    : rows(std::move(taken))
{
    for (const auto &row : rows) {
        for (auto &cell : row->Cells) {
            if (row->Sheet)
                row->Sheet->forgetCell(cell.get());
            // Every cell of the page is taken, so both ends of each merge
            // link go at once.
            cell->MergeOwner = nullptr;
            cell->Slaves.clear();
            cell->Line = nullptr;
            cell->Picture = QImage();
            cell->Font.reset();
            if (cell->OwnFont.use_count() != 1)
                cell->OwnFont = std::make_shared<TRCFont>();
            cell->Font = cell->OwnFont;
            cells.push_back(std::move(cell));
        }
        row->Cells.clear();
        row->Sheet = nullptr;
        row->Index = 0;
    }
}

std::unique_ptr<TRCReportLine> RecycledRows::row()
{
    return nextRow < rows.size() ? std::move(rows[nextRow++]) : std::make_unique<TRCReportLine>();
}

std::unique_ptr<TRCReportCell> RecycledRows::cell()
{
    return nextCell < cells.size() ? std::move(cells[nextCell++]) : std::make_unique<TRCReportCell>();
}

} // namespace report
