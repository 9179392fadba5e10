// The column-count dialog; the spin box keeps its value from 1 to 999.
#include "designer/RCSetColumnCount.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Asks for one number and closes with accept or reject, leaving the caller to read the spin box
// afterwards. The controls are children of the dialog, so they can be read only while it exists.
TForm_RCSetColumnCount::TForm_RCSetColumnCount(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_RCSetColumnCount"));
    setWindowTitle(QStringLiteral("设置表格列数"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入列的数目"), this));
    ColumnCount_SpinEdit = new QSpinBox(this);
    ColumnCount_SpinEdit->setObjectName(QStringLiteral("ColumnCount_SpinEdit"));
    // The range comes before the value because a new QSpinBox stops at 99: a start value of 120
    // set first would be cut to 99.
    ColumnCount_SpinEdit->setRange(1, 999);
    ColumnCount_SpinEdit->setValue(8);
    layout->addWidget(ColumnCount_SpinEdit);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
