// Painting of the grid core: the grid lines and cell backgrounds of the
// four regions (fixed corner, fixed rows over the scrolling columns, fixed
// columns over the scrolling rows, the scrolling area), the raised edges of
// fixed cells, the focus rectangle, the area beyond the last cell, and the
// dotted markers of column sizing and moving.
//
// A paint changes nothing of the grid's state; cells outside the clip
// rectangle are skipped, so the cost follows the area repainted.
#include "TnGrid/TnCustomGrid.h"

#include <QPaintEvent>
#include <QPainter>

using namespace TnGrids;

namespace {

// Where the first cell of a region starts; the scrolling columns of a
// single-column grid start left of the region by the pixel offset.
QPoint regionOrigin(const QRect &region, const TGridAxisDrawInfo &horz, bool scrollingCols)
{
    // With a region starting at 50 and an offset of 12, the first cell starts at 38; the clip set
    // by the callers cuts off the 12 pixels that would cover the fixed columns.
    return {region.left() - (scrollingCols ? horz.Offset : 0), region.top()};
}

void drawDottedRect(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(clBlack, 1, Qt::DotLine));
    // A rectangle drawn with a pen of width 1 covers one pixel more to the right and below than
    // its size, so it is shrunk by one to stay inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

// Paints in layers: lines, then cells with their own edges and focus marks, then the outline of
// selected rows, the empty area and finally the drag markers, which depend on what is already
// drawn.
void TTnCustomGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Lends the local painter to the drawing methods and to DrawCell. It is valid only during this
    // call and is reset at the end, so nothing may hold on to it.
    canvas = &painter;
    const QRect clip = event->rect();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridAxisDrawInfo &horz = info.Horz;
    const TGridAxisDrawInfo &vert = info.Vert;
    const int fixedWidth = horz.FixedBoundary;
    const int fixedHeight = vert.FixedBoundary;
    // The four regions meet at the fixed boundaries. With boundaries of 50 and 20 and a grid
    // ending at 300 and 200, the scrolling area is 250 by 180 pixels at (50,20).
    const QRect corner(0, 0, fixedWidth, fixedHeight);
    const QRect fixedRowsArea(fixedWidth, 0, horz.GridBoundary - fixedWidth, fixedHeight);
    const QRect fixedColsArea(0, fixedHeight, fixedWidth, vert.GridBoundary - fixedHeight);
    const QRect scrollingArea(fixedWidth, fixedHeight, horz.GridBoundary - fixedWidth, vert.GridBoundary - fixedHeight);

    if (horz.EffectiveLineWidth > 0 || vert.EffectiveLineWidth > 0) {
        // Silver lines would vanish on a silver background, so gray is used there.
        const QColor lineColor = color.rgb() == clSilver.rgb() ? clGray : clSilver;
        const TGridOptions fixedLines = options & (goFixedVertLine | goFixedHorzLine);
        // The data lines expressed with the fixed options' bits, so one
        // drawing routine serves both.
        TGridOptions dataLines;
        if (options & goVertLine)
            dataLines |= goFixedVertLine;
        if (options & goHorzLine)
            dataLines |= goFixedHorzLine;
        // Lines that are switched off are still painted, in the region's background colour,
        // because cells do not cover the gaps between them.
        drawLines(info, corner, 0, 0, fixedLines, clBlack, fixedColor);
        drawLines(info, fixedColsArea, 0, topLeft.y(), fixedLines, clBlack, fixedColor);
        drawLines(info, fixedRowsArea, topLeft.x(), 0, fixedLines, clBlack, fixedColor);
        drawLines(info, scrollingArea, topLeft.x(), topLeft.y(), dataLines, lineColor, color);
    }

    drawCells(info, corner, 0, 0, fixedColor, gdFixed, clip);
    drawCells(info, fixedRowsArea, topLeft.x(), 0, fixedColor, gdFixed, clip);
    drawCells(info, fixedColsArea, 0, topLeft.y(), fixedColor, gdFixed, clip);
    drawCells(info, scrollingArea, topLeft.x(), topLeft.y(), color, {}, clip);

    // With whole rows selected one dotted outline surrounds them all, in place of the one that
    // drawCells puts around a single cell.
    if ((options & goRowSelect) && defaultDrawing && IsActiveControl()) {
        const QRect rows = Selection();
        // The selection is cut to the visible cells first, allowing one partly visible cell at the
        // far end, as it may reach well beyond the window.
        const QRect first = CellRect(std::max(rows.left(), topLeft.x()), std::max(rows.top(), topLeft.y()));
        const QRect last = CellRect(std::min(rows.right(), horz.LastFullVisibleCell + 1),
                                    std::min(rows.bottom(), vert.LastFullVisibleCell + 1));
        if (!first.isEmpty())
            drawDottedRect(painter, first.united(last.isEmpty() ? first : last));
    }

    const QRect all = viewport()->rect();
    // The strip on the right takes the full height and the one below only the grid's width, so the
    // two do not overlap.
    painter.fillRect(QRect(horz.GridBoundary, 0, all.width() - horz.GridBoundary, all.height()), color);
    painter.fillRect(QRect(0, vert.GridBoundary, horz.GridBoundary, all.height() - vert.GridBoundary), color);
    drawDragMarkers(info);
    canvas = nullptr;
}

// Runs along the cells of one region and fills the gap behind each. Both directions use the fixed
// options' bits, and a direction that is off gets offColor.
void TTnCustomGrid::drawLines(const TGridDrawInfo &info, const QRect &region, int startCol, int startRow,
                              TGridOptions lineOptions, const QColor &onColor, const QColor &offColor)
{
    if (region.isEmpty())
        return;
    QPainter &painter = *canvas;
    painter.save();
    // Intersecting keeps the clip of the paint event in force while lines of half-visible cells
    // stay inside their region.
    painter.setClipRect(region, Qt::IntersectClip);
    const TGridAxisDrawInfo &horz = info.Horz;
    const TGridAxisDrawInfo &vert = info.Vert;
    // The starting index alone tells a fixed region from a scrolling one. Without fixed columns a
    // start at 0 counts as scrolling; the fixed column regions are then empty and have returned
    // above.
    const bool scrollingCols = startCol >= fixedCols;
    const int endCol = scrollingCols ? colCount : fixedCols;
    const int endRow = startRow >= fixedRows ? rowCount : fixedRows;
    const QPoint origin = regionOrigin(region, horz, scrollingCols);

    auto verticalLines = [&] {
        if (horz.EffectiveLineWidth == 0)
            return;
        const QColor lineColor = lineOptions & goFixedVertLine ? onColor : offColor;
        int x = origin.x();
        for (int col = startCol; col < endCol && x <= region.right(); ++col) {
            const int extent = horz.extentOf(col);
            // A hidden cell takes up no room and has no line either; otherwise its neighbours
            // would be parted by a double line.
            if (extent <= 0)
                continue;
            // From 50, a cell of 64 pixels puts its line at 114; with a line width of 1 the next
            // cell starts at 115.
            x += extent;
            painter.fillRect(QRect(x, region.top(), horz.EffectiveLineWidth, region.height()), lineColor);
            x += horz.EffectiveLineWidth;
        }
    };
    auto horizontalLines = [&] {
        if (vert.EffectiveLineWidth == 0)
            return;
        const QColor lineColor = lineOptions & goFixedHorzLine ? onColor : offColor;
        int y = origin.y();
        for (int row = startRow; row < endRow && y <= region.bottom(); ++row) {
            const int extent = vert.extentOf(row);
            if (extent <= 0)
                continue;
            y += extent;
            painter.fillRect(QRect(region.left(), y, region.width(), vert.EffectiveLineWidth), lineColor);
            y += vert.EffectiveLineWidth;
        }
    };
    // The direction whose lines are switched on goes last, so its colour
    // wins where the lines cross.
    if (lineOptions & goFixedHorzLine) {
        verticalLines();
        horizontalLines();
    } else {
        horizontalLines();
        verticalLines();
    }
    painter.restore();
}

// Walks the same positions as drawLines, so the cells fit exactly between the lines. For each cell
// touched by the clip it builds the state, prepares the background, calls DrawCell and adds edges
// or focus on top.
void TTnCustomGrid::drawCells(const TGridDrawInfo &info, const QRect &region, int startCol, int startRow,
                              const QColor &fillColor, TGridDrawState includeState, const QRect &clip)
{
    if (region.isEmpty() || !region.intersects(clip))
        return;
    QPainter &painter = *canvas;
    painter.save();
    painter.setClipRect(region, Qt::IntersectClip);
    const TGridAxisDrawInfo &horz = info.Horz;
    const TGridAxisDrawInfo &vert = info.Vert;
    const bool scrollingCols = startCol >= fixedCols;
    const int endCol = scrollingCols ? colCount : fixedCols;
    const int endRow = startRow >= fixedRows ? rowCount : fixedRows;
    const QPoint origin = regionOrigin(region, horz, scrollingCols);
    const QRect selection = Selection();
    const bool focused = IsActiveControl();

    int y = origin.y();
    for (int row = startRow; row < endRow && y <= region.bottom(); ++row) {
        const int height = vert.extentOf(row);
        if (height <= 0)
            continue;
        int x = origin.x();
        for (int col = startCol; col < endCol && x <= region.right(); ++col) {
            const int width = horz.extentOf(col);
            if (width <= 0)
                continue;
            const QRect where(x, y, width, height);
            // Advanced before the clip test, so a skipped cell still shifts the ones after it.
            x += width + horz.EffectiveLineWidth;
            if (!where.intersects(clip))
                continue;
            TGridDrawState state = includeState;
            // The current cell counts as focused only while the grid is active; without the focus
            // it is painted as merely selected.
            if (focused && current == QPoint(col, row))
                state |= gdFocused;
            if (selection.contains(col, row))
                state |= gdSelected;
            // The open editor shows the focused cell.
            if ((state & gdFocused) && (options & goEditing) && editorMode)
                continue;
            // Set for every cell, as DrawCell may have changed the painter's font for the one
            // before.
            painter.setFont(font());
            if (defaultDrawing) {
                // The focused cell of a selection keeps the plain background so that it stands
                // out, unless the options ask for it to be highlighted too.
                const bool highlighted = (state & gdSelected) &&
                                         (!(state & gdFocused) || (options & (goDrawFocusSelected | goRowSelect)));
                painter.fillRect(where, highlighted ? clHighlight : fillColor);
                painter.setPen(highlighted ? clHighlightText : clWindowText);
            }
            // Called with or without default drawing. Without it the background and text colour
            // are not prepared, and drawing them is up to this call.
            DrawCell(col, row, where, state);
            // Edges come after the contents, which could otherwise paint over them.
            if (defaultDrawing && (state & gdFixed))
                drawFixedEdges(info, where);
            // No dotted frame where the editor is permanently shown, nor with whole rows selected,
            // where paintEvent draws a common outline.
            if (defaultDrawing && (state & gdFocused) &&
                (options & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor) &&
                !(options & goRowSelect))
                drawDottedRect(painter, where);
        }
        y += height + vert.EffectiveLineWidth;
    }
    painter.restore();
}

void TTnCustomGrid::drawFixedEdges(const TGridDrawInfo &info, const QRect &cell)
{
    const bool vertical = options & goFixedVertLine;
    const bool horizontal = options & goFixedHorzLine;
    if (!vertical && !horizontal)
        return;
    // Where the line of one direction is off, the edge reaches over the
    // line's place so that the cells join.
    QRect edge = cell;
    // A cell of 64 pixels beside a line of 1 gets an edge 65 wide. Both directions off has
    // returned above, so at most one side is extended.
    if (!vertical)
        edge.setWidth(edge.width() + info.Horz.EffectiveLineWidth);
    else if (!horizontal)
        edge.setHeight(edge.height() + info.Vert.EffectiveLineWidth);
    QPainter &painter = *canvas;
    // Shadows are painted before highlights, so at the top right and bottom left corners the
    // highlight wins the shared pixel.
    if (vertical)
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), clBtnShadow);
    if (horizontal)
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), clBtnShadow);
    if (vertical)
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), clBtnHighlight);
    if (horizontal)
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), clBtnHighlight);
}

void TTnCustomGrid::drawDragMarkers(const TGridDrawInfo &info)
{
    QPainter &painter = *canvas;
    painter.save();
    // Inverts the pixels already there, so a marker shows on light and dark cells alike; this is
    // why it has to be drawn after everything else.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    switch (gridState) {
    case TGridState::gsColSizing:
        painter.setPen(QPen(clBlack, 1, Qt::DotLine));
        painter.drawLine(sizingPos, 0, sizingPos, info.Vert.GridBoundary);
        break;
    case TGridState::gsRowSizing:
        painter.setPen(QPen(clBlack, 1, Qt::DotLine));
        painter.drawLine(0, sizingPos, info.Horz.GridBoundary, sizingPos);
        break;
    case TGridState::gsColMoving: {
        const QRect cell = CellRect(movePos, 0);
        if (!cell.isEmpty()) {
            // The bar stands on the side where the column would go in. Dragging column 2 to 5
            // marks the right edge of column 5, dragging it to 1 the left edge of column 1.
            const int x = movePos > moveIndex ? cell.right() + 1 : cell.left();
            // Centred on the edge: for x = 100 it covers the pixels 98 to 102.
            painter.fillRect(QRect(x - 2, 0, 5, info.Vert.GridBoundary), QBrush(clBlack, Qt::Dense4Pattern));
        }
        break;
    }
    case TGridState::gsRowMoving: {
        const QRect cell = CellRect(0, movePos);
        if (!cell.isEmpty()) {
            const int y = movePos > moveIndex ? cell.bottom() + 1 : cell.top();
            painter.fillRect(QRect(0, y - 2, info.Horz.GridBoundary, 5), QBrush(clBlack, Qt::Dense4Pattern));
        }
        break;
    }
    default:
        break;
    }
    painter.restore();
}
