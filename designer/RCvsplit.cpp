// The split dialog; its box keeps the count from 2 to 50.
#include "designer/RCvsplit.h"

#include "designer/RCDialogParts.h"

#include <QVBoxLayout>

// Builds one number row and the buttons from the shared dialog helpers; it splits nothing itself,
// and the caller reads the count from the public field after the dialog is accepted.
TForm_VSplit::TForm_VSplit(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_VSplit"));
    setWindowTitle(QStringLiteral("Form_VSpilit"));
    auto *layout = new QVBoxLayout(this);
    VSplitCount = designer::addNumberRow(*this, *layout, QString(), QStringLiteral("VSplitCount"), 2, 50, QString());
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}
