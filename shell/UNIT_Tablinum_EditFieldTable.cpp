// 编辑字段表: the field-table editor over the field of the grid's current
// column and the grid's current row.
//
// Promises:
// - The editor opens only for a text field that owns a field table, on a
//   row that has its row key: field-table rows never hang off key 0.
// - It opens read-only when the user may not change the owning field or
//   the table refuses writes.
// - After a save the grid is back on the row and column it was on.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/fieldtables/Unit_EditFieldTable.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <utility>

namespace {

void warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

} // namespace

void TForm_Tablinum::EditFieldTableClick()
{
    using namespace Unit_Initialize;
    const db::Field *field = Main_DBGrid->SelectedField();
    if (!IsDataTableShown() || !field || !db::isTextKind(field->kind())) {
        warn(QStringLiteral("此字段为非字段表，请检查！"));
        return;
    }
    const int number = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field->name());
    if (IM->GetMemoTableNameOfField(DataConnStr, CurSystemNumber, CurTableNumber, number).isEmpty()) {
        warn(QStringLiteral("此字段没有相应的字段表文件，请检查！"));
        return;
    }
    db::DataSet &rows = *Main_DBGrid->DataSet();
    if (rows.isEmpty()) {
        warn(QStringLiteral("当前表没有记录，请检查！"));
        return;
    }
    const db::Field *key = rows.findField(QStringLiteral("RowID"));
    if (!key || key->isNull() || key->asInteger() == 0) {
        warn(QStringLiteral("当前行没有行号，无法编辑字段表，请检查！"));
        return;
    }

    const int column = Main_DBGrid->Col();
    const db::Bookmark row = rows.bookmark();
    const bool readOnly = Main_DBGrid->ReadOnly() || !CanEditField(number);
    TForm_EditFieldTable &editor = renewDialog(Form_EditFieldTable, readOnly);
    ui::execModal(editor);
    // The editor goes with its query and registry once it is closed.
    delete std::exchange(Form_EditFieldTable, nullptr);
    if (OperationMode == 5) {
        if (!row.isNull() && rows.bookmarkValid(row))
            rows.gotoBookmark(row);
        Main_DBGrid->FocusColumn(column);
    }
    Main_DBGrid->viewport()->update();
}
