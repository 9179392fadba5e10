// Cell contents, measuring, rectangles, copying and merge links.
#include "report/RCReportCell.h"

#include "report/RCReportControl.h"
#include "report/RCReportLine.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace report {

const QStringList &variableNames()
{
    static const QStringList names = {QStringLiteral("页码"), QStringLiteral("总页数"), QStringLiteral("日期"),
                                      QStringLiteral("时间"), QStringLiteral("行号"),   QStringLiteral("记录号")};
    return names;
}

unsigned char kindOfText(const QString &text, unsigned char previous)
{
    // The order of the tests decides: a text with # at both ends is a field even if it starts with
    // "#[". "##" is too short and stays plain text.
    if (text.size() > 2 && text.startsWith(u'#') && text.endsWith(u'#'))
        return TRCReportCell::FieldKind;
    // "#[页码]" has five characters, so mid(2, 2) cuts out 页码, which is in the list, and the cell
    // becomes a variable.
    if (text.size() >= 4 && text.startsWith(QStringLiteral("#[")) && text.endsWith(u']'))
        return variableNames().contains(text.mid(2, text.size() - 3)) ? (unsigned char)TRCReportCell::VariableKind
                                                                       : previous;
    // Just the start and the closing bracket are checked, with case, so "Sum(a)+Sum(b)" counts as
    // an aggregate too, while "sum(a)" is plain text.
    if (text.endsWith(u')'))
        for (const char *start : {"Sum(", "Max(", "Min(", "Avg(", "Count("})
            if (text.startsWith(QLatin1String(start)))
                return TRCReportCell::AggregateKind;
    return TRCReportCell::TextKind;
}

int heightOfHan(const TRCFont &font)
{
    return metricsOf(font).boundingRect(QStringLiteral("汉")).height();
}

int textFlags(unsigned char hAlign, bool wordWrap)
{
    // Values other than 1 and 2 align left. The vertical flag is fixed at the top because
    // CalcRects places the text rectangle itself for VAlign.
    const int horizontal = hAlign == 1 ? Qt::AlignHCenter : hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0);
}

QString drawableText(const QString &text)
{
    QString lines = text;
    // Each CR LF pair becomes one LF, so a line break is a single character when measured;
    // measuredTextHeight relies on this when it cuts the last one off.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

} // namespace report

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int halfUp(double value) { return int(std::trunc(value + 0.5)); }

} // namespace

TRCReportCell::TRCReportCell()
    : OwnFont(std::make_shared<TRCFont>()), Font(OwnFont)
{
}

TRCReportCell::~TRCReportCell()
{
    // The owner's list must lose this cell, and the slaves their owner, or both would keep
    // dangling pointers. Slaves freed this way become ordinary cells but are not measured again
    // here.
    if (MergeOwner)
        std::erase(MergeOwner->Slaves, this);
    for (TRCReportCell *slave : Slaves)
        slave->MergeOwner = nullptr;
    if (Line && Line->Sheet)
        Line->Sheet->forgetCell(this);
}

void TRCReportCell::SetText(const QString &text)
{
    // Set before the comparison, so that giving a picture cell the text it already has still
    // changes its kind.
    Kind = report::kindOfText(text, Kind);
    if (text == Text)
        return;
    Text = text;
    // Only the height is brought up to date; the rectangles stay as they are until CalcRects runs.
    CalcHeight();
}

void TRCReportCell::SetDisplayFormat(const QString &format) { DisplayFormat = format; }
void TRCReportCell::SetTextColor(int rgb) { TextColor = rgb; }
void TRCReportCell::SetBackColor(int rgb) { BackColor = rgb; }

void TRCReportCell::SetWidth(int width)
{
    if (width == Width)
        return;
    // Widths below 10 are raised: SetWidth(4) stores 10.
    Width = std::max(width, 10);
    measureAgain();
}

void TRCReportCell::SetLeft(int left)
{
    if (left == Left)
        return;
    // Moving sideways can't change how the text wraps, so the height is not measured again.
    Left = left;
    CalcRects();
}

void TRCReportCell::measureAgain()
{
    // The height comes first because CalcRects places the text by NeededHeight, or by
    // BlockTextHeight for the owner of a block.
    CalcHeight();
    CalcRects();
}

// Generates the eight border setters. An unchanged value costs nothing; any other measures again,
// since border widths enter both the needed height and the text rectangle.
#define BORDER_SETTER(name, field)                                                                                     \
    void TRCReportCell::name(decltype(field) value)                                                                    \
    {                                                                                                                  \
        if (value == field)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        measureAgain();                                                                                                \
    }
BORDER_SETTER(SetLeftBorder, LeftBorder)
BORDER_SETTER(SetLeftBorderWidth, LeftBorderWidth)
BORDER_SETTER(SetTopBorder, TopBorder)
BORDER_SETTER(SetTopBorderWidth, TopBorderWidth)
BORDER_SETTER(SetRightBorder, RightBorder)
BORDER_SETTER(SetRightBorderWidth, RightBorderWidth)
BORDER_SETTER(SetBottomBorder, BottomBorder)
BORDER_SETTER(SetBottomBorderWidth, BottomBorderWidth)
#undef BORDER_SETTER

TRCFont &TRCReportCell::GetFont()
{
    // Copies of this cell draw with this record; an edit through here must
    // not change them, so a record others still use is left to them.
    const long users = OwnFont.use_count() - (Font == OwnFont ? 1 : 0);
    // A cell drawing with its own record counts as one user. With one copy sharing that record the
    // use count is 3, less 1 for this cell's Font, which leaves 2, so the cell moves to a fresh
    // copy and the other keeps the old record.
    if (users > 1)
        OwnFont = std::make_shared<TRCFont>(*OwnFont);
    // A cell that drew with a record taken over by CopyFrom goes back to its own here. Nothing is
    // measured, so a caller that changes the font has to run CalcHeight and CalcRects itself.
    Font = OwnFont;
    return *OwnFont;
}

void TRCReportCell::SetLine(TRCReportLine *row)
{
    // Null is ignored, so a cell can't be detached from its row through this method.
    if (row)
        Line = row;
}

int TRCReportCell::GetRowTop() const { return Line ? Line->Top : 0; }
int TRCReportCell::GetRowHeight() const { return Line ? Line->GetHeight() : 0; }
int TRCReportCell::GetCellHeight() const { return Line ? std::max(FixedHeight, NeededHeight) : 0; }

int TRCReportCell::measuredTextHeight() const
{
    const QFontMetrics &metrics = report::metricsOf(*Font);
    const bool ownLineAtEnd = Text.size() > 1 && Text.endsWith(QStringLiteral("\r\n"));
    QString text = Text.isEmpty() ? QStringLiteral("汉") : report::drawableText(Text);
    // A closing line break is cut off and its empty last line is added below as the height of an
    // "A". So "ab" followed by CR LF measures as "ab" plus one line.
    if (ownLineAtEnd)
        text.chop(1);
    // The indent is taken off both sides, and the width stays at least 1 for very narrow cells.
    // The height of 65535 only leaves room for the text to grow downwards.
    const int width = std::max(1, Width - 2 * Indent);
    int height = metrics.boundingRect(QRect(0, 0, width, 65535), report::textFlags(HAlign, WordWrap), text).height();
    if (ownLineAtEnd)
        height += metrics.boundingRect(QStringLiteral("A")).height();
    return height > 0 ? height : 16;
}

void TRCReportCell::CalcHeight()
{
    const int borders = TopBorderWidth + BottomBorderWidth;
    // With no room between the indents the text is not measured. Indent 5, width 10 and borders of
    // 1 need 1 + 1 + 18 = 20.
    if (Indent * 2 >= Width) {
        NeededHeight = borders + 18;
        return;
    }
    if (MergeOwner) {
        NeededHeight = borders + 18;
        int sum = 0;
        const TRCReportCell *lowest = nullptr;
        for (TRCReportCell *slave : MergeOwner->Slaves) {
            // Every slave goes back to its minimum first, and its row is updated before its height
            // is read; otherwise an earlier stretch would count as room the block already has.
            slave->NeededHeight = slave->TopBorderWidth + slave->BottomBorderWidth + 18;
            if (slave->Line)
                slave->Line->UpdateCells();
            sum += slave->GetRowHeight();
            // Among slaves with the same row top the first in the list wins, because only a
            // strictly lower row replaces it.
            if (!lowest || slave->GetRowTop() > lowest->GetRowTop())
                lowest = slave;
        }
        const int ownerRow = MergeOwner->GetRowHeight();
        // The lowest slave takes up what the block lacks. With three rows of 20, one of them the
        // owner's, and a text needing 90, it needs 20 + 90 - 40 - 20 = 50, and the rows then add
        // up to 90.
        if (lowest == this && sum + ownerRow < MergeOwner->BlockTextHeight)
            NeededHeight = GetRowHeight() + MergeOwner->BlockTextHeight - sum - ownerRow;
        return;
    }
    // The extra 2 are the pixel above and the pixel below the text that CalcRects leaves free.
    // Text 16 high with borders of 1 needs 20.
    const int height = measuredTextHeight() + borders + 2;
    if (Slaves.empty()) {
        NeededHeight = height;
        return;
    }
    // Stored before the slaves are measured, since they read it to find what is lacking. The owner
    // itself asks only for the minimum, so its row is not stretched by text that may run over the
    // whole block.
    BlockTextHeight = height;
    NeededHeight = borders + 18;
    if (Line)
        Line->UpdateCells();
    for (TRCReportCell *slave : Slaves)
        slave->CalcHeight();
}

void TRCReportCell::CalcRects()
{
    const int top = GetRowTop();
    const int height = GetRowHeight();
    if (Slaves.empty()) {
        CellRect = {Left, top, Left + Width, top + height};
        // With the cell's top at 100, borders of 1 and a needed height of 20 the text runs from
        // 102 to 118.
        TextRect = {Left + Indent + 1, top + TopBorderWidth + 1, Left + Width - Indent - 1,
                    top + NeededHeight - BottomBorderWidth - 1};
        if (VAlign == 1) {
            // In a row 30 high that needs 20, the text moves down by 5. If the row is lower than
            // needed, the shift is negative and the text moves up.
            const int shift = halfUp((height - NeededHeight) / 2.0);
            TextRect.Top += shift;
            TextRect.Bottom += shift;
        } else if (!Text.isEmpty() && (VAlign == 0 || VAlign == 2)) {
            TextRect.Bottom = TextRect.Top + height;
            // For bottom alignment the rectangle shrinks to one line of the drawing font. For top
            // alignment the line equals the height, so the test below fails and the top stays.
            const int line = VAlign == 2 ? report::heightOfHan(*Font) : height;
            if (height > line)
                TextRect.Top = TextRect.Bottom - line;
        }
        return;
    }
    int block = height;
    for (const TRCReportCell *slave : Slaves)
        block += slave->GetRowHeight();
    CellRect = {Left, top, Left + Width, top + block};
    TextRect = {Left + Indent + 1, top + TopBorderWidth + 1, Left + Width - Indent,
                top + BlockTextHeight - BottomBorderWidth - 1};
    int shift = 0;
    // A block 90 high with text needing 50 moves the text down by 20 when centred and by 40 when
    // aligned to the bottom.
    if (VAlign == 1)
        shift = halfUp((block - BlockTextHeight) / 2.0);
    else if (VAlign == 2)
        shift = block - BlockTextHeight;
    else if (!Text.isEmpty())
        TextRect.Bottom = TextRect.Top + height;
    TextRect.Top += shift;
    TextRect.Bottom += shift;
}

void TRCReportCell::CopyFrom(const TRCReportCell &source, bool keepPosition)
{
    // Takes over layout, borders, colours and alignment, but not the text, kind, display format,
    // picture or word wrap; a caller that wants those has to set them.
    Indent = source.Indent;
    ColumnIndex = source.ColumnIndex;
    Left = source.Left;
    Width = source.Width;
    FixedHeight = source.FixedHeight;
    NeededHeight = source.NeededHeight;
    LeftBorder = source.LeftBorder;
    LeftBorderWidth = source.LeftBorderWidth;
    TopBorder = source.TopBorder;
    TopBorderWidth = source.TopBorderWidth;
    RightBorder = source.RightBorder;
    RightBorderWidth = source.RightBorderWidth;
    BottomBorder = source.BottomBorder;
    BottomBorderWidth = source.BottomBorderWidth;
    Diagonals = source.Diagonals;
    TextColor = source.TextColor;
    BackColor = source.BackColor;
    HAlign = source.HAlign;
    VAlign = source.VAlign;
    // The font record is shared, not copied. It stays so until GetFont is called on either cell,
    // which gives them separate records.
    Font = source.Font;
    // The rectangles depend on the row the cell stands in, so they are emptied and CalcRects has
    // to run once the copy has its place.
    CellRect = {};
    TextRect = {};
    TRCReportCell *owner = source.MergeOwner;
    if (!owner)
        return;
    if (keepPosition) {
        const auto at = std::find(owner->Slaves.begin(), owner->Slaves.end(), &source);
        // The copy goes in just before its source, or at the end if the source isn't listed.
        // Unlike AddSlave, nothing here checks whether this cell is in the list already.
        owner->Slaves.insert(at, this);
        MergeOwner = owner;
    } else {
        owner->AddSlave(this);
    }
}

void TRCReportCell::AddSlave(TRCReportCell *cell)
{
    if (!cell || std::find(Slaves.begin(), Slaves.end(), cell) != Slaves.end())
        return;
    // Set before the text is cleared, because SetText measures the cell and must already treat it
    // as a slave.
    cell->MergeOwner = this;
    // The owner collects the texts in the order of the calls: "A" taking in "B" holds "AB". It is
    // not measured here, so CalcHeight has to follow.
    Text += cell->Text;
    cell->SetText(QString());
    Slaves.push_back(cell);
    // ReleaseSlaves empties the cell's list, so a copy is needed to hand its slaves to this owner.
    // That keeps blocks one level deep.
    const std::vector<TRCReportCell *> taken = cell->Slaves;
    cell->ReleaseSlaves();
    for (TRCReportCell *slave : taken) {
        Slaves.push_back(slave);
        slave->MergeOwner = this;
    }
}

void TRCReportCell::RemoveSlave(TRCReportCell *cell)
{
    // The text the owner took over stays with it, and neither cell is measured again.
    std::erase(Slaves, cell);
    if (cell)
        cell->MergeOwner = nullptr;
}

void TRCReportCell::ReleaseSlaves()
{
    // The list is emptied before the slaves are measured, so each is measured as an ordinary cell.
    // The former owner keeps its text and its old heights until its own CalcHeight runs.
    const std::vector<TRCReportCell *> released = std::move(Slaves);
    Slaves.clear();
    for (TRCReportCell *slave : released) {
        slave->MergeOwner = nullptr;
        slave->CalcHeight();
    }
}
