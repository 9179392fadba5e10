// The shared dialog pieces. An entry counts as chosen only while it is
// selected: the current entry alone may be a mere focus mark.
#include "designer/RCDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace designer {

void addOkCancel(QDialog &dialog, QBoxLayout &layout)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定&O"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消&C"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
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
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    for (QListWidget *list : lists)
        row->addWidget(list);
    layout->addLayout(row);
    addOkCancel(dialog, *layout);
}

QString chosenEntry(const QListWidget &list)
{
    const QListWidgetItem *item = list.currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace designer
