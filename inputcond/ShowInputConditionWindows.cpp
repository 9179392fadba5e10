// The exports of the input-condition library: each fills the library's
// working state from its call record, shows its dialog modally over the
// main window and answers the dialog's result, which is always the one
// that means cancel (TnBaseContract.h). The data module and the dialog live
// on the export's stack, so nothing of the call outlives it.
#include "inputcond/ConstModule.h"
#include "inputcond/Unit_InputCondition.h"
#include "inputcond/Unit_MemoTableInputCondition.h"

#include "platform/db/Error.h"
#include "platform/ui/ModalDialog.h"

#include <exception>

namespace {

template <typename Dialog>
bool show(TnBaseCall *call)
{
    if (!call || call->version != TnBaseContractVersion)
        return false;
    call->error.clear();
    call->modalResult = QDialog::Rejected;
    try {
        if (!call->dataConnection || !call->systemNumber || !call->tableNumber)
            throw db::Error(QStringLiteral("调用录入条件设置时缺少系统或数据表。"));
        const ConstModule::CallScope scope(*call);
        Dialog dialog(call->mainWindow);
        dialog.FormActivate();
        ui::execModal(dialog);
    } catch (const db::Error &error) {
        call->error = error.message();
    } catch (const std::exception &error) {
        call->error = QString::fromUtf8(error.what());
    }
    return true;
}

} // namespace

extern "C" Q_DECL_EXPORT bool ShowInputConditionWindows(TnBaseCall *call)
{
    return show<inputcond::TForm_InputCondition>(call);
}

extern "C" Q_DECL_EXPORT bool ShowMemoTableInputConditionWindows(TnBaseCall *call)
{
    return show<inputcond::TForm_MemoTableInputCondition>(call);
}
