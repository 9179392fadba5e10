// The value part of a condition builder's form, shared by the dialogs that
// build conditions: the value edit (or, for a logical field, the value
// box) and the comparisons set up for the chosen field's kind, the date
// format chooser over the value edit, and the value as typed.
#pragma once

#include "platform/db/FieldValue.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;
namespace ui {
class MaskEdit;
}

namespace QueryForms {

inline const QString dateMask = QStringLiteral("!9999-99-99;1;_");

// A logical field shows the value box with 真 and 假 (none chosen); any
// other shows the value edit without a mask, a date one with the date mask
// and today's date. The comparison box then offers the comparisons, none
// chosen.
void setUpValueBoxes(db::FieldCategory kind, const QStringList &comparisons, ui::MaskEdit &valueEdit,
                     QComboBox &valueBox, QComboBox &comparisonBox);

// "格式": the date format chooser, preselecting the value edit's present
// format; the chosen one becomes the value edit's mask.
void chooseDateFormat(QWidget *parent, ui::MaskEdit &valueEdit);

// The value box's text for a logical field, else the value edit's with the
// literals of its mask.
QString typedValue(db::FieldCategory kind, const ui::MaskEdit &valueEdit, const QComboBox &valueBox);

} // namespace QueryForms
