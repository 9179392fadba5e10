// Page setup over a sheet's printer information; see PageSetup.h.
#include "designer/PageSetup.h"

#include "designer/RCReportSetup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReportControl.h"
#include "report/RCVar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace {

// A margin typed into the dialog; nullopt when it is not a number.
std::optional<double> number(const QLineEdit *edit)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void fillDialog(TForm_ReportSetup &dialog, const TRCPrinterInfo &printer)
{
    dialog.Left_Edit->setText(QString::number(printer.GetLeftMargin()));
    dialog.Right_Edit->setText(QString::number(printer.GetRightMargin()));
    dialog.Top_Edit->setText(QString::number(printer.GetTopMargin()));
    dialog.Bottom_Edit->setText(QString::number(printer.GetBottomMargin()));
    for (const QString &name : printer.PaperNameList)
        dialog.PaperNames_ComboBox->addItem(name.trimmed());
    // Names, codes and RCVar::PaperSizes share one index. The loop stops at the shorter list, and
    // an entry beyond the size table is not selected, as there is no size to show for it.
    for (int i = 0; i < int(printer.PaperNameList.size()) && i < int(printer.PaperCodeList.size()); ++i) {
        if (printer.PaperCodeList[i].toInt() != printer.PaperCode || i >= RCVar::PaperTableSize)
            continue;
        // Keeps the combo box's change signal from running handlers while the dialog is being
        // filled.
        const QSignalBlocker quiet(dialog.PaperNames_ComboBox);
        dialog.PaperNames_ComboBox->setCurrentIndex(i);
        const QPoint size = RCVar::PaperSizes[size_t(i)];
        // The table holds tenths of a millimetre, so 2100 is shown as 210.
        dialog.Width_Edit->setText(QString::number(std::lrint(size.x() / 10.0)));
        dialog.Height_Edit->setText(QString::number(std::lrint(size.y() / 10.0)));
    }
    (printer.Portrait ? dialog.RB1 : dialog.RB2)->setChecked(true);
    (printer.Portrait ? dialog.RB1Click() : dialog.RB2Click());
}

// Writes the dialog's values into the sheet's printer information, or warns and leaves it
// untouched. Opposite margins must add up to less than the page: on a width of 210, 100 and 110
// are refused.
void applyDialog(const TForm_ReportSetup &dialog, TRCPrinterInfo &printer)
{
    const int paper = dialog.PaperNames_ComboBox->currentIndex();
    const bool chosen = paper >= 0 && paper < RCVar::PaperTableSize && paper < int(printer.PaperCodeList.size());
    const bool portrait = !dialog.RB2->isChecked();
    // Table sizes are in portrait form, so landscape swaps them: 2100 by 2970 gives a page 297
    // wide and 210 high.
    const QPoint size = chosen ? RCVar::PaperSizes[size_t(paper)] : QPoint();
    // No paper chosen keeps the paper and its page as they are.
    const double width = chosen ? (portrait ? size.x() : size.y()) / 10.0 : printer.PageWidthMM;
    const double height = chosen ? (portrait ? size.y() : size.x()) / 10.0 : printer.PageHeightMM;
    const auto left = number(dialog.Left_Edit);
    const auto top = number(dialog.Top_Edit);
    const auto right = number(dialog.Right_Edit);
    const auto bottom = number(dialog.Bottom_Edit);
    // Every value is checked before anything applies.
    if (!left || !top || !right || !bottom || *left < 0 || *top < 0 || *right < 0 || *bottom < 0 ||
        *left + *right >= width || *top + *bottom >= height) {
        ui::showWarning(QStringLiteral("页边距设置不正确，请检查！"));
        return;
    }
    // Without a chosen paper the orientation buttons are ignored too; only the margins are taken
    // over.
    if (chosen) {
        printer.Portrait = portrait;
        printer.PageWidthMM = width;
        printer.PageHeightMM = height;
        printer.SetPaper(printer.PaperCodeList[paper].toInt());
    }
    printer.SetLeftMargin(*left);
    printer.SetTopMargin(*top);
    printer.SetRightMargin(*right);
    printer.SetBottomMargin(*bottom);
}

} // namespace

// applyDialog works on the sheet's own PrinterInfo by reference, so accepted values are in place
// when the page size is computed. That last call also runs after a cancel or a refused margin.
void RunPageSetup(QWidget *owner, TRCReportControl &sheet)
{
    TForm_ReportSetup dialog(owner);
    fillDialog(dialog, sheet.PrinterInfo);
    if (ui::execModal(dialog) == QDialog::Accepted)
        applyDialog(dialog, sheet.PrinterInfo);
    sheet.UpdatePageSize();
}
