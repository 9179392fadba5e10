// The 数据导入 command as the main window runs it: logged with the system's
// name as it is; meant for the data table shown in the grid, which must be
// open for changes and have its own changes saved before rows come in.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/ui/ModalDialog.h"
#include "shell/exchange/Unit_DataInput.h"

#include <QScopeGuard>

void TForm_Tablinum::Data_ImportClick()
{
    runLoggedCommand(
        QStringLiteral("数据导入"),
        [this] {
            if (!IsCurrentTableNode() || !GridQuery || !GridQuery->isActive())
                TForm_DataInput::Refuse(QStringLiteral("请先选择要导入数据的数据表！"));
            // The grid of a data table is read-only exactly when nobody may change the table.
            if (Main_DBGrid->ReadOnly())
                TForm_DataInput::Refuse(QStringLiteral("本表禁止修改，不能导入数据！"));
            if (!SaveTableClick())
                throw db::Abort();
            TForm_DataInput dialog(this);
            Form_DataInput = &dialog;
            const auto forget = qScopeGuard([] { Form_DataInput = nullptr; });
            ui::execModal(dialog);
        },
        LoggedName::AsItIs);
}
