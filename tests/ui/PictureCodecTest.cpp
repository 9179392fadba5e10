// The picture codec: JPEG pictures decoded by libjpeg (colour and grey,
// written here by libjpeg itself), picture files turned into the bitmap
// bytes a picture field stores, and every damaged, foreign or oversized
// file refused with a Chinese reason instead of a crash, a grey-padded
// picture or an attempt to read it.
#include "platform/ui/JpegDecoder.h"
#include "platform/ui/PictureCodec.h"

#include "tests/support/CaseNames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include <jpeglib.h>

namespace {

// Builds small pictures in memory, damages some of them, and checks what the codec makes of each.
// The builders named in the case table take no arguments, so that a table row can hold a pointer
// to one; the parameterised test calls it, writes the bytes to a temporary folder under the row's
// file name and hands the path to readPictureFile. Whatever is accepted must have the common size
// of 40 x 30, which the builders share with the checks. The later tests cover a missing and an
// oversized file, decoding straight from memory, and the size formula against the encoder.
const QSize pictureSize(40, 30);

// A picture of the size in the colour space: a gradient, so that rows and
// columns differ, or one flat colour when given.
QByteArray writeJpeg(QSize size, J_COLOR_SPACE space, QColor flat = QColor())
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the whole process on a fatal error, so wrong settings here
    // stop the test program instead of failing one test.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null buffer jpeg_mem_dest allocates one with malloc and may replace it as it grows,
    // so both variables are final only after jpeg_finish_compress.
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    const int components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first, and they reset the quantisation
    // tables, so the quality comes after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(size.width() * components));
    // jpeg_write_scanlines advances next_scanline; nothing in the loop body does.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < components; ++c) {
                const int values[] = {flat.red(), flat.green(), flat.blue(), 0};
                row[size_t(x * components + c)] =
                    flat.isValid() ? (unsigned char)values[c] : (unsigned char)((x * 6 + int(info.next_scanline) * 8 + c * 40) % 256);
            }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out first, because jpeg_destroy_compress leaves the malloc'ed buffer to
    // the caller, who frees it on the next line.
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

QByteArray colourJpeg() { return writeJpeg(pictureSize, JCS_RGB); }
QByteArray greyJpeg() { return writeJpeg(pictureSize, JCS_GRAYSCALE); }
QByteArray cmykJpeg() { return writeJpeg(pictureSize, JCS_CMYK); }

QByteArray bitmap()
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    return ui::encodeBitmap(picture);
}

// The first scan's data begins after the start-of-scan segment.
qsizetype scanData(const QByteArray &jpeg)
{
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    // The segment length is big-endian and counts its own two bytes but not the marker, hence the
    // 2. With three components it is 12, so the data starts 14 bytes after the marker.
    return scan + 2 + ((uchar(jpeg[scan + 2]) << 8) | uchar(jpeg[scan + 3]));
}

QByteArray truncatedJpeg()
{
    const QByteArray whole = colourJpeg();
    // The headers and half of the compressed data stay, and the end marker is lost. libjpeg only
    // warns about this too, so a decoder that ignores warnings would accept the picture.
    return whole.left(scanData(whole) + (whole.size() - scanData(whole)) / 2);
}

// A restart marker in the middle of the entropy-coded data of a picture
// that has no restart intervals: libjpeg only warns and would decode the
// rest as grey.
QByteArray corruptJpeg()
{
    QByteArray bytes = colourJpeg();
    const qsizetype middle = scanData(bytes) + (bytes.size() - scanData(bytes)) / 2;
    bytes[middle] = char(0xFF);
    bytes[middle + 1] = char(0xD3);
    return bytes;
}

// The frame header of a small picture claims 65500 x 65500 pixels.
QByteArray hugeJpeg()
{
    QByteArray bytes = colourJpeg();
    // Height and width follow the marker, the length and the precision byte, at offsets 5 and 7,
    // each as two big-endian bytes. 0xFFDC is 65500, the largest side libjpeg itself accepts, so
    // the refusal has to come from the size of the bitmap: about 12.9 billion bytes at 24 bits per
    // pixel.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    for (qsizetype at : {frame + 5, frame + 7}) {
        bytes[at] = char(0xFF);
        bytes[at + 1] = char(0xDC);
    }
    return bytes;
}

QByteArray text() { return QByteArray("这不是一张图片"); }
// Eighty bytes reach past the file and info headers, so what is cut off is picture data.
QByteArray truncatedBitmap() { return bitmap().left(80); }

// OwnBytes means the file is stored unchanged; the two bitmap outcomes mean it is converted, to 24
// bits per pixel for colour and 8 for grey.
enum class Outcome { OwnBytes, ColourBitmap, GreyBitmap, Refused };

struct FileCase {
    const char *name;
    const char *fileName;
    // Called inside the test, so no picture is built while the cases are being registered.
    QByteArray (*bytes)();
    Outcome outcome;
    const char *refusal; // a part of it
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const FileCase &c, std::ostream *out) { *out << c.name; }

class PictureFiles : public ::testing::TestWithParam<FileCase> {
protected:
    // Each case has its own fixture and so its own folder, which lets several rows use the same
    // file name.
    QTemporaryDir folder;
};

TEST_P(PictureFiles, BecomeTheBitmapToStoreOrAreRefusedWithAReason)
{
    const FileCase &c = GetParam();
    const QString path = folder.filePath(QString::fromUtf8(c.fileName));
    const QByteArray bytes = c.bytes();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes, which the codec needs to find when it opens the file by
    // path.
    file.close();

    const ui::PictureFile read = ui::readPictureFile(path);
    if (c.outcome == Outcome::Refused) {
        EXPECT_TRUE(read.picture.isNull());
        EXPECT_TRUE(read.bitmap.isEmpty());
        EXPECT_TRUE(read.refusal.startsWith(QStringLiteral("图片文件“%1”无法使用：").arg(QString::fromUtf8(c.fileName))))
            << read.refusal.toStdString();
        EXPECT_TRUE(read.refusal.contains(QString::fromUtf8(c.refusal))) << read.refusal.toStdString();
        return;
    }
    // Fatal, as are the checks for "BM" below, so that a refused picture does not go on to the
    // read of byte 28 in an empty array.
    ASSERT_TRUE(read.refusal.isEmpty()) << read.refusal.toStdString();
    EXPECT_EQ(read.picture.size(), pictureSize);
    ASSERT_TRUE(read.bitmap.startsWith("BM"));
    if (c.outcome == Outcome::OwnBytes) {
        EXPECT_EQ(read.bitmap, bytes);
        return;
    }
    // Bits per pixel of the bitmap's info header.
    EXPECT_EQ(int(read.bitmap[28]), c.outcome == Outcome::GreyBitmap ? 8 : 24);
    // Qt reads the stored bytes back, and the pixels are compared with the decoded picture rather
    // than with the gradient, since JPEG is lossy. The second point is the bottom right corner,
    // the last pixel in both directions.
    const QImage stored = QImage::fromData(read.bitmap, "BMP");
    EXPECT_EQ(stored.size(), pictureSize);
    EXPECT_EQ(stored.pixel(7, 5), read.picture.pixel(7, 5));
    EXPECT_EQ(stored.pixel(39, 29), read.picture.pixel(39, 29));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFiles,
    ::testing::Values(
        FileCase{"BitmapAsItsOwnBytes", "照片.bmp", bitmap, Outcome::OwnBytes, ""},
        FileCase{"BitmapUpperCase", "照片.BMP", bitmap, Outcome::OwnBytes, ""},
        FileCase{"ColourJpeg", "照片.jpg", colourJpeg, Outcome::ColourBitmap, ""},
        FileCase{"JpegUpperCaseLongSuffix", "照片.JPEG", colourJpeg, Outcome::ColourBitmap, ""},
        FileCase{"GreyJpeg", "照片.Jpg", greyJpeg, Outcome::GreyBitmap, ""},
        FileCase{"TruncatedJpeg", "半张.jpg", truncatedJpeg, Outcome::Refused, "已损坏、不完整或不是JPEG格式"},
        FileCase{"CorruptJpeg", "坏的.jpg", corruptJpeg, Outcome::Refused, "已损坏、不完整或不是JPEG格式"},
        FileCase{"TextNamedJpeg", "文字.jpeg", text, Outcome::Refused, "已损坏、不完整或不是JPEG格式"},
        FileCase{"EmptyJpeg", "空.jpg", [] { return QByteArray(); }, Outcome::Refused, "已损坏、不完整或不是JPEG格式"},
        FileCase{"CmykJpeg", "印刷.jpg", cmykJpeg, Outcome::Refused, "不支持这种颜色格式"},
        FileCase{"JpegTooLargeAsBitmap", "巨幅.jpg", hugeJpeg, Outcome::Refused, "图片太大"},
        FileCase{"JpegNamedBitmap", "照片.bmp", colourJpeg, Outcome::Refused, "不是完好的BMP图片"},
        FileCase{"TruncatedBitmap", "半张.bmp", truncatedBitmap, Outcome::Refused, "不是完好的BMP图片"},
        FileCase{"OtherSuffix", "照片.png", bitmap, Outcome::Refused, "只能选择bmp、jpg或jpeg格式的图片"},
        FileCase{"NoSuffix", "照片", bitmap, Outcome::Refused, "只能选择bmp、jpg或jpeg格式的图片"}),
    casenames::CaseName());

TEST(PictureFile, MissingIsRefused)
{
    QTemporaryDir folder;
    const ui::PictureFile read = ui::readPictureFile(folder.filePath(QStringLiteral("没有.jpg")));
    EXPECT_TRUE(read.bitmap.isEmpty());
    EXPECT_TRUE(read.refusal.contains(QStringLiteral("文件打不开"))) << read.refusal.toStdString();
}

// A sparse file: it takes no room, and reading it would take minutes.
TEST(PictureFile, LargerThanAFieldHoldsIsRefusedBeforeItIsRead)
{
    QTemporaryDir folder;
    // The suffix and the leading "BM" both suit a bitmap, and the length is one byte over the
    // limit, so the size is the only thing left to refuse here.
    QFile file(folder.filePath(QStringLiteral("大.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    ASSERT_TRUE(file.resize(ui::LargestStoredPicture + 1));
    file.close();
    const ui::PictureFile read = ui::readPictureFile(file.fileName());
    EXPECT_TRUE(read.bitmap.isEmpty());
    EXPECT_TRUE(read.refusal.contains(QStringLiteral("图片太大"))) << read.refusal.toStdString();
}

TEST(JpegDecoder, GivesTheColoursOfThePicture)
{
    // A flat colour leaves little for the compression to distort, so a small tolerance is enough
    // and swapped channels would still show.
    const ui::JpegDecoding colour = ui::decodeJpeg(writeJpeg(QSize(16, 8), JCS_RGB, QColor(200, 40, 90)));
    ASSERT_TRUE(colour.refusal.isEmpty());
    EXPECT_EQ(colour.picture.format(), QImage::Format_RGB888);
    const QColor shown = colour.picture.pixelColor(9, 3);
    EXPECT_NEAR(shown.red(), 200, 4);
    EXPECT_NEAR(shown.green(), 40, 4);
    EXPECT_NEAR(shown.blue(), 90, 4);

    const ui::JpegDecoding grey = ui::decodeJpeg(writeJpeg(QSize(16, 8), JCS_GRAYSCALE, QColor(77, 0, 0)));
    // A refused picture would be a null image with an invalid format, so this check also covers a
    // failed decode.
    EXPECT_EQ(grey.picture.format(), QImage::Format_Grayscale8);
    EXPECT_NEAR(grey.picture.pixelColor(9, 3).red(), 77, 2);
}

TEST(StoredPicture, IsABitmapOrAJpegThatDecodesAndNothingElse)
{
    const QImage fromBitmap = ui::decodeStoredPicture(bitmap());
    EXPECT_EQ(fromBitmap.size(), pictureSize);
    EXPECT_EQ(fromBitmap.pixelColor(3, 3), QColor(10, 120, 200));
    EXPECT_EQ(ui::decodeStoredPicture(colourJpeg()).size(), pictureSize);
    // No file name is passed here, so the bytes alone must tell the kind. The last entry is a bare
    // signature with no header behind it.
    for (const QByteArray &bytes : {QByteArray(), text(), truncatedJpeg(), truncatedBitmap(), QByteArray("BM")})
        EXPECT_TRUE(ui::decodeStoredPicture(bytes).isNull()) << bytes.left(8).toHex().toStdString();
}

TEST(BitmapFileSize, IsWhatTheBitmapWriterWrites)
{
    // Bitmap rows are padded to a multiple of four bytes. Width 5 takes 15 bytes in colour, padded
    // to 16, and 5 in grey, padded to 8; width 40 needs no padding in either.
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(40, 30), QSize(101, 7)})
        for (const bool grey : {false, true}) {
            QImage picture(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
            picture.fill(Qt::gray);
            EXPECT_EQ(ui::encodeBitmap(picture).size(), ui::bitmapFileSize(size, grey))
                << size.width() << "x" << size.height() << (grey ? " grey" : " colour");
        }
}

} // namespace
