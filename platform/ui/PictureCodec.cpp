// Stored pictures and picture files; see PictureCodec.h.
#include "platform/ui/PictureCodec.h"

#include "platform/text/AsciiCase.h"
#include "platform/ui/JpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace ui {
namespace {

// Reads size bytes starting at the given offset as a little-endian unsigned number. The loop takes
// the highest byte first and shifts it up: 36 00 00 00 gives 0x36, that is 54. The caller has to
// check that the bytes exist, and size may be at most 4 because value holds 32 bits.
quint32 little(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

// Qt's reader makes a picture of a bitmap cut short, with the missing rows
// blank: every pixel row the headers announce has to be in the bytes.
bool holdsEveryRow(const QByteArray &bytes)
{
    constexpr qsizetype fileHeader = 14;
    constexpr quint32 coreHeader = 12; // the OS/2 form, with 16-bit sizes
    // These 26 bytes cover every field read below for the short header, whose last one ends at
    // byte 26. The longer header is checked separately before its fields are read.
    if (bytes.size() < fileHeader + coreHeader)
        return false;
    const quint32 infoSize = little(bytes, 14, 4);
    const bool core = infoSize == coreHeader;
    if (!core && bytes.size() < fileHeader + 40)
        return false;
    // The short header holds unsigned 16-bit sizes, the longer one signed 32-bit sizes. A negative
    // height is legal there and means rows stored from the top down, so the sizes are cast to
    // signed here and taken as absolute values below.
    const qint64 width = core ? little(bytes, 18, 2) : qint32(little(bytes, 18, 4));
    const qint64 height = core ? little(bytes, 20, 2) : qint32(little(bytes, 22, 4));
    const quint32 bitsPerPixel = little(bytes, core ? 24 : 28, 2);
    const quint32 compression = core ? 0 : little(bytes, 30, 4);
    // Uncompressed rows (plain or with bit-field masks) have a known size;
    // run-length data says its own.
    constexpr quint32 plain = 0, bitFields = 3, alphaBitFields = 6;
    const bool uncompressed = compression == plain || compression == bitFields || compression == alphaBitFields;
    // Each row fills whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes. Other compressions use the data size at offset 34.
    const qint64 pixelBytes = uncompressed ? (qAbs(width) * bitsPerPixel + 31) / 32 * 4 * qAbs(height)
                                           : qint64(little(bytes, 34, 4));
    // Offset 10 holds the place where the pixels begin, which already counts headers and palette.
    // Extra bytes after the last row are accepted.
    return little(bytes, 10, 4) + pixelBytes <= bytes.size();
}

QImage decodeBitmap(const QByteArray &bytes)
{
    return holdsEveryRow(bytes) ? QImage::fromData(bytes, "BMP") : QImage();
}

PictureFile refused(const QString &path, const QString &why)
{
    // Both places are filled by one arg call, so a percent sign in the file name is never taken
    // for the second place.
    return {QImage(), QByteArray(), QStringLiteral("图片文件“%1”无法使用：%2").arg(QFileInfo(path).fileName(), why)};
}

QString tooLarge() { return QStringLiteral("图片太大，一个图片字段最多只能保存%1字节。").arg(LargestStoredPicture); }

} // namespace

qint64 bitmapFileSize(QSize size, bool grey)
{
    constexpr qint64 fileAndInfoHeaders = 14 + 40;
    const qint64 palette = grey ? 256 * 4 : 0;
    const int bitsPerPixel = grey ? 8 : 24;
    // Every row is padded to whole 32-bit words.
    const qint64 row = (qint64(size.width()) * bitsPerPixel + 31) / 32 * 4;
    // A 3 x 2 picture takes 54 + 2 * 12 = 78 bytes in colour and 54 + 1024 + 2 * 4 = 1086 in grey.
    return fileAndInfoHeaders + palette + row * size.height();
}

PictureFile readPictureFile(const QString &path)
{
    const QString suffix = text::asciiLower(QFileInfo(path).suffix());
    const bool bitmap = suffix == QStringLiteral("bmp");
    if (!bitmap && suffix != QStringLiteral("jpg") && suffix != QStringLiteral("jpeg"))
        return refused(path, QStringLiteral("只能选择bmp、jpg或jpeg格式的图片。"));
    QFile file(path);
    // A missing file has size 0, so it passes this test and is refused when it fails to open.
    if (file.size() > LargestStoredPicture)
        return refused(path, tooLarge());
    if (!file.open(QIODevice::ReadOnly))
        return refused(path, QStringLiteral("文件打不开（%1）。").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll has no failure result of its own: an empty array may also be an empty file, so the
    // file's error state decides.
    if (file.error() != QFileDevice::NoError)
        return refused(path, QStringLiteral("文件读不出来（%1）。").arg(file.errorString()));

    if (bitmap) {
        const QImage picture = decodeBitmap(bytes);
        if (picture.isNull())
            return refused(path, QStringLiteral("不是完好的BMP图片。"));
        return {picture, bytes, QString()};
    }
    const JpegDecoding decoded = decodeJpeg(bytes);
    if (decoded.picture.isNull())
        return refused(path, decoded.refusal);
    const QByteArray stored = encodeBitmap(decoded.picture);
    // The limit is tested again because a small JPEG can unpack to a huge bitmap: 10000 x 10000
    // pixels in 24 bits make 300,000,054 bytes.
    if (stored.isEmpty() || stored.size() > LargestStoredPicture)
        return refused(path, tooLarge());
    return {decoded.picture, stored, QString()};
}

QImage decodeStoredPicture(const QByteArray &bytes)
{
    // Stored bytes carry no file name, so their first two bytes choose the decoder.
    if (bytes.startsWith("BM"))
        return decodeBitmap(bytes);
    if (bytes.startsWith("\xFF\xD8"))
        return decodeJpeg(bytes).picture;
    return QImage();
}

QByteArray encodeBitmap(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return QByteArray();
    return bytes;
}

} // namespace ui
