// The sheet's own clipboard: copy and cut take the selected cells' texts
// and display formats as values; paste writes them back in the same
// arrangement from the first selected cell. None of them records a step.
#include "report/RCReportControl.h"

void TRCReportControl::CopyCells()
{
    Clipboard.clear();
    for (const TRCReportCell *cell : Selection)
        Clipboard.push_back({cell->Line->Index, cell->ColumnIndex, cell->Text, cell->DisplayFormat});
}

void TRCReportControl::CutCells()
{
    CopyCells();
    for (TRCReportCell *cell : Selection) {
        cell->SetText(QString());
        cell->SetDisplayFormat(QString());
    }
    ClearSelection();
    // A text of another height changes its row's.
    UpdateLayout();
}

void TRCReportControl::PasteCells()
{
    if (Selection.empty() || Clipboard.empty())
        return;
    // Each entry lands where it lay from the one before; a place off the
    // sheet skips the entry and keeps the reference where it was.
    int row = Selection.front()->Line->Index;
    int column = Selection.front()->ColumnIndex;
    const auto cellAt = [this](int r, int c) -> TRCReportCell * {
        if (r < 0 || r >= RowCount() || c < 0 || c >= Rows[size_t(r)]->CellCount())
            return nullptr;
        return Rows[size_t(r)]->Cells[size_t(c)].get();
    };
    for (size_t i = 0; i < Clipboard.size(); ++i) {
        const ClipboardEntry &entry = Clipboard[i];
        const int r = i == 0 ? row : row + entry.Row - Clipboard[i - 1].Row;
        const int c = i == 0 ? column : column + entry.Column - Clipboard[i - 1].Column;
        TRCReportCell *target = cellAt(r, c);
        if (!target)
            continue;
        row = r;
        column = c;
        target->SetText(entry.Text);
        target->SetDisplayFormat(entry.DisplayFormat);
    }
    ClearSelection();
    // A text of another height changes its row's.
    UpdateLayout();
}
