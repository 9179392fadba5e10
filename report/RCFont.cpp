// Mapping of the Windows face names onto the installed Chinese fonts.
#include "report/RCFont.h"

#include <QHash>

#include <algorithm>

namespace report {

QString familyOfFace(const QString &face)
{
    static const QHash<QString, QString> families = {
        {QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")},
        {QStringLiteral("新宋体"), QStringLiteral("AR PL UMing CN")},
        {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")},
        {QStringLiteral("楷体"), QStringLiteral("AR PL UKai CN")},
    };
    return families.value(face, QStringLiteral("WenQuanYi Zen Hei"));
}

QStringList reportFaces()
{
    return {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("楷体"), QStringLiteral("黑体")};
}

int pixelsOfPoints(int points)
{
    const long long scaled = static_cast<long long>(points) * 96;
    return int(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}

QFont platformFont(const TRCFont &font)
{
    QFont result(familyOfFace(font.Name));
    result.setPixelSize(std::max(1, pixelsOfPoints(font.Size)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    return result;
}

const QFontMetrics &metricsOf(const TRCFont &font)
{
    // Measuring builds no font on the way: a report has few looks and
    // measures many texts in each.
    static QHash<QString, QFontMetrics> known;
    QString key = font.Name;
    key += QChar(char16_t(font.Size & 0xFFFF));
    key += QChar(char16_t(u'0' + int(font.Bold) + 2 * int(font.Italic) + 4 * int(font.Underline)));
    auto found = known.find(key);
    if (found == known.end())
        found = known.insert(key, QFontMetrics(platformFont(font)));
    return *found;
}

} // namespace report
