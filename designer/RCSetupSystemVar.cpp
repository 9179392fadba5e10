// The variable dialog: one list and its buttons, nothing of its own.
#include "designer/RCSetupSystemVar.h"

#include "designer/RCDialogParts.h"

TForm_SystemVar::TForm_SystemVar(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_SystemVar"));
    setWindowTitle(QStringLiteral("插入系统变量"));
    SystemVar_ListBox = designer::singleChoiceList(this, QStringLiteral("SystemVar_ListBox"));
    designer::layOutChoices(*this, {SystemVar_ListBox});
}
