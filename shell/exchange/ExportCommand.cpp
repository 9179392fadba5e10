// The main window's 数据导出 command of the data menu: the export dialog
// over what the grid shows, logged with the system's name as it is.
#include "shell/UNIT_Tablinum.h"

#include "platform/ui/ModalDialog.h"
#include "shell/exchange/Unit_DataExport.h"

void TForm_Tablinum::Data_exportClick()
{
    if (!IsDataTableShown() && !IsResultShown())
        return;
    runLoggedCommand(
        QStringLiteral("数据导出"), [this] { ui::execModal(renewDialog(Form_ExportData)); }, LoggedName::AsItIs);
}
