// The main window's query commands: the quick queries, which filter the
// shown rows in place, and the fuzzy and combined queries, whose results
// the grid shows through DataSource2 instead of the table's own rows.
//
// Promises:
// - Values never become statement text: quick queries quote them for the
//   client filter, the fuzzy and combined queries bind them.
// - A result is the current table's browse statement with the condition
//   restricting every part of it; it opens before the grid is bound to it,
//   so a statement the store refuses leaves the grid as it was, and the
//   previous result goes only once the new one is shown.
// - No edit is lost: the shown rows (the table's or a result's) are saved
//   or the user asked before a new result replaces them.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "formula/QuickFilter.h"
#include "platform/db/FieldValue.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/query/Unit_Exactitude.h"
#include "shell/query/Unit_mistiness.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>

void TForm_Tablinum::connectQueryCommands()
{
    connectCommand(Equal, [this] { EqualClick(); });
    connectCommand(Unequal, [this] { UnequalClick(); });
    connectCommand(Big, [this] { BigClick(); });
    connectCommand(Less, [this] { LessClick(); });
    connectCommand(lessEqual, [this] { lessEqualClick(); });
    connectCommand(BigEqual, [this] { BigEqualClick(); });
    connectCommand(Mistiness_Query, [this] { Mistiness_QueryClick(); });
    connectCommand(Exactitude_Query, [this] { Exactitude_QueryClick(); });
}

bool TForm_Tablinum::IsResultShown() const
{
    return ResultQuery && Main_DBGrid->GetDataSource() == DataSource2.get() &&
           DataSource2->dataSet() == ResultQuery.get();
}

void TForm_Tablinum::EqualClick() { QuickQuery(QStringLiteral("=")); }
void TForm_Tablinum::UnequalClick() { QuickQuery(QStringLiteral("<>")); }
void TForm_Tablinum::BigClick() { QuickQuery(QStringLiteral(">")); }
void TForm_Tablinum::LessClick() { QuickQuery(QStringLiteral("<")); }
void TForm_Tablinum::lessEqualClick() { QuickQuery(QStringLiteral("<=")); }
void TForm_Tablinum::BigEqualClick() { QuickQuery(QStringLiteral(">=")); }

void TForm_Tablinum::QuickQuery(const QString &op)
{
    db::DataSet *shown = Main_DBGrid->DataSet();
    db::Field *field = Main_DBGrid->SelectedField();
    if (!shown || !shown->isActive() || !field)
        return;
    // The cell is read first: switching filtering on may move the cursor.
    const std::optional<QString> text = condition::quickFilterText(
        field->name(), db::categoryOf(field->kind()), op, field->asString(), field->isNull());
    shown->setFiltered(true);
    // A text the data set refuses raises its error; the old filter stays.
    if (text)
        shown->setFilter(*text);
    Main_DBGrid->viewport()->update();
}

bool TForm_Tablinum::IsOwnField(const QString &fieldName) const
{
    using namespace Unit_Initialize;
    return IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, fieldName) != 0;
}

QString TForm_Tablinum::StatementFieldName(const QString &fieldName) const
{
    const bool joined = GridQuery && Unit_Initialize::IM->SqlHasAlias(GridQuery->sql());
    return joined ? QStringLiteral("a.") + fieldName : fieldName;
}

namespace {

// What a result takes over from the table's own fields: how they show and
// take text, whether they may be typed into, and the entry rules that follow
// a change (their handlers act on the field they are given).
void copyFieldLook(const db::DataSet &table, db::DataSet &result)
{
    for (int i = 0; i < result.fieldCount(); ++i) {
        db::Field &field = result.field(i);
        if (const db::Field *own = table.findField(field.name())) {
            field.setEditMask(own->editMask());
            field.setReadOnly(own->isReadOnly());
            field.onGetText = own->onGetText;
            field.onChange = own->onChange;
        }
    }
}

} // namespace

void TForm_Tablinum::ShowQueryResult(const QString &condition, const db::Parameters &values)
{
    using namespace Unit_Initialize;
    auto result = std::make_unique<TADOXQuery>(DbfConnStr);
    result->SetFileMode(AdOxQueryFoxpro);
    result->SetSqlPost(GridQuery->SqlPost());
    result->SetSqlUpdateTable(GridQuery->SqlUpdateTable());
    result->SetSqlKeyField(GridQuery->SqlKeyField());
    result->SetSQL({IM->BuildTableQuerySql(DataConnStr, CurTableName, true, condition)});
    result->parameters() = values;
    result->setLockMode(db::LockMode::BatchOptimistic);
    result->open();
    copyFieldLook(*GridQuery, *result);
    // Rows made or changed in the result follow the table's rules: the lock
    // on editing, and a new row's key, defaults and numbers.
    result->events.beforeEdit = [this](db::DataSet &dataSet) { GridBeforeEdit(dataSet); };
    result->events.afterInsert = [this](db::DataSet &rows) { FillNewRow(rows); };
    DataSource2->setDataSet(result.get());
    Main_DBGrid->SetDataSource(DataSource2.get());
    ResultQuery = std::move(result);
    Main_DBGrid->viewport()->update();
}

namespace {

void tell(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
}

} // namespace

void TForm_Tablinum::Mistiness_QueryClick()
{
    if (!IsDataTableShown() && !IsResultShown())
        return;
    const db::Field *field = Main_DBGrid->SelectedField();
    if (!field || !TForm_mistiness::CanQuery(*this, field->name())) {
        tell(TForm_mistiness::refusal);
        return;
    }
    if (!SaveTableClick())
        return;
    runLoggedCommand(QStringLiteral("模糊查询"), [this] { ui::execModal(renewDialog(Form_mistiness)); });
}

void TForm_Tablinum::Exactitude_QueryClick()
{
    if (!IsDataTableShown() && !IsResultShown())
        return;
    if (!SaveTableClick())
        return;
    runLoggedCommand(QStringLiteral("综合查询"), [this] { ui::execModal(renewDialog(Form_Exactitude)); });
}
