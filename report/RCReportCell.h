// One cell of a report sheet: a fixed text, a data field, an aggregate, a
// system variable or a picture, with its own font record, four borders,
// diagonals, colours, alignment and display format.
//
// Merged blocks: the top-left cell owns the block and keeps its text; every
// other cell of the block is a slave (MergeOwner set, listed in the owner's
// Slaves), keeps its place in its row and is never drawn. A slave has no
// slaves of its own and belongs to at most one owner. Destroying a cell
// unlinks it from its block and from everything its sheet keeps of it
// (selection, current and editing cell), so no reference to it survives.
//
// Geometry is in page pixels; rectangles are (left, top, right, bottom) with
// the right and bottom edges outside the cell.
#pragma once

#include "report/RCFont.h"
#include "store/RCStream.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class TRCReportLine;

using TRect = RCStream::TRect;

class TRCReportCell {
public:
    enum Kinds : unsigned char { TextKind = 0, FieldKind = 1, AggregateKind = 2, VariableKind = 3, PictureKind = 4 };

    TRCReportCell();
    ~TRCReportCell();
    TRCReportCell(const TRCReportCell &) = delete;
    TRCReportCell &operator=(const TRCReportCell &) = delete;

    void SetText(const QString &text);
    void SetDisplayFormat(const QString &format);
    void SetTextColor(int rgb);
    void SetBackColor(int rgb);
    void SetWidth(int width);
    void SetLeft(int left);
    void SetLeftBorder(bool on);
    void SetLeftBorderWidth(int width);
    void SetTopBorder(bool on);
    void SetTopBorderWidth(int width);
    void SetRightBorder(bool on);
    void SetRightBorderWidth(int width);
    void SetBottomBorder(bool on);
    void SetBottomBorderWidth(int width);

    TRCFont &GetFont();
    void SetLine(TRCReportLine *row);
    void SetMergeOwner(TRCReportCell *owner) { MergeOwner = owner; }
    int SlaveCount() const { return int(Slaves.size()); }
    bool IsSlave() const { return MergeOwner != nullptr; }

    int GetRowTop() const;
    int GetRowHeight() const;
    int GetCellHeight() const;

    void CalcHeight();
    void CalcRects();

    void CopyFrom(const TRCReportCell &source, bool keepPosition);
    void AddSlave(TRCReportCell *cell);
    void RemoveSlave(TRCReportCell *cell);
    void ReleaseSlaves();

    // Draws the cell; a slave draws nothing. Printing leaves out the grey
    // guides that show where borders that are off would be.
    void Paint(QPainter &painter, bool printing) const;
    void DrawPicture(const TRect &rect, QPainter &painter) const;

    int Indent = 5;
    TRCReportLine *Line = nullptr;
    TRCReportCell *MergeOwner = nullptr;
    std::vector<TRCReportCell *> Slaves;
    TRCFontRef OwnFont;
    int ColumnIndex = -1;
    int Left = 0;
    int Width = 0;
    TRect CellRect;
    TRect TextRect;
    unsigned char Kind = TextKind;
    int FixedHeight = 0;
    int NeededHeight = 0;
    int BlockTextHeight = 0;
    bool LeftBorder = true;
    int LeftBorderWidth = 1;
    bool TopBorder = true;
    int TopBorderWidth = 1;
    bool RightBorder = true;
    int RightBorderWidth = 1;
    bool BottomBorder = true;
    int BottomBorderWidth = 1;
    TRCFontRef Font;
    int Diagonals = 0;
    int TextColor = 0;
    int BackColor = 0xFFFFFF;
    unsigned char HAlign = 0;
    unsigned char VAlign = 1;
    QString Text;
    QString DisplayFormat;
    QImage Picture;
    bool WordWrap = false;

private:
    void measureAgain();
    int measuredTextHeight() const;
};

namespace report {

// The names of the system variables a cell's "#[name]" text stands for:
// 页码, 总页数, 日期, 时间, 行号, 记录号, in the order the designer lists them.
const QStringList &variableNames();
// The kind SetText gives a text; `previous` is kept by a variable-like text
// that names no system variable.
unsigned char kindOfText(const QString &text, unsigned char previous);
// The height of "汉" in a font record, the line height the layout assumes.
int heightOfHan(const TRCFont &font);
// Qt's flags for a cell's text: alignment and breaking.
int textFlags(unsigned char hAlign, bool wordWrap);
QString drawableText(const QString &text);
// The colour of a cell's colour value (red in the low byte).
QColor colourOf(int rgb);

} // namespace report
