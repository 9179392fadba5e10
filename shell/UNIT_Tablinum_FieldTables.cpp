// The commands of the 数据表 menu that design, delete and rename the field
// table of the field in the grid's current column: 设计字段表 opens the
// designer (Unit_MemoTableSetup.h), the other two do their work through
// FieldTableCommands.h once the user agreed.
//
// Promises:
// - Each command first saves the shown table's changes (or asks about
//   them), as selecting another table does, because the table is opened
//   anew afterwards; a save that cannot write stops the command.
// - Designing needs a text field of the shown data table, renaming one
//   that owns a field table; deleting looks for the field's field table
//   and removes it only when there is exactly one and the user says Yes.
// - 删除字段表 always writes its log row; 更改字段表表名 only after a rename.
//   A refusal, a No or a Cancel changes nothing.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/fieldtables/FieldTableCommands.h"
#include "shell/fieldtables/Unit_MemoTableSetup.h"
#include "shell/system/Unit_InputBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The field of the grid's current column: its number in the shown data
// table (0 when the column shows none of its fields) and whether it holds
// text.
struct GridField {
    int number = 0;
    bool text = false;
};

GridField gridField(const TForm_Tablinum &window)
{
    using namespace Unit_Initialize;
    const db::Field *field = window.IsDataTableShown() ? window.Main_DBGrid->SelectedField() : nullptr;
    if (!field)
        return {};
    return {IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field->name()), db::isTextKind(field->kind())};
}

void refuse(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

} // namespace

void TForm_Tablinum::FieldTable_SetupClick()
{
    const GridField field = gridField(*this);
    if (!field.text || field.number == 0) {
        refuse(QStringLiteral("非字符型字段无法设计为字段表！"));
        return;
    }
    if (!SaveTableClick())
        return;
    TForm_MemoTableSetup designer(this, field.number);
    ui::execModal(designer);
    designer.FormClose();
    OpenCurrentTable();
}

void TForm_Tablinum::DeleteFieldTableClick()
{
    const fieldtables::FieldTableOwner owner = fieldtables::FieldTableOwner::OfCurrentTable(gridField(*this).number);
    if (!SaveTableClick())
        return;
    runLoggedCommand(QStringLiteral("删除字段表"), [this, &owner] {
        const std::vector<fieldtables::StoredFieldTable> owned = fieldtables::FieldTablesOf(owner);
        if (owned.size() != 1)
            return;
        const QString &name = owned.front().name;
        if (ui::showMessage(QStringLiteral("字段表“") + name + QStringLiteral("”删除后将无法恢复，确实要删除该表吗？"),
                            QStringLiteral("警告信息"), ui::Icon::Question,
                            ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        fieldtables::RemoveFieldTable(owner, name);
        ui::showInformation(QStringLiteral("字段表删除成功！"));
        OpenCurrentTable();
    });
}

void TForm_Tablinum::FieldTable_ReNameClick()
{
    const GridField field = gridField(*this);
    if (!field.text || field.number == 0) {
        refuse(QStringLiteral("此字段为非字段表，请检查！"));
        return;
    }
    if (!SaveTableClick())
        return;
    const fieldtables::FieldTableOwner owner = fieldtables::FieldTableOwner::OfCurrentTable(field.number);
    runLoggedCommand(QStringLiteral("更改字段表表名"), [this, &owner] {
        const std::vector<fieldtables::StoredFieldTable> owned = fieldtables::FieldTablesOf(owner);
        if (owned.empty())
            throw db::Abort();
        const fieldtables::StoredFieldTable &table = owned.front();
        TForm_InputBox &box = renewDialog(Form_InputBox);
        box.setWindowTitle(QStringLiteral("更改字段表表名"));
        box.Title_Label->setText(QStringLiteral("请输入表名:"));
        box.InputBox_Edit->setText(table.name);
        box.DigitsOnly = false;
        if (ui::execModal(box) != QDialog::Accepted || box.InputBox_Edit->text() == table.name)
            throw db::Abort();
        const QString newName = box.InputBox_Edit->text();
        if (const QString problem = fieldtables::FieldTableRenameProblem(table, newName); !problem.isEmpty()) {
            ui::showMessage(problem, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
            throw db::Abort();
        }
        fieldtables::RenameFieldTable(owner, table, newName);
    });
}
