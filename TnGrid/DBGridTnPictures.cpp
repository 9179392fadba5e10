// Indicator marks and check-box pictures of the data grid.
#include "TnGrid/DBGridTnPictures.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <array>

namespace DBGridTn {

namespace {

// Paints the grid's small pictures into transparent pixmaps the first time one is asked for, then
// hands out references to the kept copies. The indicator marks come from fixed coordinates, the
// check boxes from the application's style. Both need the running application, so neither lookup
// may be called before QApplication exists.
constexpr int markWidth = 6;
constexpr int markHeight = 11;

QPixmap drawMark(IndicatorPicture which)
{
    QPixmap picture(markWidth, markHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Without a pen the shapes are filled but not outlined, so QRect(1, 1, 4, 1) covers exactly 4
    // x 1 pixels.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    auto arrow = [&painter](int left) {
        const QPoint points[] = {QPoint(left, 1), QPoint(left + 4, 5), QPoint(left, 9)};
        painter.drawPolygon(points, 3);
    };
    auto dot = [&painter](int left) { painter.drawEllipse(QRect(left, 4, 3, 3)); };
    switch (which) {
    case IndicatorPicture::Arrow:
        arrow(1);
        break;
    case IndicatorPicture::Edit: // an I-beam
        painter.drawRect(QRect(1, 1, 4, 1));
        painter.drawRect(QRect(2, 1, 1, 9));
        painter.drawRect(QRect(1, 9, 4, 1));
        break;
    case IndicatorPicture::Insert: // an asterisk
        // Lines are drawn by the pen alone, so this case needs one where the others only fill.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(3, 2, 3, 8);
        painter.drawLine(0, 5, 5, 5);
        painter.drawLine(1, 3, 5, 7);
        painter.drawLine(1, 7, 5, 3);
        break;
    case IndicatorPicture::MultiDot:
        dot(1);
        break;
    case IndicatorPicture::MultiArrow:
        // The dot takes columns 0 to 2; the bars shrink from 5 to 3 to 1 pixels and form an
        // arrowhead whose tip is column 5, the last one.
        dot(0);
        painter.drawRect(QRect(3, 3, 1, 5));
        painter.drawRect(QRect(4, 4, 1, 3));
        painter.drawRect(QRect(5, 5, 1, 1));
        break;
    }
    return picture;
}

QPixmap drawCheckBox(bool checked)
{
    QStyle *style = QApplication::style();
    QStyleOptionButton option;
    const int size = style->pixelMetric(QStyle::PM_IndicatorWidth);
    option.rect = QRect(0, 0, size, size);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return picture;
}

} // namespace

const QPixmap &indicatorPicture(IndicatorPicture which)
{
    // The order must follow the enum values, because the value is used as the index.
    static const std::array<QPixmap, 5> marks = {
        drawMark(IndicatorPicture::Arrow), drawMark(IndicatorPicture::Edit), drawMark(IndicatorPicture::Insert),
        drawMark(IndicatorPicture::MultiDot), drawMark(IndicatorPicture::MultiArrow)};
    return marks[static_cast<size_t>(which)];
}

const QPixmap &checkBoxPicture(bool checked)
{
    // The first call draws both pictures, whichever is asked for.
    static const QPixmap unchecked = drawCheckBox(false);
    static const QPixmap ticked = drawCheckBox(true);
    return checked ? ticked : unchecked;
}

} // namespace DBGridTn
