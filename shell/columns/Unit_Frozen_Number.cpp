// The freeze dialog; see Unit_Frozen_Number.h.
#include "shell/columns/Unit_Frozen_Number.h"

#include "TnGrid/DBGridTn.h"
#include "shell/FormLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

// Asks how many leading columns of a grid are to be frozen and turns the entry into a number the
// grid can take. FormActivate empties the entry and recolours the grid; FixedCols then reads the
// entry and limits it by the grid's column count at that moment, so the answer is worked out anew
// at each call. The grid is held by reference and has to outlive the dialog.
TForm_FrozenCol::TForm_FrozenCol(QWidget *owner, TCustomDBGridTn &grid)
    : OpeningDialog(owner), Label1(new QLabel(QStringLiteral("冻结列数"), this)), Frozen_Edit(new QLineEdit(this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), grid(grid)
{
    setObjectName(QStringLiteral("Form_FrozenCol"));
    setWindowTitle(QStringLiteral("冻结列设置"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(250, 110);
    FormLook::centreOnDesktop(*this);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 22, 64, 24);
    Frozen_Edit->setObjectName(QStringLiteral("Frozen_Edit"));
    Frozen_Edit->setGeometry(92, 22, 130, 24);
    // A validator, not a key filter: pasted text is held to digits too.
    Frozen_Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(48, 66, 75, 28);
    Ok_Button->setDefault(true);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(135, 66, 75, 28);
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_FrozenCol::FormActivate()
{
    Frozen_Edit->clear();
    Frozen_Edit->setFocus();
    grid.SetFrozenColor(QColor(Qt::yellow));
}

int TForm_FrozenCol::FixedCols() const
{
    const QString digits = Frozen_Edit->text();
    if (digits.isEmpty())
        return 0;
    // The last grid column always scrolls.
    const int allowed = std::max(grid.ColCount() - 1, 0);
    bool fits = false;
    const uint number = digits.toUInt(&fits);
    // Digits only reach here, so a number that does not convert is one too large.
    if (!fits)
        return allowed;
    // The smaller value is taken as unsigned before the cast, because an entry such as 3000000000
    // fits a uint but not an int. With 6 grid columns allowed is 5, so an entry of 3 gives 3 and
    // an entry of 9 gives 5.
    return int(std::min<uint>(number, uint(allowed)));
}
