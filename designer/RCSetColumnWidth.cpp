// The column-width dialog; its box keeps the width from 1 to 999 pixels.
#include "designer/RCSetColumnWidth.h"

#include "designer/RCDialogParts.h"

#include <QCheckBox>
#include <QVBoxLayout>

// Puts together a number row, a check box and the buttons, using the shared dialog helpers for the
// first and last. Nothing is applied here: the caller reads the two public fields once the dialog
// has been accepted.
TForm_SetColumnWidth::TForm_SetColumnWidth(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_SetColumnWidth"));
    setWindowTitle(QStringLiteral("列宽"));
    auto *layout = new QVBoxLayout(this);
    // The limits belong to the box itself, so a width loaded from code is clamped too: 1200
    // becomes 999.
    ColumnWidth_SpinEdit = designer::addNumberRow(*this, *layout, QStringLiteral("列宽："),
                                                  QStringLiteral("ColumnWidth_SpinEdit"), 1, 999, QStringLiteral("像素"));
    AllRows_CheckBox = new QCheckBox(QStringLiteral("应用到所有行"), this);
    AllRows_CheckBox->setObjectName(QStringLiteral("AllRows_CheckBox"));
    layout->addWidget(AllRows_CheckBox);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}
