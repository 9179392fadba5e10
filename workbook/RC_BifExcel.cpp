// The workbook model's lists, names, values and size conversions; the
// placement of ranges lives in RC_BifExcelRanges.cpp, the screen metrics in
// RC_BifExcelScreen.cpp.
#include "workbook/RC_BifExcel.h"

#include "platform/text/DateText.h"
#include "platform/text/Gbk.h"
#include "workbook/RC_BifBIFF8.h"

#include <algorithm>

namespace {

// Cuts at a GBK character boundary, then drops blanks and control
// characters at both ends, as the names and the author are stored.
QString cutAndTrim(const QString &text, int byteCount)
{
    // The cut comes before the trimming, so blanks at the front use up part of the limit: two of
    // them leave at most 29 of 31 bytes for the name.
    const QString cut = text::byteCopy(text, 1, byteCount);
    qsizetype first = 0, last = cut.size();
    while (first < last && cut.at(first).unicode() <= ' ')
        ++first;
    // Stops at first, so a text made only of blanks comes out empty.
    while (last > first && cut.at(last - 1).unicode() <= ' ')
        --last;
    return cut.mid(first, last - first);
}

} // namespace

using RC_BifExcel::MulDiv;

// Height is in twips, 1440 to the inch: 285 at 96 pixels per inch is 19 pixels.
int TBifXLSRow::GetPixelHeight() const { return MulDiv(RC_BifExcel::ScreenPixelsPerInch(), Height, 1440); }
void TBifXLSRow::SetPixelHeight(int pixels) { Height = MulDiv(pixels, 1440, RC_BifExcel::ScreenPixelsPerInch()); }
// Width is in 256ths of a character's width: 2560 at 7 pixels a character is 70 pixels.
int TBifXLSCol::GetPixelWidth() const { return MulDiv(RC_BifExcel::ArialCharWidth(), Width, 256); }
void TBifXLSCol::SetPixelWidth(int pixels) { Width = MulDiv(pixels, 256, RC_BifExcel::ArialCharWidth()); }

// Both ends are inclusive. The constructor only records the sheet; it does not enter the range in
// the sheet's lists.
TBifXLSRange::TBifXLSRange(TBifXLSWorksheet *sheet, qint32 left, qint32 top, qint32 right, qint32 bottom)
    : Sheet(sheet), Left(left), Top(top), Right(right), Bottom(bottom)
{
}

// Turns CR LF into the single LF that cell texts use: "a\r\nb" is stored as "a\nb". A CR without
// an LF behind it stays.
QString RC_BifExcel::StoredText(const QString &text)
{
    // Cell texts are mostly short: a plain scan costs less than the call
    // into Qt's search.
    const QChar *const end = text.constData() + text.size();
    if (std::find(text.constData(), end, QLatin1Char('\r')) == end)
        return text;
    // Works on a copy, so the caller's text keeps its line ends.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Decides whether a value goes into the file as a number or as a string. Booleans, dates, times
// and null count as text, and TextOf then supplies what is shown for them.
TBifValueKind RC_BifExcel::ValueKindOf(const db::Value &value)
{
    // The writer asks this of every range more than once: the common kinds
    // are told apart without calls into Qt.
    if (db::heldAs<QString>(value))
        return TBifValueKind::Text;
    if (db::heldAs<double>(value) || db::heldAs<qint64>(value))
        return TBifValueKind::Number;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return TBifValueKind::Number;
    default:
        return TBifValueKind::Text;
    }
}

QString RC_BifExcel::TextOf(const db::Value &value)
{
    if (const QString *string = db::heldAs<QString>(value))
        return *string;
    switch (value.typeId()) {
    // Null gives an empty text, which TBifCells turns into a blank cell.
    case QMetaType::UnknownType: return QString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return text::dateText(value.toDate());
    case QMetaType::QTime: return text::timeText(value.toTime());
    case QMetaType::QDateTime: return text::dateTimeText(value.toDateTime());
    default: return value.toString();
    }
}

// Meant for values that ValueKindOf calls numbers. Integers beyond 2^53 lose their last digits:
// 9007199254740993 becomes 9007199254740992.
double RC_BifExcel::NumberOf(const db::Value &value)
{
    if (const double *number = db::heldAs<double>(value))
        return *number;
    if (const qint64 *integer = db::heldAs<qint64>(value))
        return double(*integer);
    return value.toDouble();
}

// Only strings are changed on the way in. Other values keep their type, and are turned into a
// number or a text each time they are read.
void TBifXLSRange::SetValue(const db::Value &value)
{
    if (const QString *string = db::heldAs<QString>(value))
        Value = RC_BifExcel::StoredText(*string);
    else
        Value = value;
}

TBifValueKind TBifXLSRange::ValueKind() const { return RC_BifExcel::ValueKindOf(Value); }

QString TBifXLSRange::Text() const { return RC_BifExcel::TextOf(Value); }

// The list owns the image. Each one is allocated separately, so the returned pointer stays valid
// when the list grows.
TBifImage *TBifImages::Add()
{
    items.push_back(std::make_unique<TBifImage>());
    return items.back().get();
}

// Picks the first free default name, counting up from the number of sheets plus one. With "Sheet1"
// and "sheet3" present it tries 3, finds it taken regardless of case, and settles on "Sheet4".
// Without a workbook the name is "Sheet1".
TBifXLSWorksheet::TBifXLSWorksheet(TBifXLSWorkbook *workbook) : Workbook(workbook)
{
    int number = workbook ? workbook->SheetCount() + 1 : 1;
    const auto taken = [&](int candidate) {
        const QString name = QStringLiteral("Sheet%1").arg(candidate);
        for (int i = 0; workbook && i < workbook->SheetCount(); ++i)
            if (workbook->GetSheet(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    while (taken(number))
        ++number;
    SetName(QStringLiteral("Sheet%1").arg(number));
}

// The limit is 31 GBK bytes, so 15 two-byte characters fit. Duplicates are not checked here, only
// when the constructor picks a default name.
void TBifXLSWorksheet::SetName(const QString &text) { Name = cutAndTrim(text, 31); }

// Gives -1 for a sheet without a workbook, and also while the sheet is being built, before
// AddSheet has listed it.
int TBifXLSWorksheet::SheetIndex() const
{
    for (int i = 0; Workbook && i < Workbook->SheetCount(); ++i)
        if (Workbook->GetSheet(i) == this)
            return i;
    return -1;
}

// Finds or creates the column. Creating one widens FirstCol and LastCol, even if the column never
// gets a cell; code that only wants to look should call FindCol.
TBifXLSCol *TBifXLSWorksheet::Col(qint32 index)
{
    if (TBifXLSCol *found = FindCol(index))
        return found;
    cols.push_back(std::make_unique<TBifXLSCol>(index));
    colByIndex.emplace(index, cols.back().get());
    if (FirstCol == -1 || FirstCol > index)
        FirstCol = index;
    if (LastCol == -1 || LastCol < index)
        LastCol = index;
    return cols.back().get();
}

// Works as Col does, with a cost in the file: the writer puts out a ROW record for each row
// between FirstRow and LastRow. Creating row 1000 on a sheet that starts at row 0 means 1001 of
// them.
TBifXLSRow *TBifXLSWorksheet::Row(qint32 index)
{
    if (TBifXLSRow *found = FindRow(index))
        return found;
    rows.push_back(std::make_unique<TBifXLSRow>(index));
    rowByIndex.emplace(index, rows.back().get());
    if (FirstRow == -1 || FirstRow > index)
        FirstRow = index;
    if (LastRow == -1 || LastRow < index)
        LastRow = index;
    return rows.back().get();
}

TBifXLSCol *TBifXLSWorksheet::FindCol(qint32 index) const
{
    const auto found = colByIndex.find(index);
    return found == colByIndex.end() ? nullptr : found->second;
}

TBifXLSRow *TBifXLSWorksheet::FindRow(qint32 index) const
{
    const auto found = rowByIndex.find(index);
    return found == rowByIndex.end() ? nullptr : found->second;
}

void TBifXLSWorksheet::AddImage(qint32 col1, qint32 row1, qint32 col2, qint32 row2, const QImage &picture,
                                bool ownsCopy)
{
    TBifImage *image = Images.Add();
    image->Col1 = col1;
    image->Row1 = row1;
    image->Col2 = col2;
    image->Row2 = row2;
    image->OwnsPicture = ownsCopy;
    // copy() detaches the pixels from the caller's image, which matters when that image wraps a
    // buffer the caller will reuse. Without it the picture shares its data.
    image->Picture = ownsCopy ? picture.copy() : picture;
}

void TBifCustomWriter::Save(const TBifXLSWorkbook &, const QString &) {}

TBifXLSWorkbook::TBifXLSWorkbook() { SetAuthor(QStringLiteral("Biffer")); }

// The same cut and trim as a sheet name, at 66 bytes.
void TBifXLSWorkbook::SetAuthor(const QString &text) { Author = cutAndTrim(text, 66); }

// The workbook owns the sheet; the returned pointer stays valid as more are added.
TBifXLSWorksheet *TBifXLSWorkbook::AddSheet()
{
    // The sheet picks its name before it joins the list.
    auto sheet = std::make_unique<TBifXLSWorksheet>(this);
    sheets.push_back(std::move(sheet));
    return sheets.back().get();
}

void TBifXLSWorkbook::SaveAs(const QString &fileName) const
{
    TBifExcelWriter writer;
    writer.Save(*this, fileName);
}
