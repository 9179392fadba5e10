// Decoding a JPEG picture with libjpeg.
//
// Promises: nothing libjpeg meets in the bytes ends the process or throws.
// A fatal error (libjpeg's own handler would exit) and a warning alike
// (libjpeg pads a truncated file with grey and reports corrupt data only as
// a warning) give no picture and a Chinese refusal instead. Colour pictures
// come back as 24-bit RGB, grey ones as 8-bit grey; other colour spaces
// (CMYK, YCCK) are refused. A picture whose bitmap would not fit into one
// stored picture (LargestStoredPicture) is refused from its header, before
// any pixel is decoded or memory taken for it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ui {

struct JpegDecoding {
    QImage picture; // null when refused
    QString refusal;
};

JpegDecoding decodeJpeg(const QByteArray &bytes);

} // namespace ui
