// Stored pictures and picture files; see PictureCodec.h.
#include "platform/ui/PictureCodec.h"

#include "platform/text/AsciiCase.h"
#include "platform/ui/JpegDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace ui {
namespace {

QImage decodeBitmap(const QByteArray &bytes) { return QImage::fromData(bytes, "BMP"); }

PictureFile refused(const QString &path, const QString &why)
{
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
    return fileAndInfoHeaders + palette + row * size.height();
}

PictureFile readPictureFile(const QString &path)
{
    const QString suffix = text::asciiLower(QFileInfo(path).suffix());
    const bool bitmap = suffix == QStringLiteral("bmp");
    if (!bitmap && suffix != QStringLiteral("jpg") && suffix != QStringLiteral("jpeg"))
        return refused(path, QStringLiteral("只能选择bmp、jpg或jpeg格式的图片。"));
    QFile file(path);
    if (file.size() > LargestStoredPicture)
        return refused(path, tooLarge());
    if (!file.open(QIODevice::ReadOnly))
        return refused(path, QStringLiteral("文件打不开（%1）。").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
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
    if (stored.isEmpty() || stored.size() > LargestStoredPicture)
        return refused(path, tooLarge());
    return {decoded.picture, stored, QString()};
}

QImage decodeStoredPicture(const QByteArray &bytes)
{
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
