// The designer dialogs' OK and Cancel row, their number rows and their
// lists. An entry counts as chosen only while it is selected: the current
// entry alone may be a mere focus mark.
#include "designer/RCDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

// Supplies the common parts from which the small designer dialogs are put together. Widgets are
// created with the dialog or a given widget as parent, so Qt deletes them along with it, and
// returned pointers are for use, not for deletion. layOutChoices ends with the same button row
// that other dialogs add themselves, and chosenEntry reads a list once the user has picked.
void addDialogButtons(QDialog &dialog, QBoxLayout &layout, ButtonCaptions captions)
{
    const bool accelerators = captions == ButtonCaptions::WithAccelerators;
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(accelerators ? QStringLiteral("确定&O") : QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(accelerators ? QStringLiteral("取消&C") : QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // The button box only emits signals; these two connections are what close the dialog with a
    // result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

QSpinBox *addNumberRow(QDialog &dialog, QBoxLayout &layout, const QString &label, const QString &name, int low,
                       int high, const QString &unit)
{
    auto *row = new QHBoxLayout;
    if (!label.isEmpty())
        row->addWidget(new QLabel(label, &dialog));
    auto *box = new QSpinBox(&dialog);
    box->setObjectName(name);
    box->setRange(low, high);
    // Setting the range alone does not give the low value: with -5 to 5 a new box would stay at 0.
    // The range must come first, or the value would be clamped to the old limits.
    box->setValue(low);
    row->addWidget(box, 1);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, &dialog));
    layout.addLayout(row);
    return box;
}

QListWidget *singleChoiceList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void layOutChoices(QDialog &dialog, const QList<QListWidget *> &lists)
{
    // This installs the layout on the dialog, so the dialog must not have one already.
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    for (QListWidget *list : lists)
        row->addWidget(list);
    layout->addLayout(row);
    addDialogButtons(dialog, *layout, ButtonCaptions::WithAccelerators);
}

QString chosenEntry(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    // Having no current item and having one that is not selected both give an empty string.
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace designer
