// The separator window; see TextFormat.h.
#include "store/TextFormat.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the dialog and its three choices. The radio buttons take GroupBox1 as parent, so
// GroupBox1 must stay declared before them in the class: members are initialised in declaration
// order. Sharing that parent also makes the buttons exclusive, and Qt deletes the child widgets
// with the dialog.
TFrmTextFormat::TFrmTextFormat(QWidget *parent)
    : QDialog(parent), GroupBox1(new QGroupBox(QStringLiteral("分隔符"), this)),
      Tab_RadioButton(new QRadioButton(QStringLiteral("Tab"), GroupBox1)),
      Space_RadioButton(new QRadioButton(QStringLiteral("空格"), GroupBox1)),
      Comma_RadioButton(new QRadioButton(QStringLiteral("逗号"), GroupBox1)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("FrmTextFormat"));
    setWindowTitle(QStringLiteral("文本格式"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Tab_RadioButton->setObjectName(QStringLiteral("Tab_RadioButton"));
    Space_RadioButton->setObjectName(QStringLiteral("Space_RadioButton"));
    Comma_RadioButton->setObjectName(QStringLiteral("Comma_RadioButton"));
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    // With one button checked from the start, the exclusive group keeps a choice through the
    // user's clicks, so separator() has an answer even if nothing is touched.
    Tab_RadioButton->setChecked(true);
    Ok_Button->setDefault(true);

    auto *choices = new QHBoxLayout(GroupBox1);
    choices->addWidget(Tab_RadioButton);
    choices->addWidget(Space_RadioButton);
    choices->addWidget(Comma_RadioButton);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    // Both buttons only close the dialog with a result code. The choice stays readable afterwards,
    // also after a cancel, so the result code alone tells whether it counts.
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

char TFrmTextFormat::separator() const
{
    if (Space_RadioButton->isChecked())
        return ' ';
    if (Comma_RadioButton->isChecked())
        return ',';
    // Tab is the fallback and needs no test of its own.
    return '\t';
}
