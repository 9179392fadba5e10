// Pictures as the program stores them in a picture field: the bytes of a
// Windows bitmap file (they start "BM"), written and read with QImage's own
// BMP handler; JPEG pictures are decoded by libjpeg (JpegDecoder.h). The
// picture editor and the picture viewer both read through here, so every
// stored picture is read by the same code.
//
// Promises:
// - readPictureFile takes a .bmp, .jpg or .jpeg file (the extension in any
//   letter case): a bitmap as its own bytes once they decode, a JPEG as the
//   bitmap of its decoded picture. Anything else, a file that cannot be read,
//   does not decode, or is (or decodes to) more than LargestStoredPicture
//   bytes, gives a Chinese refusal and no bytes; a file too large is refused
//   before it is read.
// - decodeStoredPicture never fails loudly: bytes that are neither a bitmap
//   nor a JPEG that decodes give a null picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace ui {

// A memo entry records its length in 32 bits: nothing longer can be stored.
inline constexpr qint64 LargestStoredPicture = 0xFFFFFFFFLL;

// The size of the bitmap file QImage writes for a picture of that size:
// 8 bits a pixel (with its 256-colour palette) for grey, else 24.
qint64 bitmapFileSize(QSize size, bool grey);

struct PictureFile {
    QImage picture;    // null when refused
    QByteArray bitmap; // the bytes to store
    QString refusal;   // empty when the file was taken
};

PictureFile readPictureFile(const QString &path);

// What stored bytes show: a bitmap, or a JPEG as other programs store them.
QImage decodeStoredPicture(const QByteArray &bytes);

// The bitmap file of the picture, as QImage's BMP handler writes it.
QByteArray encodeBitmap(const QImage &picture);

} // namespace ui
