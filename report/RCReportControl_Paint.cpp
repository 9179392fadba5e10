// Painting the sheet: the page outline, the margin marks, the template rows
// or the prepared page shown, and the selection inverted on top.
#include "report/RCReportControl.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int markLength = 25;

} // namespace

// Draws the cells that touch the area. The early exit relies on a row's cells being in order from
// left to right.
void report::paintRows(QPainter &painter, const report::Rows &rows, const QRect &area, bool printing)
{
    for (const auto &row : rows)
        for (const auto &cell : row->Cells) {
            const TRect &r = cell->CellRect;
            // Leaves just this row: later rows are still looked at.
            if (r.Left > area.right() || r.Top > area.bottom())
                break;
            if (r.Right < area.left() || r.Bottom < area.top())
                continue;
            // The picture goes in before the cell's own painting, three pixels in from each side:
            // a cell from 0 to 100 shows it on pixels 3 to 96.
            if (!cell->Picture.isNull())
                painter.drawImage(QRect(QPoint(r.Left + 3, r.Top + 3), QPoint(r.Right - 4, r.Bottom - 4)),
                                  cell->Picture);
            cell->Paint(painter, printing);
        }
}

void TRCReportControl::PaintPage(QPainter &painter, const QRect &target, const QRect &updateArea)
{
    painter.save();
    // The smaller ratio keeps the page's proportions and fits it whole: a page of 800 by 1000 in
    // 400 by 600 is drawn at 0.5.
    const double scale = std::min(double(target.width()) / PageWidth, double(target.height()) / PageHeight);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    // The update area goes back into page units for the tests in paintRows, with a pixel added on
    // each side against rounding.
    const QRect area = painter.transform().inverted().mapRect(updateArea).adjusted(-1, -1, 1, 1);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, PageWidth, PageHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    const int left = LeftMargin;
    const int right = PageWidth - RightMargin;
    const int top = TopMargin;
    const int bottom = PageHeight - BottomMargin;
    for (const int x : {left, right})
        for (const int y : {top, bottom}) {
            // The marks point away from the printable area: a corner at 60, 50 gets lines to 60,
            // 25 and to 35, 50.
            painter.drawLine(x, y, x, y == top ? y - markLength : y + markLength);
            painter.drawLine(x, y, x == left ? x - markLength : x + markLength, y);
        }
    if (ShowPreparedPage && CurrentPage >= 1 && CurrentPage <= PageCount())
        LoadPageForOutput(CurrentPage);
    report::paintRows(painter, ShowPreparedPage ? PageRows : Rows, area, PrintView);
    if (!PrintView && !ShowPreparedPage) {
        // XOR with white inverts what is already drawn, so this has to follow the rows.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (const TRCReportCell *cell : Selection) {
            const TRect &r = cell->CellRect;
            painter.fillRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), Qt::white);
        }
    }
    painter.restore();
}

void TRCReportControl::LoadPageForOutput(int page)
{
    // The page is read again from its stored bytes at each call, so its marks are there to be
    // replaced anew. Output is filled in before the first cell is formatted.
    LoadPageStream(page);
    Output.sheet = this;
    Output.page = page;
    Output.pageCount = PageCount();
    // Most cells name no variable: one search for its mark passes them.
    for (const auto &row : PageRows)
        for (const auto &cell : row->Cells)
            if (const QString &text = cell->Text; text.contains(u"#[") &&
                (text.contains(QStringLiteral("#[页码]")) || text.contains(QStringLiteral("#[总页数]"))))
                FormatValue(*cell, *cell, true);
}

void TRCReportControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    PaintPage(painter, rect(), event->rect());
    // PaintPage has restored the painter by now, so the line is drawn in the widget's own pixels,
    // on top of everything else.
    paintDrag(painter);
}
