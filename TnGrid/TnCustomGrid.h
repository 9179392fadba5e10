// The grid engine of the non-data grids: columns and rows of given
// extents, leading fixed columns and rows, the current cell and its anchor,
// scrolling by whole cells (by pixels for a grid of one column), column and
// row sizing and moving with the mouse, the keyboard, and the in-place
// editor it hosts. It draws lines and fills cells; DrawCell paints each cell.
//
// Invariants: FixedCols < ColCount and FixedRows < RowCount; the current
// cell, the anchor and the top-left cell lie in the scrolling cells; Columns
// holds exactly one item per column. Geometry is in viewport pixels at 96
// DPI: a cell takes its extent plus the effective line width of its axis,
// a cell of extent 0 or less takes nothing and is hidden. Painting and
// hit-testing walk only the cells on screen, so their cost does not grow
// with the number of rows.
//
// Every error is an EInvalidGridOperation; a failed size change leaves the
// old counts in place.
#pragma once

#include "TnGrid/TnColumns.h"
#include "TnGrid/TnGridTypes.h"
#include "TnGrid/TnInplaceEdit.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// One axis of the grid as laid out for the current viewport.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;       // pixels taken by the fixed cells
    int GridBoundary = 0;        // end of the last cell shown (at most GridExtent)
    int GridExtent = 0;          // the client extent
    int LastFullVisibleCell = 0; // never below FirstGridCell
    int FullVisBoundary = 0;     // end of the last fully visible cell
    int FixedCellCount = 0;
    int FirstGridCell = 0;       // first scrolling cell shown
    int GridCellCount = 0;
    int Offset = 0;              // pixels the scrolling cells are shifted back
    const std::vector<int> *Extents = nullptr; // own extents, null for all default
    int DefaultExtent = 0;

    int extentOf(int cell) const
    {
        return Extents ? (*Extents)[static_cast<size_t>(cell)] : DefaultExtent;
    }
    // Pixels the cell takes on screen, its line included.
    int spanOf(int cell) const
    {
        const int extent = extentOf(cell);
        return extent > 0 ? extent + EffectiveLineWidth : 0;
    }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

class TTnCustomGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TTnCustomGrid(QWidget *parent = nullptr);
    ~TTnCustomGrid() override;

    int ColCount() const { return colCount; }
    void SetColCount(int value);
    int RowCount() const { return rowCount; }
    void SetRowCount(int value);
    int FixedCols() const { return fixedCols; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows; }
    void SetFixedRows(int value);

    int DefaultColWidth() const { return defaultColWidth; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight; }
    void SetDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void SetColWidths(int col, int value);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int value);
    int GridLineWidth() const { return gridLineWidth; }
    void SetGridLineWidth(int value);

    TnGrids::TGridOptions Options() const { return options; }
    void SetOptions(TnGrids::TGridOptions value);
    QColor FixedColor() const { return fixedColor; }
    void SetFixedColor(const QColor &value);
    QColor Color() const { return color; }
    void SetColor(const QColor &value);
    TnGrids::TScrollStyle ScrollBars() const { return scrollBars; }
    void SetScrollBars(TnGrids::TScrollStyle value);
    TnGrids::TBorderStyle BorderStyle() const { return borderStyle; }
    void SetBorderStyle(TnGrids::TBorderStyle value);
    bool DefaultDrawing() const { return defaultDrawing; }
    void SetDefaultDrawing(bool value);

    int Col() const { return current.x(); }
    int Row() const { return current.y(); }
    void SetRow(int value);
    int LeftCol() const { return topLeft.x(); }
    int TopRow() const { return topLeft.y(); }
    // From the anchor to the current cell, as (left, top) - (right, bottom).
    QRect Selection() const;
    int VisibleColCount() const;
    int VisibleRowCount() const;

    bool EditorMode() const { return editorMode; }
    void SetEditorMode(bool value);
    TInplaceEdit *InplaceEditor() const { return inplaceEdit; }
    TTnColumns *Columns() const { return columns.get(); }

    // Empty when the cell is not on screen.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; -1 for a coordinate outside the cells.
    QPoint MouseCoord(int X, int Y) const;
    void InvalidateCell(int ACol, int ARow);
    // Reloads the editor from the current cell and places it.
    void InvalidateEditor();
    void ShowEditor();
    void HideEditor();
    void UpdateEdit();

    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    // The column (row) goes to the end and the count drops by one.
    virtual void DeleteColumn(int ACol);
    virtual void DeleteRow(int ARow);

    // The painter of the paint in progress; null outside a paint.
    QPainter *Canvas() const { return canvas; }
    // True when the grid or its editor is its window's focus widget.
    bool IsActiveControl() const;

    TnGrids::TNotifyEvent OnClick;
    TnGrids::TNotifyEvent OnDblClick;
    TnGrids::TKeyEvent OnKeyDown;
    TnGrids::TKeyPressEvent OnKeyPress;
    TnGrids::TKeyEvent OnKeyUp;
    TnGrids::TMouseEvent OnMouseDown;
    TnGrids::TMouseMoveEvent OnMouseMove;
    TnGrids::TMouseEvent OnMouseUp;
    TnGrids::TMouseWheelUpDownEvent OnMouseWheelDown;
    TnGrids::TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

    // --- overridable operations and hooks
    virtual TInplaceEdit *CreateEditor();
    virtual bool CanEditShow() const;
    virtual void DrawCell(int ACol, int ARow, const QRect &ARect, TnGrids::TGridDrawState AState) = 0;
    virtual bool SelectCell(int ACol, int ARow);
    virtual bool CanEditAcceptKey(QChar) const { return true; }
    virtual bool CanGridAcceptKey(int, Qt::KeyboardModifiers) const { return true; }
    virtual QString GetEditText(int ACol, int ARow);
    virtual QString GetEditMask(int ACol, int ARow);
    virtual int GetEditLimit() const { return 0; }
    virtual void SetEditText(int ACol, int ARow, const QString &Value);
    virtual void ColumnMoved(int, int) {}
    virtual void RowMoved(int, int) {}
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void TopLeftChanged();
    // After the counts changed; the old counts are given.
    virtual void SizeChanged(int, int) {}
    // The drag checks of column and row moving; Origin and Destination are
    // cell indexes, Destination may be changed by the check.
    virtual bool BeginColumnDrag(int &, int &, const QPoint &) { return true; }
    virtual bool CheckColumnDrag(int &, int &, const QPoint &) { return true; }
    virtual bool EndColumnDrag(int &, int &, const QPoint &) { return true; }
    virtual bool BeginRowDrag(int &, int &, const QPoint &) { return true; }
    virtual bool CheckRowDrag(int &, int &, const QPoint &) { return true; }
    virtual bool EndRowDrag(int &, int &, const QPoint &) { return true; }
    // Scrolls the selection's anchor towards the directions of the pointer.
    virtual void TimedScroll(bool left, bool right, bool up, bool down);
    // The event hooks: each raises its event.
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    virtual void KeyPress(QChar &Key);
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // A setting of Columns changed.
    virtual void ColumnsChanged();
    // The press of the grid: focus, the cells' part, then MouseDown.
    virtual void MousePress(QMouseEvent *event, bool doubleClick);

    // --- commands for the derived grids
    void CalcDrawInfo(TGridDrawInfo &info) const;
    // Moves the current cell; raises "Grid index out of range" for a cell
    // outside the grid and does nothing when SelectCell refuses.
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    // MoveCurrent (showing the cell), UpdateEdit and Click.
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveAnchor(const QPoint &newAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    void InvalidateGrid();
    void InvalidateRect(const QRect &cells);
    // Takes the focus for a press; false when the grid did not get it.
    bool FocusForPress();
    // The grid's own reaction to a left press, without the focus and
    // without MouseDown. The cells' part: a double click, sizing, selecting
    // or moving the current cell. The rest: opening the editor on the
    // current cell, Click, and starting a row or column move. A press
    // runs both; the string grid runs them apart.
    void PressCells(QMouseEvent *event, bool doubleClick, bool cellsPart, bool restPart);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TInplaceEdit;
    friend class TTnColumns;

    // geometry (TnCustomGridGeometry.cpp)
    void calcAxis(TGridAxisDrawInfo &axis, int clientExtent) const;
    static int cellAt(const TGridAxisDrawInfo &axis, int coord);
    // Start of the cell on screen; none when it is not on screen.
    static std::optional<int> cellStart(const TGridAxisDrawInfo &axis, int cell);
    static int maxCell(const TGridAxisDrawInfo &axis, int start);
    QPoint calcMaxTopLeft(const QPoint &coord, const TGridDrawInfo &info) const;
    void calcSizingState(int x, int y, const TGridDrawInfo &info);
    void clampInView(const QPoint &coord);
    int singleColumnOverhang() const;

    // paint (TnCustomGridPaint.cpp)
    void drawLines(const TGridDrawInfo &info, const QRect &region, int startCol, int startRow,
                   TnGrids::TGridOptions lineOptions, const QColor &onColor, const QColor &offColor);
    void drawCells(const TGridDrawInfo &info, const QRect &region, int startCol, int startRow,
                   const QColor &fillColor, TnGrids::TGridDrawState includeState, const QRect &clip);
    void drawFixedEdges(const TGridDrawInfo &info, const QRect &cell);
    void drawDragMarkers(const TGridDrawInfo &info);

    // input (TnCustomGridInput.cpp)
    void moveAndScroll(int mouse, int cellHit, bool columns, const QPoint &point);
    // The focus went from the grid and its editor to another widget.
    void FocusLeft(Qt::FocusReason reason);

    // state changes (TnCustomGrid.cpp)
    void changeSize(int newColCount, int newRowCount);
    void initializeCells();
    void topLeftMoved(const QPoint &oldTopLeft);
    void scrollPixels(const QPoint &oldTopLeft, int oldOffset);
    void selectionMoved(const QRect &oldSelection);
    void updateScrollBars();
    void hideEdit();
    void writeEditText();
    void applyFrame();
    static void moveExtent(std::vector<int> &extents, int from, int to);
    static void moveAdjust(int &index, int from, int to);

    int colCount = 5;
    int rowCount = 5;
    int fixedCols = 1;
    int fixedRows = 1;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    std::vector<int> colWidths; // empty: every column has the default width
    std::vector<int> rowHeights;
    int gridLineWidth = 1;
    TnGrids::TGridOptions options = TnGrids::defaultGridOptions;
    QColor fixedColor = TnGrids::clBtnFace;
    QColor color = TnGrids::clWindow;
    TnGrids::TScrollStyle scrollBars = TnGrids::TScrollStyle::ssBoth;
    TnGrids::TBorderStyle borderStyle = TnGrids::TBorderStyle::bsSingle;
    bool defaultDrawing = true;

    QPoint current{1, 1};
    QPoint anchor{1, 1};
    QPoint topLeft{1, 1};
    int colOffset = 0;           // pixel scroll of a grid of one column
    QPoint editCell{-1, -1};     // the cell whose text the editor holds
    bool editorMode = false;
    QPointer<TInplaceEdit> inplaceEdit;
    std::unique_ptr<TTnColumns> columns;

    TGridState gridState = TGridState::gsNormal;
    int sizingIndex = -1;
    int sizingPos = 0;
    int sizingOfs = 0;
    int moveIndex = -1;
    int movePos = -1;
    QPoint lastMouse;            // last pointer position seen, for the timer
    QBasicTimer scrollTimer;     // 60 ms while selecting or moving
    int wheelRemainder = 0;
    bool updatingScrollBars = false;
    QPainter *canvas = nullptr;
};
