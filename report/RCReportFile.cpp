// The stored form of a cell's font.
#include "report/RCReportFile.h"

#include "platform/text/Gbk.h"

#include <algorithm>
#include <cstring>

namespace report {

// Converts between a cell's font record and the stored font description. logFontOf builds the
// description for writing; fontOfLogFont takes it apart, is given size and colour separately, and
// gets the face name through FaceNames. Bold is stored as weight 700 and otherwise 400, and only
// exactly 700 reads back as bold.
RCStream::TLogFont logFontOf(const TRCFont &font)
{
    RCStream::TLogFont stored;
    stored.Height = -pixelsOfPoints(font.Size);
    stored.Weight = font.Bold ? 700 : 400;
    stored.Italic = font.Italic ? 1 : 0;
    stored.Underline = font.Underline ? 1 : 0;
    stored.CharSet = font.Charset;
    // At most 31 bytes of the face, cut before a character it would split.
    QString face = font.Name;
    // The limit counts GBK bytes while the cut removes characters: 16 Chinese characters take 32
    // bytes, so one is dropped and 30 bytes remain.
    while (text::toGbk(face).size() > int(stored.FaceName.size()) - 1)
        face.chop(1);
    const QByteArray bytes = text::toGbk(face);
    std::memcpy(stored.FaceName.data(), bytes.constData(), size_t(bytes.size()));
    return stored;
}

const QString &FaceNames::nameOf(const std::array<char, 32> &face)
{
    for (const auto &[bytes, name] : known)
        if (bytes == face)
            return name;
    const auto end = std::find(face.begin(), face.end(), '\0');
    // Adding a face may move the vector's entries, so a returned reference holds only until the
    // next new face; fontOfLogFont copies the name at once.
    return known.emplace_back(face, text::fromGbk(QByteArrayView(face.data(), end - face.begin()))).second;
}

TRCFont fontOfLogFont(const RCStream::TLogFont &stored, int size, int colour, FaceNames &faces)
{
    TRCFont font;
    font.Name = faces.nameOf(stored.FaceName);
    font.Charset = stored.CharSet;
    font.Italic = stored.Italic != 0;
    font.Bold = stored.Weight == 700;
    font.Underline = stored.Underline != 0;
    font.Size = size;
    font.Color = colour;
    return font;
}

} // namespace report
