// Output rows of prepared pages: each template cell's text evaluated
// against the current record of the master data set (data fields, report
// variables, aggregates) and shown by its display format.
//
// The page variables (#[页码], #[总页数]) stay in the texts of prepared
// pages: only painting and printing know which page they are on.
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"
#include "platform/text/NumberPattern.h"
#include "report/RCFormat.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Turns a template row into an output row for one record. EvaluateRow copies each cell's look,
// then settles its text in a fixed order: data field, report variables, aggregate, and last the
// display format. Only when the text is final does it measure the height and place the text box.
// fieldText and FormatValue share the formatting between them, and EvaluateRow's conditions keep a
// value from being formatted twice.
const QString pageNumberName = QStringLiteral("#[页码]");
const QString pageCountName = QStringLiteral("#[总页数]");

bool holdsPageVariable(const QString &text) { return text.contains(pageNumberName) || text.contains(pageCountName); }

// The whole text has to be the call, with its exact case: "Sum(x)" counts, while "Total Sum(x)" is
// ordinary text.
bool isAggregate(const QString &text)
{
    if (!text.endsWith(u')'))
        return false;
    for (const char *start : {"Sum(", "Avg(", "Max(", "Min(", "Count("})
        if (text.startsWith(QLatin1String(start)))
            return true;
    return false;
}

// An empty text is measured as one character, so a blank cell still has the height of a line. The
// width stays at least 1 even if the indents use up the cell, and the 65535 pixel box leaves the
// height practically unbounded.
int measuredHeight(const TRCReportCell &cell, const QString &text)
{
    const QFontMetrics &metrics = report::metricsOf(*cell.Font);
    const int width = std::max(1, cell.Width - 2 * cell.Indent);
    const QString shown = text.isEmpty() ? QStringLiteral("汉") : report::drawableText(text);
    int height = metrics.boundingRect(QRect(0, 0, width, 65535), report::textFlags(cell.HAlign, cell.WordWrap), shown)
                     .height();
    // A closing line break counts as one more, empty line.
    if (text.size() > 1 && text.endsWith(QStringLiteral("\r\n")))
        height += metrics.height();
    return height;
}

} // namespace

// Without a data set, or with a field it lacks, the template's own text is returned unchanged.
QString TRCReportControl::EvaluateDataField(const TRCReportCell &templateCell, bool withData,
                                            const QString &fieldName) const
{
    const db::Field *field = MasterDataSet ? MasterDataSet->findField(fieldName) : nullptr;
    return field ? fieldText(templateCell, withData, *field) : templateCell.Text;
}

// Gives an empty text for a Null field or when no data is wanted. Capital amounts and
// one-character formats such as "#" are written here from the number itself; longer formats are
// left to EvaluateRow, which applies them to the text returned here.
QString TRCReportControl::fieldText(const TRCReportCell &templateCell, bool withData, const db::Field &field) const
{
    if (field.isNull() || !withData)
        return {};
    if (templateCell.DisplayFormat == report::capitalAmountFormat())
        return report::MoneyToChinese(field.asFloat());
    if (templateCell.DisplayFormat.size() == 1)
        return text::formatNumber(field.asFloat(), templateCell.DisplayFormat);
    return field.asString();
}

// Formats the value cell's text and writes the result to the output cell. If the format changes
// nothing, the text the output already holds is used, so an earlier substitution is not lost.
// Variables are then filled in by name. With pageVariables false the two page names are passed
// over and remain in the text. Both arguments may be the same cell, as in EvaluateRow's second
// call.
QString TRCReportControl::FormatValue(const TRCReportCell &valueCell, TRCReportCell &output, bool pageVariables)
{
    QString text = report::formattedValue(valueCell.Text, valueCell.DisplayFormat);
    if (text == valueCell.Text)
        text = output.Text;
    if (text.contains(QStringLiteral("#["))) {
        TRcVariants &variables = RcVariants();
        for (int i = 0; i < variables.Count(); ++i) {
            const QString name = variables.GetItem(i).Name;
            if (!pageVariables && (name == pageNumberName || name == pageCountName))
                continue;
            const int at = text.indexOf(name);
            if (at < 0)
                continue;
            if (const std::optional<QString> value = variables.GetVariableText(name, valueCell.DisplayFormat, Output))
                text.replace(at, name.size(), *value);
        }
    }
    output.Text = text;
    output.Kind = report::kindOfText(text, output.Kind);
    return text;
}

// Builds a new row that the caller owns; the template is only read. The offset moves the row
// sideways, top and bottom set its place on the page, and withData false leaves the fields blank.
std::unique_ptr<TRCReportLine> TRCReportControl::EvaluateRow(const TRCReportLine &templateRow, int top, int bottom,
                                                             bool withData, int offset)
{
    auto row = std::make_unique<TRCReportLine>();
    row->Sheet = this;
    row->BandKind = templateRow.BandKind;
    row->ContentHeight = templateRow.ContentHeight;
    row->MinHeight = templateRow.MinHeight;
    row->Top = top;
    for (const auto &source : templateRow.Cells) {
        const TRCReportCell &cell = *source;
        TRCReportCell &out = *row->InsertCell();
        out.Picture = cell.Picture;
        out.HAlign = cell.HAlign;
        out.VAlign = cell.VAlign;
        out.Text = cell.Text;
        out.DisplayFormat = cell.DisplayFormat;
        const QString &text = cell.Text;
        // A data field is the part between the first # and a # at the very end, with an optional
        // prefix. "合计#amount#" has its first # at 2 and length 10, so the name is the 10 - 2 - 2 =
        // 6 characters from 3 on, "amount". A single # fails the test and stays plain text.
        const int firstHash = text.indexOf(u'#');
        const bool dataField = firstHash >= 0 && firstHash != text.size() - 1 && text.endsWith(u'#');
        const QString fieldName = dataField ? text.mid(firstHash + 1, text.size() - firstHash - 2) : QString();
        // A field the data set lacks keeps its text as it stands, unformatted.
        const db::Field *field = dataField && MasterDataSet ? MasterDataSet->findField(fieldName) : nullptr;
        const bool unknownField = dataField && !field;
        // The prefix before the first # is kept and the trimmed value put after it.
        if (field)
            out.Text = text.left(firstHash) + fieldText(cell, withData, *field).trimmed();
        if (text.contains(QStringLiteral("#[")))
            FormatValue(cell, out, false);
        // Tests the template's text rather than the output's, and replaces whatever the steps
        // above have written.
        if (isAggregate(text))
            out.Text = AggregateText(templateRow, text, withData);
        // A capital amount has already been written in characters by fieldText. Formatting it
        // again would try to read those characters as a number and raise an error.
        const bool capitalField = dataField && cell.DisplayFormat == report::capitalAmountFormat();
        // One-character formats are left out because fieldText has applied them, and texts with a
        // page variable because their number is not known yet.
        if (cell.DisplayFormat.size() > 1 && !holdsPageVariable(text) && !out.Text.isEmpty() && !capitalField &&
            !unknownField)
            FormatValue(out, out, false);
        out.WordWrap = cell.WordWrap;
        out.Left = cell.Left + offset;
        out.Width = cell.Width;
        out.Indent = cell.Indent;
        out.Kind = cell.Kind;
        out.LeftBorder = cell.LeftBorder;
        out.LeftBorderWidth = cell.LeftBorderWidth;
        out.TopBorder = cell.TopBorder;
        out.TopBorderWidth = cell.TopBorderWidth;
        out.RightBorder = cell.RightBorder;
        out.RightBorderWidth = cell.RightBorderWidth;
        out.BottomBorder = cell.BottomBorder;
        out.BottomBorderWidth = cell.BottomBorderWidth;
        out.Diagonals = cell.Diagonals;
        out.TextColor = cell.TextColor;
        out.BackColor = cell.BackColor;
        out.Font = cell.Font;
        out.ColumnIndex = cell.ColumnIndex;
        if (cell.MergeOwner) {
            // The owner's output covers the block; its slaves show nothing.
            out.Text.clear();
            out.LeftBorder = out.TopBorder = out.RightBorder = out.BottomBorder = false;
            // Paint does not fill white, so the owner's fill is not covered by this cell.
            out.BackColor = 0xFFFFFF;
        }
        // A block's owner spans the rows of its block on the page too.
        const int cellBottom = cell.Slaves.empty() ? bottom : top + (cell.CellRect.Bottom - cell.CellRect.Top);
        out.CellRect = {cell.CellRect.Left + offset, top, cell.CellRect.Right + offset, cellBottom};
        const int textHeight = measuredHeight(cell, out.Text);
        const int span = cellBottom - top;
        // The default box lies inside the top and bottom borders; the vertical alignment then
        // moves its top.
        out.TextRect = {cell.TextRect.Left + offset, top + cell.TopBorderWidth + 1, cell.TextRect.Right + offset,
                        cellBottom - cell.BottomBorderWidth};
        // Centres the text on the whole cell, borders included: a span of 30 and a text of 13 give
        // trunc(8.5 + 0.5) = 9 pixels below the top.
        if (cell.VAlign == 1)
            out.TextRect.Top = top + int(std::trunc((span - textHeight) / 2.0 + 0.5));
        else if (cell.VAlign == 2)
            out.TextRect.Top = std::max(out.TextRect.Top, out.TextRect.Bottom - textHeight - 1);
        // A text taller than the cell gets a box reaching below it, so the box has room for the
        // full measured height.
        out.TextRect.Bottom = std::max(out.TextRect.Bottom, out.TextRect.Top + textHeight);
    }
    return row;
}
