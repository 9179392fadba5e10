// The screen metrics behind the workbook's pixel sizes. They are taken once
// per process: the export converts every row and column through them, and
// the screen's resolution and fonts do not change while it runs.
#include "workbook/RC_BifExcel.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <limits>

namespace RC_BifExcel {

int ScreenPixelsPerInch()
{
    static const int perInch = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    }();
    return perInch;
}

int ArialCharWidth()
{
    static const int width = [] {
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(10);
        return QFontMetrics(arial).averageCharWidth() + 1;
    }();
    return width;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const qint64 product = qint64(number) * numerator;
    const qint64 magnitude = (std::llabs(product) + std::llabs(qint64(denominator)) / 2) / std::llabs(qint64(denominator));
    const qint64 result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}

int DefaultColPixels() { return ArialCharWidth() * 9; }

int DefaultRowPixels() { return MulDiv(ScreenPixelsPerInch(), 285, 1440); }

} // namespace RC_BifExcel
