// Pieces the designer's small dialogs share: the OK and Cancel row (OK
// accepts, Cancel rejects, nothing else), a labelled number box that keeps
// its value within its limits, and the lists of the list dialogs with the
// entry the user chose in them.
#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QDialog;
class QListWidget;
class QSpinBox;
class QWidget;

namespace designer {

// Most dialogs caption their buttons "确定&O" and "取消&C"; a few have a
// plain "确定" and "取消".
enum class ButtonCaptions { WithAccelerators, Plain };

void addDialogButtons(QDialog &dialog, QBoxLayout &layout, ButtonCaptions captions);

// A row "label [box] unit" (an empty label or unit is left out); the box is named
// `name` and holds `low` at first.
QSpinBox *addNumberRow(QDialog &dialog, QBoxLayout &layout, const QString &label, const QString &name, int low,
                       int high, const QString &unit);

// A list that lets the user pick one entry.
QListWidget *singleChoiceList(QWidget *parent, const QString &name);

// Lays a dialog out as its lists side by side, left to right, above its
// "确定&O" and "取消&C" buttons.
void layOutChoices(QDialog &dialog, const QList<QListWidget *> &lists);

// The text of the selected entry; empty when none is selected.
QString chosenEntry(const QListWidget &list);

} // namespace designer
