// Structural commands on the selected cells: adding, inserting and deleting
// cells and rows, dissolving a block, column widths. Whatever destroys
// cells takes them out of their blocks first, so no cell is left pointing
// at one that is gone; a deletion records every row and cell it removes.
#include "report/RCReportControl.h"

#include <algorithm>

// Called in pairs around a change: with `after` false for the before-snapshot, then with `after`
// true and the same kind and flag. Only the second call pushes the step, so an early return
// between the two would leave it half built.
void TRCReportControl::recordStep(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                                  const std::vector<TRCReportCell *> &cells, bool after)
{
    if (!recording())
        return;
    if (!after) {
        closeOpenStep();
        SaveUndoState(kind, flag, rows, cells);
        return;
    }
    SaveRedoState(kind, flag, rows, cells);
    PushUndo();
}

void TRCReportControl::AddCell()
{
    if (Selection.size() != 1)
        return;
    TRCReportCell *selected = Selection.front();
    TRCReportLine &row = *selected->Line;
    const TRCReportCell &last = *row.Cells.back();
    // The new cell starts at the right edge of the last one: a left of 300 and a width of 80 give
    // 380.
    const int left = last.Left + last.Width;
    recordStep(0, 0, nullptr, {selected}, false);
    TRCReportCell *made = row.InsertCell();
    made->CopyFrom(last, false);
    // Set after CopyFrom, so that a position taken over from the last cell cannot stand.
    made->Left = left;
    UpdateLayout();
    recordStep(0, 0, nullptr, {selected}, true);
}

void TRCReportControl::InsertCell()
{
    if (Selection.size() != 1)
        return;
    TRCReportCell *selected = Selection.front();
    TRCReportLine &row = *selected->Line;
    const std::vector<TRCReportLine *> rows{&row};
    recordStep(1, 0, &rows, {selected}, false);
    row.InsertCell(row.PositionOf(selected))->CopyFrom(*selected, false);
    recordStep(1, 0, &rows, {selected}, true);
    UpdateLayout();
}

void TRCReportControl::DeleteRows()
{
    if (Selection.empty())
        return;
    std::vector<TRCReportLine *> marked;
    // Several selected cells may share a row, so each row is collected once; a second entry would
    // be a dangling pointer after the first deletion.
    for (const TRCReportCell *cell : Selection)
        if (std::find(marked.begin(), marked.end(), cell->Line) == marked.end())
            marked.push_back(cell->Line);
    std::sort(marked.begin(), marked.end(),
              [](const TRCReportLine *a, const TRCReportLine *b) { return a->Index < b->Index; });
    // Both snapshots are taken before anything is deleted, because they read rows and cells that
    // no longer exist afterwards.
    if (recording()) {
        std::vector<TRCReportCell *> cells;
        for (const TRCReportLine *row : marked)
            for (const auto &cell : row->Cells)
                cells.push_back(cell.get());
        recordStep(2, 1, &marked, cells, false);
        recordStep(2, 1, &marked, cells, true);
    }
    ClearSelection();
    for (auto row = marked.rbegin(); row != marked.rend(); ++row) {
        invalidateRect((*row)->CalcRect());
        // A merged block can reach into rows that stay. Each cell is therefore taken out of its
        // owner's list and lets go of its own slaves before the row is destroyed.
        for (const auto &cell : (*row)->Cells) {
            if (cell->MergeOwner)
                cell->MergeOwner->RemoveSlave(cell.get());
            cell->ReleaseSlaves();
        }
        std::erase_if(Rows, [gone = *row](const auto &candidate) { return candidate.get() == gone; });
    }
    UpdateLayout();
}

void TRCReportControl::DeleteCells()
{
    if (Selection.empty())
        return;
    std::vector<TRCReportLine *> rows;
    for (const TRCReportCell *cell : Selection)
        if (rows.empty() || rows.back() != cell->Line)
            rows.push_back(cell->Line);
    if (recording()) {
        recordStep(2, 0, &rows, Selection, false);
        recordStep(2, 0, &rows, Selection, true);
    }
    // A dying cell leaves the selection by itself, its slaves with it.
    while (!Selection.empty()) {
        TRCReportCell *cell = Selection.back();
        invalidateRect(cell->CellRect);
        // Copied first, because ReleaseSlaves detaches the slaves and the loop below still has to
        // remove them, each from its own row.
        const std::vector<TRCReportCell *> slaves = cell->Slaves;
        cell->ReleaseSlaves();
        for (TRCReportCell *slave : slaves)
            slave->Line->TakeCell(slave);
        if (cell->MergeOwner)
            cell->MergeOwner->RemoveSlave(cell);
        cell->Line->TakeCell(cell);
    }
    // Counting down keeps the remaining indexes valid: erasing row 3 shifts only rows that were
    // already checked.
    for (size_t i = Rows.size(); i-- > 0;)
        if (Rows[i]->Cells.empty())
            Rows.erase(Rows.begin() + std::ptrdiff_t(i));
    UpdateLayout();
}

void TRCReportControl::UnmergeCell()
{
    if (!CanUnmerge())
        return;
    TRCReportCell *owner = Selection.front();
    // The areas are marked for repainting while the owner still lists its slaves.
    for (const TRCReportCell *slave : owner->Slaves)
        invalidateRect(slave->CellRect);
    owner->ReleaseSlaves();
    UpdateLayout();
}

void TRCReportControl::SetColumnWidth(int width)
{
    for (TRCReportCell *cell : Selection)
        cell->SetWidth(width);
}

QString TRCReportControl::ReplaceText(const QString &text, const QString &find, const QString &replacement)
{
    // The search is case-sensitive and only the first match changes: replacing "a" with "b" in
    // "a-a" gives "b-a". An empty `find` matches at 0, so the replacement lands in front, as it
    // does when nothing is found.
    const qsizetype at = text.indexOf(find);
    if (at < 0)
        return replacement + text;
    QString result = text;
    return result.replace(at, find.size(), replacement);
}
