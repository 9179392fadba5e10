// The export of the table designer library: shows the designer for a new
// table (mode 1) or for the selected table (mode 0) and reports what it did
// in the call record (TnDesignContract.h).
#include "tabledesign/TnDesignContract.h"

#include "platform/db/Error.h"
#include "platform/ui/ModalDialog.h"
#include "tabledesign/TableDesign.h"
#include "tabledesign/TableDesignerDialog.h"

#include <exception>

namespace {

void showDesigner(TnDesignCall &call)
{
    if (call.mode != 0 && call.mode != 1)
        throw db::Error(QStringLiteral("表设计器不认识调用方式%1。").arg(call.mode));
    if (!call.dataConnection || !call.dbfConnection || !call.systemNumber || !call.tableNumber)
        throw db::Error(QStringLiteral("调用表设计器时缺少系统或数据表。"));
    const tabledesign::DesignTarget target{*call.dataConnection, *call.dbfConnection, *call.systemNumber};
    tabledesign::TableDesignerDialog dialog(call.mode == 1 ? tabledesign::TableDesign(target)
                                                           : tabledesign::TableDesign::load(target, *call.tableNumber),
                                            call.mainWindow);
    if (ui::execModal(dialog) == QDialog::Accepted)
        call.result = dialog.answer();
}

} // namespace

extern "C" Q_DECL_EXPORT bool ShowNewTableWindows(TnDesignCall *call)
{
    if (!call || call->version != TnDesignContractVersion)
        return false;
    call->result.clear();
    call->error.clear();
    try {
        showDesigner(*call);
    } catch (const db::Error &error) {
        call->error = error.message();
    } catch (const std::exception &error) {
        call->error = QString::fromUtf8(error.what());
    }
    return true;
}
