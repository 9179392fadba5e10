// The two commands of the 数据表 menu that open the input-condition
// library's dialogs over the selected data table: 设置录入条件 for the
// table's fields and 设置字段表录入条件 for the sub-fields of the field table
// owned by the grid's current column.
//
// Promises:
// - Each command writes its log row whatever happens, also when it stops
//   with a message or the library fails; without a data table of the open
//   system selected it does nothing else.
// - The library is loaded for the call and unloaded after it
//   (TnBaseLibrary.h); a missing library is passed over without a word.
// - After the table-field dialog the pick lists are read again and the
//   table is reopened, so the stored conditions apply at once.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/TDMF.h"
#include "platform/db/Error.h"
#include "platform/db/SqlName.h"
#include "platform/ui/MessageBox.h"
#include "shell/tables/TnBaseLibrary.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <optional>

namespace {

void tell(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
}

// The call record with the window, the function list and the table list.
TnBaseCall libraryCall(QWidget *window, const QStringList &functionNames)
{
    TnBaseCall call = TnBaseLibrary::WorkingStateCall();
    call.mainWindow = window;
    call.functionNames = &functionNames;
    call.tableList = &Unit_Initialize::TableList;
    return call;
}

} // namespace

void TForm_Tablinum::InputConditionClick()
{
    using namespace Unit_Initialize;
    std::optional<db::Error> failure;
    runLoggedCommand(QStringLiteral("设定录入条件"), [&] {
        if (!IsCurrentTableNode() || CurTableName.isEmpty())
            return;
        const QStringList functionNames = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
        db::DataSet *gridDataSet = GridQuery.get();
        TnBaseCall call = libraryCall(this, functionNames);
        call.tableData = &gridDataSet;
        try {
            TnBaseLibrary::Show(TnBaseTableExportName, call);
        } catch (const db::Error &error) {
            failure = error;
        }
        LoadPickLists();
        Directory_TreeViewChange();
    });
    if (failure)
        throw *failure;
}

void TForm_Tablinum::MemoTableInputConditionClick()
{
    using namespace Unit_Initialize;
    std::optional<db::Error> failure;
    runLoggedCommand(QStringLiteral("设定字段表录入条件"), [&] {
        if (!IsCurrentTableNode() || CurTableName.isEmpty())
            return;
        const db::Field *field = Main_DBGrid->SelectedField();
        if (!field || !db::isTextKind(field->kind())) {
            tell(QStringLiteral("非字符型字段不能使用该功能！"));
            return;
        }
        const qint32 fieldNumber = IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, field->name());
        const QString fieldTable = IM->GetMemoTableNameOfField(DataConnStr, CurSystemNumber, CurTableNumber, fieldNumber);
        if (fieldTable.isEmpty()) {
            tell(QStringLiteral("此字段没有相应的字段表，请检查！"));
            return;
        }
        const QStringList functionNames = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
        db::DataSet *gridDataSet = GridQuery.get();
        db::DataSet *fieldTableData = nullptr;
        TnBaseCall call = libraryCall(this, functionNames);
        call.fieldNumber = &fieldNumber;
        call.tableData = &gridDataSet;
        call.fieldTableData = &fieldTableData;
        try {
            TnBaseLibrary::Show(TnBaseFieldTableExportName, call, [&] {
                ADOQuery1->close();
                ADOQuery1->setConnectionString(DbfConnStr);
                ADOQuery1->setSQL(QStringLiteral("select * from ") + db::quotedName(fieldTable));
                ADOQuery1->open();
                fieldTableData = ADOQuery1.get();
            });
        } catch (const db::Error &error) {
            failure = error;
        }
    });
    if (failure)
        throw *failure;
}
