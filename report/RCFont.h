// The font record of a report cell and the platform font made from it.
//
// A record keeps the face name it was given (宋体, 楷体, 黑体 …) so report
// files keep theirs; only the platform font maps the Windows faces onto the
// Chinese fonts Debian ships: 宋体, 新宋体 and SimSun onto AR PL UMing (a Ming
// face like the Song it stands for), 楷体 onto AR PL UKai, every other face
// onto WenQuanYi Zen Hei. Sizes are points drawn at 96 pixels per inch.
// Records are shared by reference count: a copied cell draws with its
// source's record until it is given its own, and an edit of a record that
// copies still draw with goes to a fresh one, so they keep their look.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <memory>

class TRCFont {
public:
    unsigned char Charset = 134;
    QString Name = QStringLiteral("宋体");
    int Size = 9;
    bool Bold = false;
    int Color = 0;
    bool Italic = false;
    bool Underline = false;

    void SetColor(int rgb) { Color = rgb; }
};

using TRCFontRef = std::shared_ptr<TRCFont>;

namespace report {

// The Debian family a Windows face name is drawn with.
QString familyOfFace(const QString &face);
// The Windows faces report files name, as a font box offers them; each is
// drawn with the installed font of its kind.
QStringList reportFaces();
// Pixel height of a point size at 96 pixels per inch (points x 96 / 72,
// rounded as the platform's MulDiv rounds).
int pixelsOfPoints(int points);
QFont platformFont(const TRCFont &font);
// The metrics of platformFont(font), kept for every look a record had.
const QFontMetrics &metricsOf(const TRCFont &font);

} // namespace report
