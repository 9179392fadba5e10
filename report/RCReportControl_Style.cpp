// The look of the selected cells: alignment, font, borders, each one undo
// step of their contents; and putting a picture into a cell.
#include "report/RCReportControl.h"

#include "platform/db/Error.h"

#include <QImageReader>

namespace {

// Changes the look of the selected cells and loads a picture into a cell. The three style setters
// share one path: recordStep before the edits, the edits with a repaint of each cell, recordStep
// after them, then UpdateLayout. The two recordStep calls differ only in their last argument and
// must enclose all the edits, since together they form one undo step. The font and border setters
// repaint one unit more on each side, which is what this helper adds.
TRect grown(const TRect &r) { return {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}; }

} // namespace

void TRCReportControl::SetAlignment(unsigned char horizontal, unsigned char vertical)
{
    recordStep(3, 0, nullptr, Selection, false);
    for (TRCReportCell *cell : Selection) {
        cell->HAlign = horizontal;
        cell->VAlign = vertical;
        invalidateRect(cell->CellRect);
    }
    recordStep(3, 0, nullptr, Selection, true);
    UpdateLayout();
}

void TRCReportControl::SetCellFont(const QFont &font)
{
    recordStep(3, 0, nullptr, Selection, false);
    for (TRCReportCell *cell : Selection) {
        TRCFont &record = cell->GetFont();
        // The charset is the same whatever family is chosen.
        record.Charset = 134;
        record.Name = font.family();
        // A QFont sized in pixels reports a point size of -1. Its pixels are then converted at 96
        // to the inch, so 16 pixels give 12 points.
        record.Size = qRound(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0);
        record.Bold = font.bold();
        record.Italic = font.italic();
        record.Underline = font.underline();
        invalidateRect(grown(cell->CellRect));
    }
    recordStep(3, 0, nullptr, Selection, true);
    // Only blocks are measured again here; the caller measures the
    // current cell when it wants to.
    UpdateLayout();
}

void TRCReportControl::SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth,
                                  int rightWidth, int bottomWidth)
{
    recordStep(3, 0, nullptr, Selection, false);
    for (TRCReportCell *cell : Selection) {
        cell->SetLeftBorder(left);
        cell->SetTopBorder(top);
        cell->SetRightBorder(right);
        cell->SetBottomBorder(bottom);
        cell->SetLeftBorderWidth(leftWidth);
        cell->SetTopBorderWidth(topWidth);
        cell->SetRightBorderWidth(rightWidth);
        cell->SetBottomBorderWidth(bottomWidth);
        invalidateRect(grown(cell->CellRect));
    }
    recordStep(3, 0, nullptr, Selection, true);
    UpdateLayout();
}

void TRCReportControl::InsertPicture(TRCReportCell *cell, const QString &fileName)
{
    if (!cell)
        return;
    static const QList<QByteArray> readable = {"bmp", "jpeg", "png", "ico", "gif"};
    QImageReader reader(fileName);
    // The format is checked before decoding. An unlisted format and a failed read both give a null
    // image, and the error is thrown before the cell is touched, so it keeps its old contents.
    const QImage picture = readable.contains(reader.format()) ? reader.read() : QImage();
    if (picture.isNull())
        throw db::Error(QStringLiteral("图像文件无法读取！"));
    cell->Picture = picture;
    cell->Kind = TRCReportCell::PictureKind;
    update();
}
