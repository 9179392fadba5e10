// The designer dialogs' OK and Cancel row and their number rows.
#include "designer/RCDialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace designer {

void addDialogButtons(QDialog &dialog, QBoxLayout &layout, ButtonCaptions captions)
{
    const bool accelerators = captions == ButtonCaptions::WithAccelerators;
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(accelerators ? QStringLiteral("确定&O") : QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(accelerators ? QStringLiteral("取消&C") : QStringLiteral("取消"), QDialogButtonBox::RejectRole);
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
    box->setValue(low);
    row->addWidget(box, 1);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, &dialog));
    layout.addLayout(row);
    return box;
}

} // namespace designer
