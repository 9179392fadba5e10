// The period-end window; see Unit_Carry.h.
#include "shell/cells/Unit_Carry.h"

#include "shell/FormLook.h"

// Sets up a bare dialog: the constructor gives it a caption, a font and a starting size and adds
// no child widgets.
TForm_Carry *Form_Carry = nullptr;

TForm_Carry::TForm_Carry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Carry"));
    setWindowTitle(QStringLiteral("期末结转"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    resize(708, 500);
}
