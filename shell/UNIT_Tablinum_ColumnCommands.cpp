// The commands of the 表列 menu over the grid's columns and the current
// cell: freezing leading columns and thawing them, the column titles and
// display widths, and the picture of a picture cell.
//
// Promises:
// - Freezing sets the grid's fixed columns and colours exactly the columns
//   it froze (with the one more that the colouring always takes); an empty
//   entry or 0 leaves the grid as it is.
// - The title command writes every field's title and width on 确定 or
//   none, and shows the table again either way, so the grid carries what is
//   stored.
// - A picture reaches the cell only through the grid's data set, as an
//   edit of the current row that the table's save writes; a cell the user
//   may not change is shown, never written.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/columns/ColumnTitleRows.h"
#include "shell/columns/Unit_ColTitleSetup.h"
#include "shell/columns/Unit_EditPicture.h"
#include "shell/columns/Unit_Frozen_Number.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

void TForm_Tablinum::Frozen_ColClick()
{
    TForm_FrozenCol dialog(this, *Main_DBGrid);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const int fixedCols = dialog.FixedCols();
    if (fixedCols == 0)
        return;
    // Columns frozen before but no longer lose their colour first.
    ResetGridColumns();
    Main_DBGrid->SetFixedCols(fixedCols);
    FrozenColumnCount = fixedCols;
    ColorFrozenColumns();
}

void TForm_Tablinum::Cancel_FrozenClick() { ResetGridColumns(); }

void TForm_Tablinum::ColTitle_SetupClick()
{
    using namespace Unit_Initialize;
    if (!IsCurrentTableNode() || CurTableName.isEmpty())
        return;
    runLoggedCommand(QStringLiteral("列标题设置"), [this] {
        TForm_ColTitleSetup dialog(this);
        dialog.ShowRows(ColumnTitleRows::Read(DataConnStr, CurSystemNumber, CurTableNumber));
        if (ui::execModal(dialog) == QDialog::Accepted)
            ColumnTitleRows::Write(DataConnStr, CurSystemNumber, CurTableNumber, dialog.Rows());
        Directory_TreeViewChange();
    });
}

bool TForm_Tablinum::MayChangePicture(const db::Field &field) const
{
    using namespace Unit_Initialize;
    return IsDataTableShown() && !Main_DBGrid->ReadOnly() && !field.isReadOnly() &&
           CanEditField(IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field.name()));
}

void TForm_Tablinum::EditPictureClick()
{
    db::Field *field = Main_DBGrid->SelectedField();
    if (!field || (field->kind() != db::FieldKind::Blob && field->kind() != db::FieldKind::Graphic)) {
        ui::showMessage(QStringLiteral("非图片型字段无法编辑图片！"), QStringLiteral("提示信息"), ui::Icon::Warning,
                        ui::Button::Ok);
        return;
    }
    TForm_EditPicture dialog(this);
    dialog.ShowField(*field, MayChangePicture(*field));
    if (ui::execModal(dialog) != QDialog::Accepted || !dialog.Changed())
        return;
    field->dataSet().edit();
    field->setValue(dialog.PictureStream.isEmpty() ? db::Value() : db::Value(dialog.PictureStream));
    Main_DBGrid->SetModified(true);
}
