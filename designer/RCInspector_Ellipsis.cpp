// The inspector's ellipsis commands: the font of the selected cells, the
// sheet's page setup and a cell's display format.
//
// The format dialog on a date, time or page-number cell replaces only the
// variable in the text, so "制表日期：#[日期]" keeps its label.
#include "designer/RCInspector.h"

#include "designer/PageSetup.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCFont.h"
#include "report/RCFormatForm.h"
#include "report/RCReportControl.h"

#include <QFontDialog>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// Runs the dialog behind the current row and writes its result into the cell or the sheet.
// EllipsisClick picks the command by the row's caption. FormatClick sorts the cell's text into
// number, date or page content, offers the matching categories and then stores the variable and
// format. ChooseFont styles through the sheet and afterwards reads the cell back for the row. In
// both of these a cancelled dialog returns before anything is changed.
const QString dateVariable = QStringLiteral("#[日期]");
const QString timeVariable = QStringLiteral("#[时间]");
const QString pageVariable = QStringLiteral("#[页码]");
const QString pagesVariable = QStringLiteral("#[总页数]");

// Tells whether a text gets the number categories. The whole text has to fit: "#price#" and
// "sum(#price#)" do, "合计:#price#" does not, because something stands before the first mark.
bool numeric(const QString &text)
{
    if (text == QStringLiteral("#[行号]") || text == QStringLiteral("#[记录号]") ||
        (text.startsWith(u'#') && text.endsWith(u'#')))
        return true;
    if (!text.endsWith(QStringLiteral("#)")))
        return false;
    for (const char *start : {"Sum(#", "Avg(#", "Max(#", "Min(#", "Count(#"})
        if (text.startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return true;
    return false;
}

// Offers `categories` in the format dialog with `chosen` selected.
void offer(TForm_Format &dialog, const QString &caption, const QStringList &categories, const QString &chosen)
{
    // The list is emptied first, so a later offer replaces an earlier one instead of adding to it.
    dialog.setWindowTitle(caption);
    dialog.Type_ListBox->clear();
    dialog.Type_ListBox->addItems(categories);
    dialog.Type_ListBox->setCurrentRow(int(categories.indexOf(chosen)));
}

// The variable a chosen category puts into the text; empty for a number
// category.
QString variableOf(const QString &category)
{
    // Both date categories put the same variable into the text; the cell keeps no record of the
    // category, only of the format.
    if (category == QStringLiteral("日期") || category == QStringLiteral("日期时间"))
        return dateVariable;
    if (category == QStringLiteral("时间"))
        return timeVariable;
    if (category == QStringLiteral("页码"))
        return pageVariable;
    return category == QStringLiteral("总页数") ? pagesVariable : QString();
}

// The text with its first date, time or page variable replaced.
QString withVariable(const QString &text, const QString &variable)
{
    // Finds the variable that stands earliest in the text, whatever the order of the candidates.
    // In "A#[时间]B#[日期]" the date is found first, at 7, but the time at 1 takes its place and is
    // the one replaced.
    qsizetype first = -1;
    qsizetype length = 0;
    for (const QString &candidate : {dateVariable, timeVariable, pageVariable, pagesVariable}) {
        const qsizetype at = text.indexOf(candidate);
        if (at >= 0 && (first < 0 || at < first)) {
            first = at;
            // The length goes with the match because the variables differ: "#[总页数]" has six
            // characters, the others five.
            length = candidate.size();
        }
    }
    return first < 0 ? text : QString(text).replace(first, length, variable);
}

} // namespace

// Reached from the button, from Enter in the edit and from a double click on it. A caption without
// a branch here does nothing.
void TCustToolForm::EllipsisClick()
{
    if (Busy)
        return;
    const QString caption = CaptionOf(CurrentRow);
    if (caption == QStringLiteral("字体"))
        Button->ChooseFont();
    else if (caption == QStringLiteral("页面设置") && Sheet)
        RunPageSetup(parentWidget(), *Sheet);
    else if (caption == QStringLiteral("格式"))
        FormatClick();
}

void TCustToolForm::FormatClick()
{
    TRCReportCell *cell = ShownCell();
    if (!cell)
        return;
    TForm_Format dialog(parentWidget());
    // Emptied beforehand because a plain text matches none of the groups below and then shows no
    // categories.
    dialog.Format_Edit->clear();
    dialog.Type_ListBox->clear();
    dialog.Format_ListBox->clear();
    const QString text = cell->Text;
    if (numeric(text)) {
        offer(dialog, QStringLiteral("金额数字格式"),
              {QStringLiteral("数字"), QStringLiteral("金额"), QStringLiteral("百分比")}, QStringLiteral("数字"));
        dialog.Format_Edit->setText(cell->DisplayFormat);
    }
    // A date or time may stand among other text, but the page variables further down must be the
    // whole text. "第#[页码]页" is therefore offered no page categories.
    if (text.contains(dateVariable) || text.contains(timeVariable))
        offer(dialog, QStringLiteral("日期时间格式"),
              {QStringLiteral("日期"), QStringLiteral("日期时间"), QStringLiteral("时间")},
              text.contains(dateVariable) ? QStringLiteral("日期") : QStringLiteral("时间"));
    if (text == pageVariable || text == pagesVariable)
        offer(dialog, QStringLiteral("页码格式"), {QStringLiteral("页码"), QStringLiteral("总页数")},
              text == pageVariable ? QStringLiteral("页码") : QStringLiteral("总页数"));
    if (dialog.Execute() != QDialog::Accepted)
        return;
    const QListWidgetItem *category = dialog.Type_ListBox->currentItem();
    // Without a selected category, or with a number category, the variable is empty and the text
    // stays; the format is stored either way.
    if (const QString variable = variableOf(category ? category->text() : QString()); !variable.isEmpty())
        cell->SetText(withVariable(cell->Text, variable));
    // Writes to the current row's slot, so the format row still has to be current when the dialog
    // closes.
    SetPropValue(dialog.Format_Edit->text());
    cell->SetDisplayFormat(dialog.Format_Edit->text());
    Sheet->UpdateLayout();
}

TCustSpeedButton::TCustSpeedButton(TCustToolForm *form, QWidget *parent) : QToolButton(parent), Form(form)
{
    setObjectName(QStringLiteral("Button"));
    setText(QStringLiteral("…"));
}

void TCustSpeedButton::mousePressEvent(QMouseEvent *event)
{
    // Acts on the press and does not pass it to QToolButton, so a mouse click here emits no
    // clicked signal.
    if (event->button() == Qt::LeftButton)
        Form->EllipsisClick();
}

void TCustSpeedButton::ChooseFont()
{
    TRCReportCell *cell = Form->ShownCell();
    if (!cell)
        return;
    TRCReportControl &sheet = *Form->Sheet;
    // Built on first use and kept for later calls; as a child of the button it is destroyed with
    // it.
    if (!FontDialog) {
        FontDialog = new QFontDialog(this);
        FontDialog->setObjectName(QStringLiteral("FontDialog1"));
        FontDialog->setOption(QFontDialog::DontUseNativeDialog);
    }
    // A copy, so the face name compared after the dialog is the one the cell had when it opened.
    const TRCFont record = *cell->Font;
    FontDialog->setCurrentFont(report::platformFont(record));
    if (ui::execModal(*FontDialog) != QDialog::Accepted)
        return;
    QFont chosen = FontDialog->currentFont();
    // The family a face is drawn with stands for the face, so a cell in 宋体
    // stays 宋体 unless another family is chosen.
    if (chosen.family() == report::familyOfFace(record.Name))
        chosen.setFamily(record.Name);
    sheet.SetCellFont(chosen);
    // A cell that belongs to no row has no position to select. Otherwise the selection shrinks to
    // this one cell, and the slot gets the font read back from the cell, such as "宋体(10)".
    if (cell->Line) {
        const int row = cell->Line->Index;
        const int index = cell->Line->PositionOf(cell);
        sheet.update();
        sheet.SelectRange(row, index, row, index);
        Form->SetPropValue(TCustPaintBox::FontText(*cell));
    }
    // The new font can change the height, so that is worked out before the sheet is laid out
    // again.
    cell->CalcHeight();
    sheet.UpdateLayout();
}
