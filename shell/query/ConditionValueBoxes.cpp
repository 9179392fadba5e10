// The value part of the condition builders' forms; see ConditionValueBoxes.h.
#include "shell/query/ConditionValueBoxes.h"

#include "formula/ConditionBuilder.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalDialog.h"
#include "shell/cells/Unit_MaskFormat.h"

#include <QComboBox>
#include <QDate>
#include <QListWidget>

namespace QueryForms {

namespace {

// The date formats of the chooser and the masks they give, in order.
const QStringList dateFormats = {QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYY-MM"), QStringLiteral("YYYY")};
// Matched to dateFormats by index in both directions by chooseDateFormat, so an entry added to one
// list needs its partner at the same place in the other.
const QStringList dateFormatMasks = {QStringLiteral("!0000-00-00;1; "), QStringLiteral("!0000-00;1; "),
                                     QStringLiteral("!0000;1; ")};

} // namespace

// Works only on the controls passed in and keeps no state, so the caller must run it again
// whenever the chosen field changes.
void setUpValueBoxes(db::FieldCategory kind, const QStringList &comparisons, ui::MaskEdit &valueEdit,
                     QComboBox &valueBox, QComboBox &comparisonBox)
{
    const bool logical = kind == db::FieldCategory::Logical;
    valueBox.setVisible(logical);
    valueEdit.setVisible(!logical);
    if (logical) {
        valueBox.clear();
        valueBox.addItems(condition::logicalValues());
        valueBox.setCurrentIndex(-1);
    } else {
        // Drops the mask of the previous field first; only a date field gets one again below.
        valueEdit.setEditMask(QString());
        if (kind == db::FieldCategory::Date) {
            valueEdit.setEditMask(dateMask);
            valueEdit.setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    // Cleared before filling, so repeated calls do not pile up comparisons; index -1 then undoes
    // Qt's automatic choice of the first item.
    comparisonBox.clear();
    comparisonBox.addItems(comparisons);
    comparisonBox.setCurrentIndex(-1);
}

void chooseDateFormat(QWidget *parent, ui::MaskEdit &valueEdit)
{
    TForm_MaskFormat chooser(parent);
    chooser.DateTime_ListBox->addItems(dateFormats);
    // A mask outside the list gives -1, and no row is preselected here.
    const int current = static_cast<int>(dateFormatMasks.indexOf(valueEdit.editMask()));
    if (current >= 0)
        chooser.DateTime_ListBox->setCurrentRow(current);
    if (ui::execModal(chooser) != QDialog::Accepted)
        return;
    // An unlisted format leaves the mask alone, which also keeps at() within its range.
    const int chosen = static_cast<int>(dateFormats.indexOf(chooser.SelectedFormat()));
    if (chosen >= 0)
        valueEdit.setEditMask(dateFormatMasks.at(chosen));
}

// Pass the same kind as to setUpValueBoxes, since it decides which of the two controls is the
// visible one.
QString typedValue(db::FieldCategory kind, const ui::MaskEdit &valueEdit, const QComboBox &valueBox)
{
    return kind == db::FieldCategory::Logical ? valueBox.currentText() : valueEdit.maskedText();
}

} // namespace QueryForms
