// The date and time format chooser; see Unit_MaskFormat.h.
#include "shell/cells/Unit_MaskFormat.h"

#include "shell/FormLook.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Lets the user pick one text from a list. The constructor places the controls and ties the two
// buttons to QDialog's accept and reject; SelectedFormat reads the list on demand, so no copy of
// the choice is kept.
TForm_MaskFormat *Form_MaskFormat = nullptr;

TForm_MaskFormat::TForm_MaskFormat(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("日期时间格式列表"), this)),
      DateTime_ListBox(new QListWidget(this)), Button1(new QPushButton(QStringLiteral("确定&O"), this)),
      Button2(new QPushButton(QStringLiteral("取消&C"), this))
{
    setObjectName(QStringLiteral("Form_MaskFormat"));
    setWindowTitle(QStringLiteral("日期时间格式选择"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    // The controls sit at absolute positions without a layout, so the size must not change: the
    // list ends at 12 + 226 = 238, leaving the same margin of 12 on the right.
    setFixedSize(250, 275);
    FormLook::centreOnDesktop(*this);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 8, 226, 20);
    DateTime_ListBox->setObjectName(QStringLiteral("DateTime_ListBox"));
    DateTime_ListBox->setGeometry(12, 30, 226, 196);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 238, 75, 26);
    Button1->setDefault(true);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(135, 238, 75, 26);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TForm_MaskFormat::SelectedFormat() const
{
    const QListWidgetItem *item = DateTime_ListBox->currentItem();
    // A list's current row need not be selected, so both are tested; an empty list has no current
    // item.
    return item && item->isSelected() ? item->text() : QString();
}
