// Pieces the designer's small dialogs share: the OK and Cancel row (OK
// accepts, Cancel rejects, nothing else) and a labelled number box that
// keeps its value within its limits.
#pragma once

class QBoxLayout;
class QDialog;
class QSpinBox;
class QString;

namespace designer {

// Most dialogs caption their buttons "确定&O" and "取消&C"; a few have a
// plain "确定" and "取消".
enum class ButtonCaptions { WithAccelerators, Plain };

void addDialogButtons(QDialog &dialog, QBoxLayout &layout, ButtonCaptions captions);

// A row "label [box] unit" (an empty label or unit is left out); the box is named
// `name` and holds `low` at first.
QSpinBox *addNumberRow(QDialog &dialog, QBoxLayout &layout, const QString &label, const QString &name, int low,
                       int high, const QString &unit);

} // namespace designer
