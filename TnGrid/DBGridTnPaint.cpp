// Painting the data grid: line regions, cell regions, and each cell.
//
// Painting only reads: record texts come from the link's window
// (TTnGridDataLink::textAt), the current record never moves, and no
// property changes (a silver grid draws its lines grey without changing
// LineColor).
#include "TnGrid/DBGridTn.h"

#include "TnGrid/DBGridTnPictures.h"
#include "TnGrid/TnGridDataLink.h"

#include <QPainter>
#include <cmath>

using namespace DBGridTn;

namespace {

// Paints the grid in three passes: grid lines, then cells, then the empty space to the right and
// below. Paint cuts the area into regions (titles, indicator and frozen columns, data, footers)
// and passes each with its first column and row, so scrolled and fixed parts can share the same
// drawing calls. DrawCell sorts a cell by its offsets into indicator, title, data or footer and
// sets font, pen and brush, which DrawCellText then relies on. While a data cell is drawn,
// paintingRecord names its row, so drawing handlers get the text of that row and not of the
// current record.
const QColor silver(192, 192, 192);       // clSilver
const QColor gray(128, 128, 128);         // clGray
const QColor highlight(0, 120, 215);      // clHighlight
const QColor highlightText(Qt::white);    // clHighlightText
const QColor grayText(109, 109, 109);     // clGrayText
const QColor buttonHighlight(Qt::white);  // clBtnHighlight
const QColor buttonShadow(160, 160, 160); // clBtnShadow

// Right and bottom are exclusive: between(0, 0, 10, 5) is 10 wide and 5 high, so regions that
// share a boundary do not overlap.
QRect between(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

} // namespace

void TCustomDBGridTn::Paint(const QRect &clip)
{
    TTnAxisDrawInfo h, v;
    CalcDrawInfo(h, v);
    QPainter &painter = *Canvas();
    const int footerTop = v.GridBoundary - v.FooterExtent;
    // Footers are the last rows of the grid: with 12 rows and 2 footers the first footer is row
    // 10.
    const int firstFooterRow = RowCount() - footerRowCount;

    if (h.EffectiveLineWidth > 0 || v.EffectiveLineWidth > 0) {
        const QColor line = color.rgb() == silver.rgb() ? gray : lineColor;
        const GridOptions fixedLines = BaseOptions() & (goFixedVertLine | goFixedHorzLine);
        const GridOptions dataLines = BaseOptions() & (goVertLine | goHorzLine);
        DrawLines(h, v, between(0, 0, h.FixedBoundary, v.FixedBoundary), 0, 0, fixedLines, Qt::black, fixedColor);
        DrawLines(h, v, between(h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary), LeftCol(), 0, fixedLines,
                  Qt::black, fixedColor);
        DrawLines(h, v, between(0, v.FixedBoundary, h.FixedBoundary, v.GridBoundary), 0, TopRow(), fixedLines,
                  Qt::black, fixedColor);
        // Frozen columns lie inside the fixed area but get the data line colour. They are drawn
        // over the fixed lines and stop one pixel short, so the line at the fixed boundary keeps
        // its black.
        if (fixedColsProperty > 1) {
            DrawLines(h, v,
                      between(h.FixedBoundary - h.FrozenExtent, v.FixedBoundary, h.FixedBoundary - 1, v.GridBoundary),
                      BaseFixedCols() - FrozenColCount(), TopRow(), fixedLines, line, color);
        }
        DrawLines(h, v, between(h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary), LeftCol(),
                  TopRow(), dataLines, line, color);
        if (footerRowCount > 0) {
            DrawLines(h, v, between(h.FixedBoundary, footerTop, h.GridBoundary, v.GridBoundary), LeftCol(),
                      firstFooterRow, dataLines, Qt::black, footerColor);
            if (BaseOptions() & goHorzLine) {
                // A black rule directly above the footers sets them off from the data. It starts
                // at the frozen columns and leaves out the indicator.
                painter.fillRect(between(h.FixedBoundary - h.FrozenExtent, footerTop - 1, h.GridBoundary, footerTop),
                                 Qt::black);
            }
        }
    }

    DrawCells(h, v, between(0, 0, h.FixedBoundary, v.FixedBoundary), 0, 0, gdFixed, clip);
    DrawCells(h, v, between(h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary), LeftCol(), 0, gdFixed, clip);
    // Cell regions end at footerTop, so data rows are not drawn into the footer area.
    DrawCells(h, v, between(0, v.FixedBoundary, h.FixedBoundary, footerTop), 0, TopRow(), gdFixed, clip);
    DrawCells(h, v, between(h.FixedBoundary, v.FixedBoundary, h.GridBoundary, footerTop), LeftCol(), TopRow(), {},
              clip);
    if (footerRowCount > 0) {
        DrawCells(h, v, between(h.FixedBoundary, footerTop, h.GridBoundary, v.GridBoundary), LeftCol(),
                  firstFooterRow, {}, clip);
        DrawCells(h, v, between(0, footerTop, h.FixedBoundary, v.GridBoundary), 0, firstFooterRow, gdFixed, clip);
    }

    const int width = viewport()->width();
    const int height = viewport()->height();
    // The two fills meet without overlapping: first the strip right of the columns down to the
    // last row, then everything below across the full width.
    painter.fillRect(between(h.GridBoundary, 0, width, v.GridBoundary), color);
    painter.fillRect(between(0, v.GridBoundary, width, height), color);
}

void TCustomDBGridTn::DrawCell(int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    QPainter &painter = *Canvas();
    // Negative values mark the fixed parts: with a title offset of 1, grid row 0 becomes data row
    // -1, a title, and grid row 1 is the first record.
    const int dataRow = ARow - titleOffset;
    const int dataCol = ACol - indicatorOffset;
    const bool fixed = AState & gdFixed;
    const bool bothLines = (gridOptions & dgRowLines) && (gridOptions & dgColLines);
    painter.save();
    if (fixed && dataCol < 0) {
        drawIndicatorCell(ARect, dataRow);
    } else if (TColumnTn *column = ColumnAtGridCol(ACol); !column || !column->Visible()) {
        painter.fillRect(ARect, color);
    } else if (dataRow < 0) {
        drawTitleCell(ARect, *column);
    } else {
        // Indicator and title cells are handled above, so a cell still flagged as fixed here
        // belongs to a frozen column.
        const bool frozen = fixed;
        QColor brush = frozen ? frozenColor : column->Color();
        painter.setFont(column->Font());
        if (!dataLink->isActive()) {
            painter.fillRect(ARect, brush);
        } else {
            // With footers the grid has rows past the last record, and these must not be drawn as
            // data or reach the drawing handlers.
            if (dataRow < dataLink->recordCount() || footerRowCount == 0) {
                db::Field *field = column->GetField();
                const QString text = field ? dataLink->textAt(dataRow, field->index()) : QString();
                QColor pen = Qt::black;
                if (HighlightCell(dataCol, dataRow, text, AState)) {
                    brush = highlight;
                    pen = highlightText;
                }
                // Comes after the highlight, so a disabled grid shows grey text on selected cells
                // too.
                if (!isEnabled())
                    pen = grayText;
                painter.setPen(pen);
                painter.setBrush(brush);
                // Set around the default drawing and both handlers, since PaintingText depends on
                // it. The -1 afterwards tells DefaultDrawColumnCell that no data cell is being
                // painted.
                paintingRecord = dataRow;
                if (defaultDrawing) {
                    if (IsCheckBoxColumn(column))
                        drawCheckBox(ARect, *column, dataRow, frozen);
                    else
                        DrawCellText(ARect, 2, 2, text, column->Alignment());
                }
                // DrawDataCell is only called while the columns are in their default state;
                // DrawColumnCell follows in either case and can draw over it.
                if (columns->GetState() == TDBGridTnColumns::State::Default)
                    DrawDataCell(ARect, field, AState);
                DrawColumnCell(ARect, dataCol, column, AState);
                paintingRecord = -1;
                // The dotted frame needs the grid to be the active control. dgAlwaysShowSelection
                // therefore keeps the highlight of an inactive grid but not the frame.
                if (defaultDrawing && (AState & gdSelected) &&
                    ((gridOptions & dgAlwaysShowSelection) || IsActiveControl()) && !(gridOptions & dgRowSelect) &&
                    updateLock == 0 && IsActiveControl()) {
                    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
                    painter.setBrush(Qt::NoBrush);
                    // A one-pixel outline reaches one pixel past the rectangle's width and height,
                    // so it is shrunk to stay inside the cell.
                    painter.drawRect(ARect.adjusted(0, 0, -1, -1));
                }
            }
            // With 12 rows, 2 footers and a title offset of 1, footers start at data row 9.
            if (footerRowCount > 0 && dataRow >= RowCount() - footerRowCount - titleOffset)
                drawFooterCell(ARect, dataRow, *column);
        }
    }
    painter.restore();
    // Frozen data cells get the raised edge too, because Paint draws them with gdFixed. Without
    // both kinds of lines there is no free pixel around the cell for it.
    if (fixed && bothLines)
        drawRaisedEdge(ARect);
}

void TCustomDBGridTn::drawIndicatorCell(const QRect &rect, int dataRow)
{
    QPainter &painter = *Canvas();
    painter.fillRect(rect, fixedColor);
    if (!dataLink->isActive() || dataRow < 0 || dataRow >= dataLink->recordCount())
        return;
    const db::DataSet &data = *DataSet();
    bool multiSelected = false;
    if (gridOptions & dgMultiSelect) {
        // The row is counted from the first record in the link's window: with the window starting
        // at 20, data row 3 is record 23.
        const db::Bookmark mark = data.bookmarkAt(dataLink->firstRow() + dataRow);
        multiSelected = bookmarks->IndexOf(mark) >= 0;
    }
    const bool current = dataRow == dataLink->activeRecord();
    if (!current && !multiSelected)
        return;
    IndicatorPicture picture = IndicatorPicture::Arrow;
    switch (data.state()) {
    case db::DataSetState::Edit:
        picture = IndicatorPicture::Edit;
        break;
    case db::DataSetState::Insert:
        picture = IndicatorPicture::Insert;
        break;
    case db::DataSetState::Browse:
        // In browse state a marked row gets a dot, or the combined arrow if it is also the current
        // one. A current row that is not marked keeps the plain arrow.
        if (multiSelected)
            picture = current ? IndicatorPicture::MultiArrow : IndicatorPicture::MultiDot;
        break;
    case db::DataSetState::Inactive:
        return;
    }
    const bool bothLines = (gridOptions & dgRowLines) && (gridOptions & dgColLines);
    const int frameOffset = bothLines ? 1 : 2;
    const QPixmap &mark = indicatorPicture(picture);
    const int x = rect.left() + rect.width() - mark.width() - frameOffset;
    // The top is added twice because the whole sum is halved: top 20, height 17 and a picture 11
    // high give (40 + 17 - 11) / 2 = 23, three pixels free above and below.
    const int y = (rect.top() + rect.top() + rect.height() - mark.height()) / 2;
    painter.drawPixmap(x, y, mark);
}

void TCustomDBGridTn::drawTitleCell(const QRect &rect, TColumnTn &column)
{
    QPainter &painter = *Canvas();
    const TColumnTnTitle &title = column.Title();
    const bool bothLines = (gridOptions & dgRowLines) && (gridOptions & dgColLines);
    const int frameOffset = bothLines ? 1 : 2;
    painter.setFont(title.Font());
    painter.setPen(Qt::black);
    // DrawCellText takes its background from the brush, so the title colour must be set here as
    // well as filled.
    painter.setBrush(title.Color());
    painter.fillRect(rect, title.Color());
    QRect textRect = rect;
    if (titleImages && title.ImageIndex() >= 0 && title.ImageIndex() < titleImages->size()) {
        const QPixmap &picture = titleImages->at(title.ImageIndex());
        painter.drawPixmap(textRect.topLeft(), picture);
        // Moves the text area past the picture. DrawCellText fills its whole rectangle and would
        // otherwise paint over the image.
        textRect.setLeft(textRect.left() + picture.width());
    }
    DrawCellText(textRect, frameOffset, frameOffset, title.Caption(), title.Alignment());
}

void TCustomDBGridTn::drawFooterCell(const QRect &rect, int dataRow, TColumnTn &column)
{
    QPainter &painter = *Canvas();
    // Turns the data row into a footer index: with 12 rows, 2 footers and a title offset of 1,
    // data row 9 gives 9 + 1 + 2 - 12 = 0 and row 10 gives 1.
    const TColumnFooter &footer = column.Footers(dataRow + titleOffset + footerRowCount - RowCount());
    painter.setFont(footer.Font() ? *footer.Font() : column.Font());
    painter.setPen(Qt::black);
    painter.setBrush(footerColor);
    DrawCellText(rect, 2, 2, footer.Value(), column.Alignment());
}

void TCustomDBGridTn::drawCheckBox(const QRect &rect, const TColumnTn &column, int dataRow, bool frozen)
{
    QPainter &painter = *Canvas();
    painter.fillRect(rect, frozen ? frozenColor : color);
    const db::Field *field = const_cast<TColumnTn &>(column).GetField();
    // A field that is missing or not Boolean leaves just the background, without a box.
    if (!field || field->kind() != db::FieldKind::Boolean)
        return;
    const db::Value value = dataLink->valueAt(dataRow, field->index());
    // A null value is drawn as an unchecked box.
    const QPixmap &picture = checkBoxPicture(!db::isNull(value) && value.toBool());
    // Halves round to the even number in the default rounding mode: a 13 pixel picture in a cell
    // 20 wide gives 3.5 and lands at 4, in one 18 wide 2.5 becomes 2.
    const int x = rect.left() + static_cast<int>(std::lrint((rect.width() - picture.width()) / 2.0));
    painter.drawPixmap(x, rect.top() + 2, picture);
    painter.setBrush(Qt::black);
}

// The cell grown by one pixel onto its lines, lit from the top left.
void TCustomDBGridTn::drawRaisedEdge(const QRect &rect)
{
    QPainter &painter = *Canvas();
    // QRect::right() is one less than left plus width, which would put the shadow inside the cell
    // instead of on the line beside it.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    painter.fillRect(QRect(rect.left(), bottom, rect.width() + 1, 1), buttonShadow);
    painter.fillRect(QRect(right, rect.top(), 1, rect.height() + 1), buttonShadow);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), buttonHighlight);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), buttonHighlight);
}

bool TCustomDBGridTn::HighlightCell(int, int DataRow, const QString &, TGridDrawState State) const
{
    // A marked row is highlighted in every column, whether or not the grid has the focus or the
    // cell is the selected one.
    if ((gridOptions & dgMultiSelect) && dataLink->isActive()) {
        const db::Bookmark mark = DataSet()->bookmarkAt(dataLink->firstRow() + DataRow);
        if (bookmarks->IndexOf(mark) >= 0)
            return true;
    }
    // The selected cell loses its highlight while an update is locked, except with whole-row
    // selection.
    return (State & gdSelected) && ((gridOptions & dgAlwaysShowSelection) || IsActiveControl()) &&
           (updateLock == 0 || (gridOptions & dgRowSelect));
}

void TCustomDBGridTn::DrawCellText(const QRect &Rect, int DX, int DY, const QString &Text, Qt::Alignment Alignment)
{
    QPainter &painter = *Canvas();
    // The caller must set the brush to the wanted background first; pen and font are taken from
    // the painter in the same way.
    painter.fillRect(Rect, painter.brush().color());
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(Text);
    int x = Rect.left() + DX;
    // DX counts only for left alignment. In a cell 100 wide at 0, text 40 wide starts at 100 - 40
    // - 3 = 57 when right-aligned and at 30 when centred.
    if (Alignment & Qt::AlignRight)
        x = Rect.left() + Rect.width() - textWidth - 3;
    else if (Alignment & Qt::AlignHCenter)
        x = Rect.left() + (Rect.width() - textWidth) / 2;
    painter.save();
    // Text wider than the cell is cut at its edges. Intersecting keeps a clip that is already set
    // in force.
    painter.setClipRect(Rect, Qt::IntersectClip);
    // drawText places the baseline, so the ascent is added to turn the top margin into a baseline
    // position.
    painter.drawText(QPoint(x, Rect.top() + DY + metrics.ascent()), Text);
    painter.restore();
}

void TCustomDBGridTn::DefaultDrawColumnCell(const QRect &Rect, int, TColumnTn *Column, TGridDrawState)
{
    // Uses the pen, brush and font DrawCell has set, so a handler that calls it gets the standard
    // look or its own changes to it. Outside the painting of a data cell the text is empty.
    DrawCellText(Rect, 2, 2, paintingRecord >= 0 ? PaintingText(*Column) : QString(), Column->Alignment());
}

QString TCustomDBGridTn::PaintingText(TColumnTn &column) const
{
    db::Field *field = column.GetField();
    // Reads the text from the link's window by row, so the data set's current record stays where
    // it is. A column without a field gives an empty text.
    return field ? dataLink->textAt(paintingRecord, field->index()) : QString();
}
