// Saving the shown data table: the grid's batch of changes (and the related
// table's that follow it) written in one go, without asking when the
// system parameters say so, else after the question "存盘提示".
//
// Promises:
// - Nothing is written unless the grid was changed since the last save.
// - A save that cannot write every change keeps what was not written
//   pending, leaves the grid marked as changed and says so (the box of the
//   refused statement or the store's error); only a complete write of the
//   grid's batch writes the related table's changes.
// - A save answered No writes nothing and keeps the changes in the grid
//   until the table is shown again; the next save asks after a new edit.
// - The row lock on editing is off while the save runs and on again after,
//   also when the save fails.
// - While the grid shows a query's result, the save writes the result's
//   batch, and the table's own rows are read again afterwards.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "shell/relations/Relations.h"
#include "store/Unit_Initialize.h"

#include <QAction>

#include <optional>

namespace {

// The row lock on editing, detached while it lives.
class BeforeEditDetached {
public:
    explicit BeforeEditDetached(db::DataSet *dataSet) : dataSet(dataSet)
    {
        if (dataSet)
            handler = std::exchange(dataSet->events.beforeEdit, {});
    }
    ~BeforeEditDetached()
    {
        if (dataSet)
            dataSet->events.beforeEdit = std::move(handler);
    }
    BeforeEditDetached(const BeforeEditDetached &) = delete;
    BeforeEditDetached &operator=(const BeforeEditDetached &) = delete;

private:
    db::DataSet *dataSet;
    db::DataSetEvents::Handler handler;
};

// SystemPara.AutoSaveTable; nothing when the parameters have no row.
std::optional<bool> autoSaveTable()
{
    const db::ResultSet rows = db::Connection(Unit_Initialize::SysConnStr)
                                   .query(QStringLiteral("Select AutoSaveTable From SystemPara"));
    if (rows.rows.empty())
        return std::nullopt;
    return rows.rows.front().front().toBool();
}

} // namespace

bool TForm_Tablinum::WriteGridChanges()
{
    if (IsResultShown())
        return WriteResultChanges();
    if (Main_DBGrid->DataSet() != GridQuery.get() || !GridQuery->isActive() || GridQuery->sql().trimmed().isEmpty())
        return true;
    if (!GridQuery->UpdateBatch())
        return false;
    SettleRowDeletions();
    if (auto *detail = dynamic_cast<Relations::RelatingDetail *>(Relating_ADOTable.get()))
        detail->SaveChanges();
    return true;
}

bool TForm_Tablinum::WriteResultChanges()
{
    if (!ResultQuery->UpdateBatch())
        return false;
    // The table's own rows show what was written, unless they hold changes
    // of their own that the user chose not to save yet.
    if (GridQuery && GridQuery->isActive() && GridQuery->pendingChangeCount() == 0)
        GridQuery->requery();
    return true;
}

bool TForm_Tablinum::SaveTableClick()
{
    if (!Main_DBGrid->Modified())
        return true;
    bool showAnew = false;
    {
        const BeforeEditDetached unlocked(GridQuery.get());
        if (IsDataTableShown()) {
            if (Current_Calc->isChecked() && Current_Calc->isEnabled())
                CalcCurrentRow();
            if (Relating_ADOTable->isActive())
                Relating_ADOTable->checkBrowseMode();
        }
        Main_DBGrid->SetModified(false);
        const std::optional<bool> automatic = autoSaveTable();
        if (!automatic)
            return true;
        if (!*automatic &&
            !ui::askToSave(QStringLiteral("是否保存“") + Unit_Initialize::CurSystemName + QStringLiteral("”的数据？")))
            return true;
        bool written = false;
        try {
            written = WriteGridChanges();
        } catch (...) {
            // The store's error box tells why; the changes wait for another save.
            Main_DBGrid->SetModified(true);
            throw;
        }
        if (!written) {
            Main_DBGrid->SetModified(true);
            return false;
        }
        showAnew = *automatic && GridQuery->isActive() && GridQuery->isEmpty();
    }
    // A table saved empty is shown anew from its file (which replaces the
    // grid's query, so only once the lock is back on the old one).
    if (showAnew)
        Directory_TreeViewChange();
    return true;
}
