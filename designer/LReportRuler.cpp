// The designer's ruler: tick geometry from the units and the screen's
// resolution, and painting that starts at the scroll offset.
#include "designer/LReportRuler.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// Draws a measuring scale with ticks, labels and a line that follows the mouse. applyUnits turns
// the unit and the screen's dots per inch into tick spacing, ticks per label and value per tick;
// paintEvent and mouseMoveEvent call measure for the band's place across the widget before they
// use it. The setters store a value and ask for a repaint only when it changes. The constructor
// calls applyUnits itself, because SetUnits(0) would find Units already 0 and return with
// TickSpacing still 0. Mouse tracking is on so that moves arrive without a pressed button.
TLReprot_Ruler::TLReprot_Ruler(QWidget *owner) : QWidget(owner)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    setPalette(colours);
    applyUnits(0);
}

double TLReprot_Ruler::PixelsPerCm(double pixelsPerInch) { return pixelsPerInch / 2.54; }

double TLReprot_Ruler::pixelsPerInch() const { return logicalDpiX(); }

void TLReprot_Ruler::applyUnits(unsigned char units)
{
    Units = units;
    const double ppi = pixelsPerInch();
    switch (units) {
    case 0: {
        // At 96 dots per inch n is 10, so ticks stand 9.6 pixels apart and the label at tick 10
        // reads 96. n is kept at 1 or more because it is a divisor here and in paintEvent.
        const int n = std::max(1, int(std::lround(ppi / 10)));
        TicksPerLabel = n;
        TickSpacing = ppi / n;
        ValuePerTick = float(ppi / n);
        HalfTicks = true;
        break;
    }
    case 1:
        TicksPerLabel = 8;
        TickSpacing = ppi * 0.125;
        ValuePerTick = 0.125f;
        HalfTicks = true;
        break;
    default:
        TicksPerLabel = 5;
        TickSpacing = PixelsPerCm(ppi) / 5;
        // Five ticks make a centimetre, so the label at tick 5 reads 10 for unit 2, and 10000,
        // shortened to 10k, for unit 3.
        ValuePerTick = units == 2 ? 2.0f : 2000.0f;
        HalfTicks = false;
        break;
    }
}

void TLReprot_Ruler::SetUnits(unsigned char units)
{
    if (units == Units)
        return;
    applyUnits(units);
    update();
}

void TLReprot_Ruler::SetVertical(bool vertical)
{
    if (vertical == Vertical)
        return;
    Vertical = vertical;
    update();
}

void TLReprot_Ruler::SetOffset(int pixels)
{
    // Clamped before the comparison, so a second negative offset equals the stored 0 and causes no
    // repaint.
    pixels = std::max(0, pixels);
    if (pixels == Offset)
        return;
    Offset = pixels;
    update();
}

QString TLReprot_Ruler::labelText(int tick) const
{
    const double value = double(tick) * double(ValuePerTick);
    // Values from 10000 up are rounded to thousands: 12500 becomes 13k.
    const QString text = value >= 10000 ? QString::number(std::lround(value / 1000)) + QLatin1Char('k')
                                        : QString::number(std::lround(value));
    return text.left(10);
}

void TLReprot_Ruler::measure()
{
    const double ppi = pixelsPerInch();
    const int across = Vertical ? width() : height();
    // Centres the band: at 96 dots per inch it is 13 pixels thick, so a widget 25 pixels across
    // gets an Inset of 6.
    Inset = (across - int(std::lround(ppi * 0.1354))) / 2;
    TrackLength = int(std::lround(ppi * (Vertical ? 0.1458 : 0.1354)));
}

void TLReprot_Ruler::paintEvent(QPaintEvent *)
{
    if (!isEnabled())
        return;
    measure();
    QPainter painter(this);
    const int across = Vertical ? width() : height();
    const int along = Vertical ? height() : width();
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect band = Vertical ? QRect(Inset, 0, across - 2 * Inset, along) : QRect(0, Inset, along, across - 2 * Inset);
    painter.fillRect(band, palette().color(QPalette::Base));
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSize(6);
    painter.setFont(small);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    const int thickness = across - 2 * Inset;
    const QFontMetrics metrics(small);
    for (int i = 0;; ++i) {
        // Rounding the product instead of adding up rounded steps keeps the error from growing
        // along the scale.
        const int p = int(std::lround(i * TickSpacing));
        if (p >= Offset + along || TickSpacing <= 0)
            break;
        const int s = p - Offset;
        const bool label = i % TicksPerLabel == 0;
        int length = thickness / 4;
        if (label)
            length = thickness;
        else if (HalfTicks && TicksPerLabel / 2 > 0 && i % (TicksPerLabel / 2) == 0)
            length = thickness / 2;
        if (label) {
            const QString text = labelText(i);
            if (Vertical) {
                int y = s + 2;
                for (const QChar c : text) {
                    painter.drawText(QRect(Inset, y, thickness - 2, metrics.height()), Qt::AlignRight | Qt::AlignTop, c);
                    y += metrics.height() - 2;
                }
            } else {
                painter.drawText(s + 2, Inset + thickness - metrics.descent(), text);
            }
        }
        // A label that starts before the visible part is still drawn, as its text may reach into
        // view, but its line is not. Tick 0 gets a label and no line.
        if (s >= 0 && i > 0) {
            if (Vertical)
                painter.drawLine(Inset, s, Inset + length - 1, s);
            else
                painter.drawLine(s, Inset, s, Inset + length - 1);
        }
    }
    if (TrackX >= 0 && !Vertical)
        painter.drawLine(TrackX, Inset, TrackX, Inset + TrackLength - 1);
    if (TrackY >= 0 && Vertical)
        painter.drawLine(Inset, TrackY, Inset + TrackLength - 1, TrackY);
}

void TLReprot_Ruler::mouseMoveEvent(QMouseEvent *event)
{
    if (!isVisible() || !isEnabled())
        return;
    // The clamp of TrackY below needs a current Inset.
    measure();
    const QPoint at = event->position().toPoint();
    if (Vertical)
        TrackY = std::min(at.y(), height() - Inset);
    else
        TrackX = std::max(at.x(), 0);
    update();
}
