// The statistics dialog: two lists side by side and its buttons.
#include "designer/RCSystemFunc.h"

#include "designer/RCDialogParts.h"

TForm_SystemFunc::TForm_SystemFunc(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_SystemFunc"));
    setWindowTitle(QStringLiteral("插入系统函数"));
    SystemFunc_ListBox = designer::singleChoiceList(this, QStringLiteral("SystemFunc_ListBox"));
    SourceField_ListBox = designer::singleChoiceList(this, QStringLiteral("SourceField_ListBox"));
    designer::layOutChoices(*this, {SystemFunc_ListBox, SourceField_ListBox});
}
