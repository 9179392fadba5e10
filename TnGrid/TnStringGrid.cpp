// The string grid: its sparse cell storage, the edit-text exchange with the
// editor, cell drawing with the check images, and the press that toggles a
// check-box column.
#include "TnGrid/TnStringGrid.h"

#include "TnGrid/TnInplaceEditList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

using namespace TnGrids;

namespace {

// Grids beyond these sizes store in large sections (decided when a list is made).
constexpr int largeRowCount = 256;
constexpr int largeColCount = 512;

// The limit itself still counts as small: with a limit of 256, 256 rows give sections of 16 and
// 257 rows sections of 256.
TSPAQuantum quantumFor(int count, int limit) { return count > limit ? TSPAQuantum::SPALarge : TSPAQuantum::SPASmall; }

// The classic 13-pixel check box: a grey frame, a white face, a black tick.
QPixmap makeCheckImage(bool checked)
{
    const int side = TTnStringGrid::CheckImageSize;
    QPixmap image(side, side);
    image.fill(clWindow);
    QPainter painter(&image);
    painter.setPen(clGray);
    // The outline reaches one pixel past the given width and height, so 12 by 12 fills pixels 0 to
    // 12 of the 13.
    painter.drawRect(0, 0, side - 1, side - 1);
    if (checked) {
        painter.setPen(clBlack);
        // Three copies of the same two strokes, each a pixel lower, thicken the tick: the first
        // runs (3,5), (5,7), (9,3), the last (3,7), (5,9), (9,5).
        for (int dy = 0; dy < 3; ++dy) {
            painter.drawLine(3, 5 + dy, 5, 7 + dy);
            painter.drawLine(5, 7 + dy, 9, 3 + dy);
        }
    }
    return image;
}

[[noreturn]] void outOfRange() { throw EInvalidGridOperation(QString::fromLatin1(SIndexOutOfRange)); }

} // namespace

TTnStringGrid::TTnStringGrid(QWidget *parent) : TTnDrawGrid(parent)
{
    checkImages[0] = makeCheckImage(false);
    checkImages[1] = makeCheckImage(true);
}

TTnStringGrid::~TTnStringGrid() = default;

// --- storage

const TCellItem *TTnStringGrid::findCell(int col, int row) const
{
    // No range check is needed: the sparse lists answer null for a negative or never written
    // index, and SizeChanged empties whatever falls outside the grid.
    if (!data)
        return nullptr;
    const std::unique_ptr<TStringSparseList> *cells = data->Find(row);
    return cells && *cells ? (*cells)->Find(col) : nullptr;
}

TCellItem &TTnStringGrid::ensureCell(int col, int row)
{
    // Checked before anything is made, so a rejected write leaves no storage behind.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        outOfRange();
    if (!data)
        data = std::make_unique<RowList>(quantumFor(RowCount(), largeRowCount));
    std::unique_ptr<TStringSparseList> &cells = data->Ensure(row);
    if (!cells)
        cells = std::make_unique<TStringSparseList>(quantumFor(ColCount(), largeColCount));
    // A write also makes the views of its column and row. These calls touch only the view lists,
    // so the reference cells stays valid for the return.
    GetCols(col);
    GetRows(row);
    return cells->Ensure(col);
}

QString TTnStringGrid::GetCells(int ACol, int ARow) const
{
    const TCellItem *cell = findCell(ACol, ARow);
    return cell ? cell->Text : QString();
}

QObject *TTnStringGrid::GetObjects(int ACol, int ARow) const
{
    const TCellItem *cell = findCell(ACol, ARow);
    return cell ? cell->Object : nullptr;
}

void TTnStringGrid::SetCells(int ACol, int ARow, const QString &Value)
{
    ensureCell(ACol, ARow).Text = Value;
    cellChanged(ACol, ARow);
}

void TTnStringGrid::SetObjects(int ACol, int ARow, QObject *Value)
{
    ensureCell(ACol, ARow).Object = Value;
    cellChanged(ACol, ARow);
}

// Views are held by pointer and keep their position when rows or columns move, so a view of row 3
// then reads whatever row 3 now holds.
TStringGridStrings *TTnStringGrid::ensureView(ViewList &views, int position, int viewIndex)
{
    std::unique_ptr<TStringGridStrings> &view = views.Ensure(position);
    if (!view)
        view = std::make_unique<TStringGridStrings>(*this, viewIndex);
    return view.get();
}

TStringGridStrings *TTnStringGrid::GetRows(int Index)
{
    if (Index < 0 || Index >= RowCount())
        outOfRange();
    if (!rowViews)
        rowViews = std::make_unique<ViewList>(quantumFor(RowCount(), largeRowCount));
    // The sign tells the kinds apart: row 4 is passed as 5, column 4 as -5, and even row 0 and
    // column 0 differ, as 1 and -1.
    return ensureView(*rowViews, Index, Index + 1);
}

TStringGridStrings *TTnStringGrid::GetCols(int Index)
{
    if (Index < 0 || Index >= ColCount())
        outOfRange();
    if (!colViews)
        colViews = std::make_unique<ViewList>(quantumFor(ColCount(), largeColCount));
    return ensureView(*colViews, Index, ~Index);
}

void TTnStringGrid::cellChanged(int col, int row)
{
    if (updating)
        needsUpdating = true;
    else
        InvalidateCell(col, row);
    // The editor is refreshed at once, even while repaints are held back, unless the write came
    // from the editor through SetEditText.
    if (col == Col() && row == Row() && editUpdate == 0)
        InvalidateEditor();
}

void TTnStringGrid::SetUpdateState(bool value)
{
    updating = value;
    // Ending an update in which no cell was written repaints nothing.
    if (!updating && needsUpdating) {
        InvalidateGrid();
        needsUpdating = false;
    }
}

void TTnStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    if (!data)
        return;
    // RowCount and ColCount already give the new size here. Going from 10 rows to 6 empties rows 6
    // to 9, and dropping rows first leaves fewer for the column pass to visit.
    if (RowCount() < OldRowCount)
        data->ClearFrom(RowCount());
    if (ColCount() < OldColCount) {
        const int colCount = ColCount();
        data->ForAll([colCount](int, std::unique_ptr<TStringSparseList> &cells) { cells->ClearFrom(colCount); });
    }
}

void TTnStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // Each stored row shifts its own cells, while RowMoved below moves whole rows by pointer.
    // ForAll skips rows never written, so cells is not null in the lambda.
    if (data)
        data->ForAll([=](int, std::unique_ptr<TStringSparseList> &cells) { cells->MoveItem(FromIndex, ToIndex); });
    InvalidateGrid();
    TTnDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TTnStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (data)
        data->MoveItem(FromIndex, ToIndex);
    InvalidateGrid();
    TTnDrawGrid::RowMoved(FromIndex, ToIndex);
}

// --- the editor

TInplaceEdit *TTnStringGrid::CreateEditor() { return new TInplaceEditList(*this); }

QString TTnStringGrid::GetEditText(int ACol, int ARow)
{
    QString value = GetCells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TTnStringGrid::SetEditText(int ACol, int ARow, const QString &Value)
{
    {
        // The editor already shows this text: no reload from the cell.
        QScopedValueRollback guard(editUpdate, editUpdate + 1);
        // An unchanged text is not written, which saves a repaint and keeps an empty cell from
        // getting storage.
        if (Value != GetCells(ACol, ARow))
            SetCells(ACol, ARow, Value);
    }
    // Runs after the guard has ended, so a write to the current cell made from here does reload
    // the editor.
    TTnDrawGrid::SetEditText(ACol, ARow, Value);
}

void TTnStringGrid::EllipsisClicked()
{
    if (OnElippsisclicked)
        OnElippsisclicked(this, Col(), Row());
}

// --- drawing and the mouse

void TTnStringGrid::DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    TTnDrawGrid::DrawCell(ACol, ARow, ARect, AState);
    QPainter &painter = *Canvas();
    if (DefaultDrawing()) {
        // Every text is indented by a check box, so columns line up whether
        // or not they show checks.
        const int left = ARect.left() + 2 + CheckImageSize;
        painter.save();
        painter.setClipRect(ARect, Qt::IntersectClip);
        // For a cell starting at x = 0 the text begins at 15, past the check image on pixels 1 to
        // 13. QRect's right edge is inclusive, hence the + 1 in the width.
        painter.drawText(QRect(left, ARect.top() + 2, ARect.right() - left + 1, ARect.height() - 2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, GetCells(ACol, ARow));
        painter.restore();
    }
    const TTnColumn *column = Columns()->GetItem(ACol);
    const TTnCheckBox *checks = column->Checks();
    // Row 0 shows no check, nor do rows beyond the check list's count. DefaultDrawing has no say
    // here: the image is drawn either way.
    if (column->CheckFlag == 1 && checks && ARow != 0 && ARow < checks->Count())
        painter.drawPixmap(ARect.left() + 1, ARect.top() + 2, CheckImage(checks->GetChecked(ARow)));
}

// Works on the current cell, so the press must have moved Col and Row first. In a check column it
// returns true even when the row has no entry in the list, and MousePress then goes no further
// with the press.
bool TTnStringGrid::toggleCheck()
{
    const TTnColumn *column = Columns()->GetItem(Col());
    if (column->CheckFlag != 1)
        return false;
    // A disabled row cannot be ticked: a press clears it.
    if (TTnCheckBox *checks = column->Checks(); checks && Row() < checks->Count())
        checks->SetChecked(Row(), checks->GetEnabled(Row()) && !checks->GetChecked(Row()));
    if (EditorMode())
        InvalidateEditor();
    return true;
}

void TTnStringGrid::MousePress(QMouseEvent *event, bool doubleClick)
{
    // The cells' part runs first without the focus, so that the column the
    // press lands in decides whether this is a check toggle.
    PressCells(event, doubleClick, true, false);
    // The order matters: after a toggle FocusForPress is not even asked, and neither the focus
    // part nor MouseDown runs. They are also skipped when FocusForPress refuses.
    if (!toggleCheck() && FocusForPress()) {
        PressCells(event, doubleClick, false, true);
        const QPoint point = event->position().toPoint();
        MouseDown(event->button(), event->modifiers(), point.x(), point.y());
    }
    InvalidateGrid();
}
