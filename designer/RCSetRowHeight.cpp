// The row-height dialog; its box keeps the height from 1 to 999 pixels.
#include "designer/RCSetRowHeight.h"

#include "designer/RCDialogParts.h"

#include <QVBoxLayout>

// Builds a single number row and the buttons from the shared dialog helpers and keeps the returned
// box in a public field, through which the height goes in and comes out.
TForm_SetRowHeight::TForm_SetRowHeight(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_SetRowHeight"));
    setWindowTitle(QStringLiteral("行高"));
    auto *layout = new QVBoxLayout(this);
    RowHeight_SpinEdit = designer::addNumberRow(*this, *layout, QStringLiteral("行高："),
                                                QStringLiteral("RowHeight_SpinEdit"), 1, 999, QStringLiteral("像素"));
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}
