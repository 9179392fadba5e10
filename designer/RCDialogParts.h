// Pieces the designer's small list dialogs share: their OK and Cancel
// buttons, and the entry the user chose in a list.
#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QDialog;
class QListWidget;
class QWidget;

namespace designer {

// "确定&O" accepts the dialog, "取消&C" rejects it; both go at the end of
// `layout`.
void addOkCancel(QDialog &dialog, QBoxLayout &layout);

// A list that lets the user pick one entry.
QListWidget *singleChoiceList(QWidget *parent, const QString &name);

// Lays a dialog out as its lists side by side, left to right, above its OK
// and Cancel buttons.
void layOutChoices(QDialog &dialog, const QList<QListWidget *> &lists);

// The text of the selected entry; empty when none is selected.
QString chosenEntry(const QListWidget &list);

} // namespace designer
