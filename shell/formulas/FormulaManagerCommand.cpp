// The main window's formula-definition command: 数据公式管理器 on the
// shown data table, from its menu item and its tool button.
//
// Promises: the manager opens only while a data table of the open system
// is shown, and only on that table's complete formula list (loaded here
// when the loader has not handed it over yet), so it never edits, or
// stores over, a list that is still loading.
#include "shell/UNIT_Tablinum.h"

#include "formula/unit_QuerThrd.h"
#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_TablesExpression_Manager.h"

void TForm_Tablinum::connectFormulaManagerCommands()
{
    connectCommand(TablesExpression_Manager, [this] { TablesExpression_ManagerClick(); });
}

void TForm_Tablinum::TablesExpression_ManagerClick()
{
    if (!IsDataTableShown())
        return;
    QuerThrd::EnsureCurrentList();
    runLoggedCommand(QStringLiteral("公式管理器"),
                     [this] { ui::execModal(renewDialog(Form_TablesExpression_Manager)); });
}
