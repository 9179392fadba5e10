// JPEG decoding with libjpeg; see JpegDecoder.h.
//
// libjpeg reports errors by calling its error manager, which must not
// return. Ours jumps back (longjmp) into the step that called libjpeg. C++
// allows that only where no destructor is skipped, so each step below
// holds nothing but C state, and the decompression object lives in the
// caller, which cleans up normally once a step reports failure.
#include "platform/ui/JpegDecoder.h"

#include "platform/ui/PictureCodec.h"

#include <QScopeGuard>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace ui {
namespace {

struct Decompression {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf failed;
};

Decompression &of(j_common_ptr info)
{
    // The error manager is the member after info, so the object is found from info.
    return *reinterpret_cast<Decompression *>(info);
}

[[noreturn]] void fail(j_common_ptr info) { std::longjmp(of(info).failed, 1); }

// Level -1 is a warning: corrupt data that libjpeg would decode anyway.
// Trace messages (levels 0 and up) are dropped, not printed.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        fail(info);
}

bool create(Decompression &run)
{
    run.info.err = jpeg_std_error(&run.errors);
    run.errors.error_exit = fail;
    run.errors.emit_message = onMessage;
    if (setjmp(run.failed))
        return false;
    jpeg_create_decompress(&run.info);
    return true;
}

bool readHeader(Decompression &run, const unsigned char *bytes, unsigned long size)
{
    if (setjmp(run.failed))
        return false;
    jpeg_mem_src(&run.info, bytes, size);
    jpeg_read_header(&run.info, TRUE);
    return true;
}

bool readPixels(Decompression &run, unsigned char *pixels, qsizetype bytesPerLine)
{
    if (setjmp(run.failed))
        return false;
    jpeg_start_decompress(&run.info);
    while (run.info.output_scanline < run.info.output_height) {
        JSAMPROW row = pixels + qsizetype(run.info.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&run.info, &row, 1);
    }
    jpeg_finish_decompress(&run.info);
    return true;
}

JpegDecoding refused(const QString &why) { return {QImage(), why}; }

const QString damaged = QStringLiteral("图片数据已损坏、不完整或不是JPEG格式。");

} // namespace

JpegDecoding decodeJpeg(const QByteArray &bytes)
{
    Decompression run{};
    static_assert(offsetof(Decompression, info) == 0);
    if (!create(run))
        return refused(QStringLiteral("内存不足，无法读取JPEG图片。"));
    const auto destroy = qScopeGuard([&run] { jpeg_destroy_decompress(&run.info); });
    if (!readHeader(run, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size()))
        return refused(damaged);

    bool grey = false;
    switch (run.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        grey = true;
        run.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        run.info.out_color_space = JCS_RGB;
        break;
    default:
        return refused(QStringLiteral("不支持这种颜色格式的JPEG图片（只支持彩色和灰度图片）。"));
    }
    // Decoded at full scale, the output has the picture's own size.
    const QSize size(int(run.info.image_width), int(run.info.image_height));
    if (bitmapFileSize(size, grey) > LargestStoredPicture)
        return refused(QStringLiteral("图片太大：保存成位图后超过%1字节。").arg(LargestStoredPicture));
    QImage picture(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (picture.isNull())
        return refused(QStringLiteral("图片太大：内存不足，无法读取。"));
    if (!readPixels(run, picture.bits(), picture.bytesPerLine()))
        return refused(damaged);
    return {picture, QString()};
}

} // namespace ui
