// The cell grid under the data grid: columns and rows of given extents,
// fixed (non-scrolling) leading columns and rows, the current cell and its
// anchor, a horizontally scrolling range of columns, the in-place editor
// host, column sizing and moving with the mouse, and the drawing of line
// and cell regions.
//
// This is the part of a general grid that the data grid builds on; the
// string grid has a core of its own. It draws nothing by itself: the
// derived grid's Paint() calls DrawLines() and DrawCells() region by region
// and DrawCell() paints each cell.
//
// Geometry follows one rule everywhere (CalcDrawInfo): a cell takes its
// extent plus the effective line width; a negative extent hides the cell.
// Coordinates are viewport pixels at 96 DPI.
#pragma once

#include "TnGrid/DBGridTnTypes.h"
#include "platform/ui/MaskEdit.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <vector>

class QPainter;

// One axis of the grid as laid out for the current viewport.
struct TTnAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FirstGridCell = 0;      // first scrolling cell shown
    int FixedBoundary = 0;      // pixels taken by the fixed cells
    int FixedCellCount = 0;
    int FooterExtent = 0;       // pixels of the footer cells at the far end
    int FrozenExtent = 0;       // pixels of the frozen cells (the last fixed ones)
    int FullVisBoundary = 0;    // end of the last fully visible cell
    int GridBoundary = 0;       // end of the last cell shown (clipped to the extent)
    int GridCellCount = 0;
    int GridExtent = 0;         // available pixels
    int LastFullVisibleCell = 0;
    std::vector<int> Extents;   // extent of each cell, without lines

    int extentOf(int cell) const { return Extents[static_cast<size_t>(cell)]; }
};

class DataGridCore : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum GridOption : quint16 {
        goFixedVertLine = 1 << 0,
        goFixedHorzLine = 1 << 1,
        goVertLine = 1 << 2,
        goHorzLine = 1 << 3,
        goRangeSelect = 1 << 4,
        goColSizing = 1 << 5,
        goColMoving = 1 << 6,
        goEditing = 1 << 7,
        goTabs = 1 << 8,
        goRowSelect = 1 << 9,
        goAlwaysShowEditor = 1 << 10,
    };
    Q_DECLARE_FLAGS(GridOptions, GridOption)

    explicit DataGridCore(QWidget *parent = nullptr);
    ~DataGridCore() override;

    int ColCount() const { return colCount; }
    void SetColCount(int count);
    int RowCount() const { return rowCount; }
    void SetRowCount(int count);
    // The base grid's fixed columns and rows (clamped below the counts).
    int BaseFixedCols() const { return fixedCols; }
    void SetBaseFixedCols(int count);
    int FixedRows() const { return fixedRows; }
    void SetFixedRows(int count);

    int ColWidths(int col) const { return colWidths[static_cast<size_t>(col)]; }
    void SetColWidths(int col, int width);
    int RowHeights(int row) const { return rowHeights[static_cast<size_t>(row)]; }
    void SetRowHeights(int row, int height);
    int DefaultColWidth() const { return defaultColWidth; }
    int DefaultRowHeight() const { return defaultRowHeight; }
    // Every row that has no height of its own takes the new one.
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return lineWidth; }

    GridOptions BaseOptions() const { return options; }
    void SetBaseOptions(GridOptions value);

    int Col() const { return currentCol; }
    int Row() const { return currentRow; }
    int LeftCol() const { return leftCol; }
    void SetLeftCol(int col);
    int TopRow() const { return topRow; }
    // From the anchor to the current cell; whole rows with goRowSelect.
    QRect Selection() const;

    // Fully visible scrolling rows and columns.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    void CalcDrawInfo(TTnAxisDrawInfo &horizontal, TTnAxisDrawInfo &vertical) const;
    // Empty when the cell is not on screen.
    QRect CellRect(int col, int row) const;
    // (-1, -1) outside every cell.
    QPoint MouseCoord(int x, int y) const;

    bool EditorMode() const { return editorMode; }
    void SetEditorMode(bool on);
    ui::MaskEdit *InplaceEditor() const { return editor; }
    // True when the grid or its editor holds the keyboard focus.
    bool IsActiveControl() const;

    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateGrid();
    // The painter of the paint in progress; null outside a paint.
    QPainter *Canvas() const { return canvas; }

protected:
    // --- hooks of the derived grid
    // clip: the part of the viewport to paint.
    virtual void Paint(const QRect &clip) = 0;
    virtual void DrawCell(int col, int row, const QRect &rect, DBGridTn::TGridDrawState state) = 0;
    virtual ui::MaskEdit *CreateEditor() = 0;
    virtual bool CanEditShow() const;
    virtual QString GetEditText(int col, int row) const;
    virtual QString GetEditMask(int col, int row) const;
    virtual int GetEditLimit() const;
    // Each change the user makes in the editor.
    virtual void SetEditText(int col, int row, const QString &text);
    virtual bool SelectCell(int col, int row);
    virtual void ColWidthsChanged() {}
    virtual void ColumnMoved(int fromIndex, int toIndex);
    virtual void TopLeftChanged() {}
    // Cells of the far end of the row axis that stay out of the scrolling
    // (the data grid's footer rows) and frozen columns among the fixed ones.
    virtual int FooterCellCount() const { return 0; }
    // After UpdateEditor() loaded and placed the editor.
    virtual void EditorUpdated() {}
    // After the current cell moved (and, in the data grid, after anything
    // else that may have changed what the current cell shows).
    virtual void CurrentCellChanged() {}
    virtual int FrozenColCount() const { return 0; }

    // --- commands for the derived grid
    // Moves the current cell; the anchor follows when moveAnchor is set,
    // and the cell is scrolled into view when show is set.
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    void ShowEditor();
    void HideEditor();
    // Reloads the editor's text, mask and limit and places it.
    void UpdateEditor();
    void PlaceEditor();
    // True while the editor, being hidden, hands the focus back to the grid.
    bool EditorHandingFocus() const { return handingFocus; }

    // Draws one line region as the grid does: a line after each cell, in
    // onColor when the line option of that direction is set, else offColor.
    void DrawLines(const TTnAxisDrawInfo &horizontal, const TTnAxisDrawInfo &vertical,
                   const QRect &region, int startCol, int startRow, GridOptions lineOptions, const QColor &onColor,
                   const QColor &offColor) const;
    // Draws the cells of a region that meet the clip rectangle.
    void DrawCells(const TTnAxisDrawInfo &horizontal, const TTnAxisDrawInfo &vertical, const QRect &region,
                   int startCol, int startRow, DBGridTn::TGridDrawState baseState, const QRect &clip);

    // Base mouse handling for a press in a title row: starts sizing or moving
    // a column. True when it did.
    bool StartSizingOrMoving(const QPoint &position);
    // Ends what StartSizingOrMoving began; true when a column was being sized.
    bool FinishSizingOrMoving(const QPoint &position);
    bool IsSizingOrMoving() const { return gridState != GridState::Normal; }
    // The column border under the position in a fixed row, -1 when none.
    int SizingColumnAt(const QPoint &position) const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

    void updateHorizontalScrollBar();

private:
    enum class GridState { Normal, Sizing, Moving };
    int maxLeftCol() const;
    void hideEditorWindow();
    void clampCurrent();

    int colCount = 5;
    int rowCount = 5;
    int fixedCols = 1;
    int fixedRows = 1;
    std::vector<int> colWidths;
    std::vector<int> rowHeights;
    std::vector<bool> ownRowHeight;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    int lineWidth = 1;
    GridOptions options;
    int currentCol = 1;
    int currentRow = 1;
    int anchorCol = 1;
    int anchorRow = 1;
    int leftCol = 1;
    int topRow = 1;
    bool editorMode = false;
    QPointer<ui::MaskEdit> editor;
    QPainter *canvas = nullptr;
    bool handingFocus = false;

    GridState gridState = GridState::Normal;
    int sizingCol = -1;
    int sizingOrigin = 0;   // left edge of the column being sized
    int movingFrom = -1;
    QPoint pressPosition;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataGridCore::GridOptions)
