// The main window's sort, find and replace commands of the 数据表 menu.
//
// Promises:
// - 排序 writes its log row only when the user pressed 确定 and the keys
//   were stored; a key naming no field of the table is refused with a
//   message before anything changes.
// - The order and the searches act on what the grid shows: the table's own
//   rows, or a query's result shown in their place.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/query/TableSortOrder.h"
#include "shell/query/Unit_Find.h"
#include "shell/query/Unit_Replace.h"
#include "store/TIM.h"
#include "shell/query/Unit_Sort.h"
#include "store/Unit_Initialize.h"

namespace {

// The data set the grid shows: the grid query, or a query's result that
// the grid shows in its place through its own data source. Every command
// here finds a shown result through this one seam.
db::DataSet *shownDataSet(const TForm_Tablinum &window)
{
    const db::DataSource *source = window.Main_DBGrid->GetDataSource();
    return source ? source->dataSet() : nullptr;
}

// The row key of the table's rows, by which found rows are located.
const QString rowKey = QStringLiteral("RowID");

} // namespace

void TForm_Tablinum::SortClick()
{
    using namespace Unit_Initialize;
    runLoggedCommand(QStringLiteral("排序"), [this] {
        TForm_Sort dialog(this);
        dialog.setFieldNames(TableSortOrder::FieldNames(DataConnStr, CurSystemNumber, CurTableNumber));
        const std::vector<SortKeyChoice> stored = TableSortOrder::Read(DataConnStr, CurSystemNumber, CurTableNumber);
        for (size_t position = 0; position < stored.size(); ++position)
            dialog.setKey(static_cast<int>(position), stored[position]);
        if (ui::execModal(dialog) != QDialog::Accepted)
            throw db::Abort();
        const std::vector<SortKeyChoice> keys = dialog.chosenKeys();
        if (const std::optional<QString> unknown =
                TableSortOrder::UnknownField(DataConnStr, CurSystemNumber, CurTableNumber, keys)) {
            ui::showMessage(QStringLiteral("排序字段“%1”不存在，请检查！").arg(*unknown), QStringLiteral("提示信息"),
                            ui::Icon::Information, ui::Button::Ok);
            throw db::Abort();
        }
        TableSortOrder::Write(DataConnStr, CurSystemNumber, CurTableNumber, keys);
        const QString sortText = TableSortOrder::SortText(keys);
        GridQuery->setSort(sortText);
        if (db::DataSet *shown = shownDataSet(*this); shown && shown != GridQuery.get())
            shown->setSort(sortText);
    });
}

void TForm_Tablinum::FindValueClick()
{
    db::DataSet *shown = shownDataSet(*this);
    if (!shown || !shown->isActive() || !GridQuery->isActive())
        return;
    ui::execModal(renewDialog(Form_Find, *shown, *GridQuery, rowKey));
}

void TForm_Tablinum::ReplaceValueClick()
{
    using namespace Unit_Initialize;
    db::DataSet *shown = shownDataSet(*this);
    if (!shown || !shown->isActive() || !GridQuery->isActive())
        return;
    // Only the table's own columns that the user may change: no match
    // column, no column the grid keeps read-only, nothing of a table that
    // refuses changes.
    const bool tableWritable = !Main_DBGrid->ReadOnly();
    const auto mayReplace = [this, tableWritable](const db::Field &field) {
        if (!tableWritable || field.isReadOnly())
            return false;
        const int number = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field.name());
        return number != 0 && CanEditField(number);
    };
    ui::execModal(renewDialog(Form_Replace, *shown, *GridQuery, rowKey, TForm_Replace::FieldFilter(mayReplace)));
    // What was replaced waits for the table's save, as an edit in the grid does.
    if (shown->pendingChangeCount() > 0 || shown->state() == db::DataSetState::Edit)
        Main_DBGrid->SetModified(true);
}
