// Drawing one cell: fill, borders (or their grey guides on screen),
// diagonals and text. Coordinates are page pixels; the caller's painter maps
// them onto the screen, the printer or an image.
#include "report/RCReportCell.h"

#include "report/RCReportLine.h"

#include <QPainter>

#include <cmath>

// Draws one cell from rectangles that were computed beforehand. Paint works in layers, the fill
// first, then the four edges, the diagonals and last the text, so each layer lies over the ones
// before it. The painter's state is saved and restored around this, so the caller keeps its own
// pen and font. colourOf reads stored colours with red in the lowest byte: 0x0000FF is red.
QColor report::colourOf(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

namespace {

using report::colourOf;

// Rounds a half upwards for coordinates from zero up: middle(10, 13) is trunc(11.5 + 0.5) = 12.
int middle(int a, int b) { return int(std::trunc((a + b) / 2.0 + 0.5)); }

const QColor guideGrey(192, 192, 192);

} // namespace

void TRCReportCell::Paint(QPainter &painter, bool printing) const
{
    if (MergeOwner)
        return;
    painter.save();
    const TRect &r = CellRect;
    // White is not filled, so whatever lies beneath stays visible. The fill covers the columns
    // Left to Right but leaves out the rows Top and Bottom.
    if (BackColor != 0xFFFFFF)
        painter.fillRect(QRect(r.Left, r.Top + 1, r.Right + 1 - r.Left, r.Bottom - r.Top - 1), colourOf(BackColor));
    // The flat cap keeps a wide border from running past its end points.
    const auto edge = [&](bool on, int width, bool guide, QPoint from, QPoint to) {
        if (on)
            painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
        else if (!printing && guide)
            painter.setPen(QPen(guideGrey, 1));
        else
            return;
        painter.drawLine(from, to);
    };
    // Left and top guides are needed only in the first column and row; elsewhere the neighbour's
    // right or bottom guide marks the shared edge.
    const bool firstColumn = ColumnIndex == 0;
    const bool firstRow = Line && Line->Index == 0;
    edge(LeftBorder, LeftBorderWidth, firstColumn, {r.Left, r.Top}, {r.Left, r.Bottom});
    edge(TopBorder, TopBorderWidth, firstRow, {r.Left, r.Top}, {r.Right, r.Top});
    edge(RightBorder, RightBorderWidth, true, {r.Right, r.Top}, {r.Right, r.Bottom});
    edge(BottomBorder, BottomBorderWidth, true, {r.Left, r.Bottom}, {r.Right, r.Bottom});
    // Each bit stands for one line, so 0x101 draws both corner-to-corner lines as a cross.
    if (Diagonals) {
        painter.setPen(QPen(Qt::black, 1));
        const QPoint topLeft(r.Left + 1, r.Top + 1);
        const QPoint topRight(r.Right - 1, r.Top + 1);
        const int centreX = middle(r.Left, r.Right);
        const int centreY = middle(r.Top, r.Bottom);
        const std::pair<int, std::pair<QPoint, QPoint>> lines[] = {
            {0x1, {topLeft, {r.Right - 1, r.Bottom - 1}}}, {0x2, {topLeft, {r.Right - 1, centreY}}},
            {0x4, {topLeft, {centreX, r.Bottom - 1}}},     {0x100, {topRight, {r.Left + 1, r.Bottom - 1}}},
            {0x200, {topRight, {r.Left + 1, centreY}}},    {0x400, {topRight, {centreX, r.Bottom - 1}}},
        };
        for (const auto &[flag, line] : lines)
            if (Diagonals & flag)
                painter.drawLine(line.first, line.second);
    }
    if (!Text.isEmpty()) {
        painter.setFont(report::platformFont(*Font));
        painter.setPen(colourOf(TextColor));
        const QRect area(TextRect.Left, TextRect.Top, TextRect.Right - TextRect.Left, TextRect.Bottom - TextRect.Top);
        painter.drawText(area, report::textFlags(HAlign, WordWrap), report::drawableText(Text));
    }
    painter.restore();
}

// The picture keeps its own size; the right and bottom of the rectangle are not used.
void TRCReportCell::DrawPicture(const TRect &rect, QPainter &painter) const
{
    painter.drawImage(QPoint(rect.Left, rect.Top), Picture);
}
