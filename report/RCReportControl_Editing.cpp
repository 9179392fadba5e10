// Structural editing of the sheet: appending and inserting rows, merging and
// splitting cells, clearing the report.
#include "report/RCReportControl.h"

#include <algorithm>
#include <cmath>
#include <map>

// Appends a copy of the last row directly below it. The sheet must already hold a row, since
// Rows.back() is read unchecked; AppendRow tests for that. The new index is the row count before
// the push: with five rows, 0 to 4, the copy becomes row 5.
void TRCReportControl::appendCopyOfLastRow()
{
    const TRCReportLine &last = *Rows.back();
    auto row = std::make_unique<TRCReportLine>();
    row->Sheet = this;
    row->SetTop(last.Top + last.GetHeight());
    row->CopyFrom(last, false);
    row->Index = RowCount();
    Rows.push_back(std::move(row));
}

void TRCReportControl::AppendRow()
{
    if (!CanAppendRow() || Rows.empty())
        return;
    // Evaluated anew at each call: before the append it yields the first cell of the old last row,
    // afterwards that of the new one. A row without cells yields an empty list.
    const auto firstOfLast = [this] {
        const TRCReportLine &last = *Rows.back();
        return last.Cells.empty() ? std::vector<TRCReportCell *>{}
                                  : std::vector<TRCReportCell *>{last.Cells.front().get()};
    };
    recordStep(0, 1, nullptr, firstOfLast(), false);
    appendCopyOfLastRow();
    recordStep(0, 1, nullptr, firstOfLast(), true);
    UpdateLayout();
}

void TRCReportControl::InsertRow()
{
    if (!CanInsertRow())
        return;
    TRCReportCell *first = Selection.front();
    TRCReportLine &target = *first->Line;
    auto made = std::make_unique<TRCReportLine>();
    TRCReportLine *row = made.get();
    row->Sheet = this;
    // The new row takes the target's top and index and goes in front of it. Until UpdateLayout
    // runs, both rows carry the same index, so nothing in between may rely on Line->Index.
    row->SetTop(target.Top);
    row->CopyFrom(target, true);
    row->Index = target.Index;
    Rows.insert(Rows.begin() + target.Index, std::move(made));
    const std::vector<TRCReportLine *> rows{row};
    recordStep(1, 1, &rows, {first}, false);
    UpdateLayout();
    recordStep(1, 1, &rows, {Selection.empty() ? first : Selection.front()}, true);
}

// Works in two stages. The selection, widened by the slaves of its blocks, is first checked for
// straight sides; then each row shrinks to its leftmost cell, and the topmost of those becomes
// owner of the others. Two rows of two cells end as one owner with one slave.
void TRCReportControl::MergeCells()
{
    if (Selection.size() < 2)
        return;
    // The loop runs over this copy because Selection grows inside it. The same copy restores the
    // selection when the merge is refused.
    const std::vector<TRCReportCell *> chosen = Selection;
    for (const TRCReportCell *cell : chosen)
        for (TRCReportCell *slave : cell->Slaves)
            if (!IsSelected(slave))
                Selection.push_back(slave);
    // Selected cells by row, left to right; the rows must span the same x.
    std::map<int, std::vector<TRCReportCell *>> byRow;
    for (TRCReportCell *cell : Selection)
        byRow[cell->Line->Index].push_back(cell);
    int left = 0;
    int right = 0;
    bool first = true;
    for (auto &[index, cells] : byRow) {
        std::sort(cells.begin(), cells.end(),
                  [](const TRCReportCell *a, const TRCReportCell *b) { return a->Left < b->Left; });
        const int rowLeft = cells.front()->Left;
        int rowRight = rowLeft;
        for (const TRCReportCell *cell : cells)
            rowRight = std::max(rowRight, cell->Left + cell->Width);
        // Rows spanning 40 to 200 and 40 to 180 have uneven right sides, so the merge is refused
        // before any cell has changed.
        if (!first && (rowLeft != left || rowRight != right)) {
            Selection = chosen;
            return;
        }
        left = rowLeft;
        right = rowRight;
        first = false;
    }
    std::vector<TRCReportCell *> remaining;
    for (auto &[index, cells] : byRow) {
        TRCReportCell *keeper = cells.front();
        for (size_t i = 1; i < cells.size(); ++i) {
            // The leftmost cell takes over the widths: 60, 40 and 50 give 150. The absorbed cell
            // is unselected before its row gives it up, so that Selection keeps no pointer to it.
            keeper->SetWidth(keeper->Width + cells[i]->Width);
            UnselectCell(cells[i]);
            cells[i]->Line->TakeCell(cells[i]);
        }
        remaining.push_back(keeper);
    }
    TRCReportCell *owner = remaining.front();
    for (size_t i = 1; i < remaining.size(); ++i)
        owner->AddSlave(remaining[i]);
    ClearSelection();
    SelectCell(owner);
    UpdateLayout();
}

void TRCReportControl::SplitHorizontally(int count)
{
    if (Selection.size() != 1)
        return;
    TRCReportCell *cell = Selection.front();
    const int width = cell->CellRect.Right - cell->CellRect.Left;
    // The width caps the number of pieces at about one per 12 pixels, rounded: a width of 100
    // allows 8. A width under 6 allows none, and nothing happens.
    const int pieces = std::min(count, int(std::trunc(width / 12.0 + 0.5)));
    if (pieces < 1)
        return;
    const int piece = width / pieces;
    const int rest = width % pieces;
    cell->SetWidth(piece);
    for (TRCReportCell *slave : cell->Slaves)
        slave->SetWidth(piece);
    TRCReportLine &row = *cell->Line;
    std::vector<TRCReportCell *> made;
    for (int i = 1; i < pieces; ++i) {
        // Each piece goes in directly right of the original, so the one made last, which carries
        // the remainder, stands next to it. Width 100 in three pieces reads 33, 34, 33 from left
        // to right.
        TRCReportCell *copy = row.InsertCell(row.PositionOf(cell) + 1);
        copy->CopyFrom(*cell, false);
        copy->SetWidth(i + 1 < pieces ? piece : piece + rest);
        made.push_back(copy);
    }
    const std::vector<TRCReportCell *> slaves = cell->Slaves;
    for (TRCReportCell *copy : made)
        for (TRCReportCell *slave : slaves) {
            TRCReportLine &slaveRow = *slave->Line;
            // The slaves' rows are cut in the same order as the owner's row, which keeps every new
            // slave under its new owner.
            TRCReportCell *below = slaveRow.InsertCell(slaveRow.PositionOf(slave) + 1);
            below->CopyFrom(*copy, false);
            below->Width = copy->Width;
            copy->AddSlave(below);
        }
    UpdateLayout();
}

void TRCReportControl::ClearReport()
{
    for (auto &band : bands)
        band.reset();
    PageStreams.clear();
    // The selection holds plain pointers into the rows, so it is emptied before they are
    // destroyed.
    Selection.clear();
    while (!Rows.empty())
        Rows.pop_back();
    update();
}

void TRCReportControl::SetRowCells(int ordinal, unsigned char bandKind, int count)
{
    TRCReportLine *row = nullptr;
    // The countdown runs just for rows of the wanted band, so ordinal 2 finds the third of them.
    for (const auto &candidate : Rows)
        if (candidate->BandKind == bandKind && ordinal-- == 0) {
            row = candidate.get();
            break;
        }
    if (!row)
        return;
    ClearSelection();
    for (const auto &cell : row->Cells)
        SelectCell(cell.get());
    // A row of one cell passes through unchanged. The split below needs exactly one selected cell,
    // hence the new selection.
    MergeCells();
    update();
    ClearSelection();
    SelectCell(row->Cells.front().get());
    SplitHorizontally(count);
}
