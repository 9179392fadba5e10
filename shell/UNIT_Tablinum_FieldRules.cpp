// The input rules applied while a row of the shown data table is edited:
// locked rows, fields filled from another table or row, numeric ranges,
// match columns whose typed key is looked up in the match table, the
// relations cascade of a changed master field, and which fields the user
// may change at all.
//
// Promises:
// - Lookups in user tables read the table files (stored rows, not the
//   grid's pending changes), with every value bound and every name quoted.
// - A rule runs only for the field of the grid's current column; a write a
//   rule makes to put a field back runs no rule, so a value that is out of
//   range on both sides cannot make the rules call each other for ever.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberText.h"
#include "platform/ui/MessageBox.h"
#include "shell/tables/EntryChecks.h"
#include "shell/tables/TableInputRows.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

const QString noticeTitle = QStringLiteral("提示信息");

// Decides both how a value is compared in a fill lookup and whether a field's own value or 0 goes
// into the range check.
bool isNumber(const db::Field &field) { return db::categoryOf(field.kind()) == db::FieldCategory::Numeric; }

// A value compared in a fill lookup: a number where this side holds
// numbers, its text otherwise.
db::Value lookupValue(const db::Field &field) { return isNumber(field) ? field.value() : db::Value(field.asString()); }

// Works for any table of the current system, because match and fill rules name fields of other
// tables by number.
QString fieldName(qint32 table, int field)
{
    using namespace Unit_Initialize;
    return IM->GetFieldName(DataConnStr, CurSystemNumber, table, field);
}

QString tableName(qint32 table)
{
    using namespace Unit_Initialize;
    return IM->GetTableName(DataConnStr, CurSystemNumber, table);
}

// Callers take 0 as no such field in the current table.
int currentFieldNumber(const QString &name)
{
    using namespace Unit_Initialize;
    return IM->GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, name);
}

// Empty when the name has no number in the current table, so callers need only one test for no
// rule.
std::optional<TableInputRows::InputRow> inputOf(const QString &field)
{
    using namespace Unit_Initialize;
    const int number = currentFieldNumber(field);
    if (number == 0)
        return std::nullopt;
    return TableInputRows::ReadField(DataConnStr, CurSystemNumber, CurTableNumber, number);
}

// Only the existence of a row matters: one is enough to make the field a master whose change must
// be passed on.
bool cascades(int fieldNumber)
{
    using namespace Unit_Initialize;
    return !db::Connection(DataConnStr)
                .query(QStringLiteral("select top 1 [MasterFieldID] from [RelatingUpdate] where [SystemNumber] = ? "
                                      "and [MasterTableID] = ? and [MasterFieldID] = ?"),
                       {CurSystemNumber, CurTableNumber, fieldNumber})
                .rows.empty();
}

} // namespace

// The right is looked up by the stored [FieldPosition], not by the field number, so the two must
// not be mixed up. The grid's locks and the picture and field-table editors all ask here, which
// keeps them in agreement.
bool TForm_Tablinum::CanEditField(int fieldNumber) const
{
    using namespace Unit_Initialize;
    if (HasFullRights())
        return true;
    const db::ResultSet found =
        db::Connection(DataConnStr)
            .query(QStringLiteral("select [FieldPosition] from [TableField] where [SystemNumber] = ? and "
                                  "[TableNumber] = ? and [FieldNumber] = ?"),
                   {CurSystemNumber, CurTableNumber, fieldNumber});
    // A field with no stored row is checked at position 0.
    const int position = found.rows.empty() ? 0 : found.rows.front().at(0).toInt();
    return RightAt(OperatField, position);
}

// Throwing db::Abort is what keeps the row from entering edit state. One locking rule is enough:
// the first that applies shows the message and ends the loop.
void TForm_Tablinum::GridBeforeEdit(db::DataSet &dataSet)
{
    using namespace Unit_Initialize;
    for (const TableInputRows::InputRow &input : TableInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber)) {
        if (!input.DMRecord)
            continue;
        const db::Field *field = dataSet.findField(fieldName(CurTableNumber, input.FieldNumber));
        if (!field)
            continue;
        // The stored value decides, not a change still waiting in the row.
        const QString stored = db::valueText(field->oldValue());
        // A condition other than the two handled below leaves the row unlocked.
        bool locked = false;
        if (input.DMCondi == QStringLiteral("=")) {
            // For a Boolean, 真 locks rows holding true and every other rule value locks rows
            // holding false. For other kinds only the stored text is trimmed, so the rule's value
            // has to be kept without blanks around it.
            locked = field->kind() == db::FieldKind::Boolean
                         ? field->asBoolean() == (input.DMValue == QStringLiteral("真"))
                         : stored.trimmed() == input.DMValue;
        } else if (input.DMCondi == QStringLiteral("包含")) {
            // QString::contains is true for an empty search text, so without the first test a rule
            // with no value would lock every row.
            locked = !input.DMValue.isEmpty() && stored.contains(input.DMValue);
        }
        if (locked) {
            ui::showMessage(QStringLiteral("当前行记录不能修改"), noticeTitle, ui::Icon::Information, ui::Button::Ok);
            throw db::Abort();
        }
    }
}

// The steps run in a fixed order: fill rules, range check, then the relations cascade and the
// match lookup. The last two run only if the text still differs from the stored one.
void TForm_Tablinum::FieldChange(db::Field &field)
{
    using namespace Unit_Initialize;
    // Rules that write to other fields are stopped by the second test. Putting back the current
    // field would pass it, which is why the flag is needed as well.
    if (restoringField || Main_DBGrid->SelectedField() != &field)
        return;
    db::DataSet &dataSet = field.dataSet();

    for (const Relations::FillRule &rule : TableInputRows::ReadFillRules(DataConnStr, CurSystemNumber, CurTableNumber)) {
        // Either way this is the number of a field in the current table: the one whose change sets
        // off the rule. Rules keyed on other fields are skipped.
        const int relation = rule.IsFillOther ? rule.SRelationFieldID : rule.RelationFieldID;
        if (text::equalsIgnoringAsciiCase(fieldName(CurTableNumber, relation), field.name()))
            FillFromOtherTable(dataSet, rule.IsFillOther, rule.TRelationFieldID, rule.SRelationFieldID,
                               rule.FillFieldID, rule.OtherTableID, rule.RelationFieldID, rule.FieldNumber,
                               CurTableNumber);
    }

    const int number = currentFieldNumber(field.name());
    const std::optional<TableInputRows::InputRow> input =
        number == 0 ? std::nullopt : TableInputRows::ReadField(DataConnStr, CurSystemNumber, CurTableNumber, number);
    if (input && input->IsRange) {
        // An empty or non-numeric field is checked as 0, so a range that excludes 0 also turns
        // down an emptied cell.
        const double value = !field.isNull() && isNumber(field) ? text::roundTo(field.asFloat(), 4) : 0;
        if (!CheckInputRange(value)) {
            // The guard resets the flag even if setValue throws; a flag left set would switch off
            // all rules from then on. While it is set, the FieldChange call caused by the write
            // returns at once.
            const QScopedValueRollback guard(restoringField, true);
            field.setValue(CellValueOnEntry);
        }
    }

    // Read only after the range check, since that may have put the value back. If 5 is stored and
    // a refused 500 is replaced by the entry value 5, both texts are 5 and neither cascade nor
    // match lookup runs.
    const QString newText = field.asString();
    const QString storedText = db::valueText(field.oldValue());
    if (newText == storedText)
        return;
    // A shown match column bears a name from the match table, which may have no number in the
    // current one; such a field has no cascade.
    if (number != 0 && cascades(number))
        ApplyRelations(1);
    const int column = Main_DBGrid->SelectedIndex();
    // A hidden column directly to the left suggests the key and value pair laid out by
    // BuildTableColumns. ApplyMatchReplace still confirms it against the rules.
    if (column > 0 && !Main_DBGrid->Columns()[column - 1].Visible())
        ApplyMatchReplace(field.name(), newText, storedText);
}

// Fills the field FieldNumber of the current row in one of two ways. With fillFromOther, this
// row's SRelationFieldId value is looked up in TRelationFieldID of the other table and FillFieldID
// is copied: item 17 typed here could bring in the price stored for item 17 there. Otherwise an
// earlier row of the same table with an equal relation value supplies its own value of the target
// field.
void TForm_Tablinum::FillFromOtherTable(db::DataSet &dataSet, bool fillFromOther, int TRelationFieldID,
                                        int SRelationFieldId, int FillFieldID, int OtherTableID, int RelationFieldID,
                                        int FieldNumber, qint32 tableNumber)
{
    db::Field *target = dataSet.findField(fieldName(tableNumber, FieldNumber));
    if (!target)
        return;
    if (fillFromOther) {
        const db::Field *source = dataSet.findField(fieldName(tableNumber, SRelationFieldId));
        if (!source)
            return;
        const std::optional<db::Value> found = EntryChecks::FirstMatch(tableName(OtherTableID), fieldName(OtherTableID, FillFieldID),
                                                          fieldName(OtherTableID, TRelationFieldID),
                                                          lookupValue(*source));
        // No match leaves the target as it is; it is not cleared.
        if (!found)
            return;
        // A row already being edited or inserted keeps its state; only a browsed row has to be put
        // into edit before the write.
        if (dataSet.state() == db::DataSetState::Browse)
            dataSet.edit();
        target->setValue(*found);
    } else {
        const db::Field *relation = dataSet.findField(fieldName(tableNumber, RelationFieldID));
        if (!relation)
            return;
        const std::optional<db::Value> found =
            EntryChecks::FirstMatch(tableName(tableNumber), target->name(), relation->name(), lookupValue(*relation));
        if (!found)
            return;
        if (dataSet.state() == db::DataSetState::Browse)
            dataSet.edit();
        // Written as text, so the target field converts it, whereas the other branch hands over
        // the found value itself.
        target->setAsString(db::valueText(*found));
    }
}

// The rule comes from the grid's selected field, not from an argument, so the cursor must be on
// the column the value belongs to. A field without a range rule admits everything.
bool TForm_Tablinum::CheckInputRange(double value)
{
    const db::Field *field = Main_DBGrid->SelectedField();
    const std::optional<TableInputRows::InputRow> input = field ? inputOf(field->name()) : std::nullopt;
    if (!input || !input->IsRange)
        return true;
    return EntryChecks::RangeAdmits(input->MinValue, input->MaxValue, value);
}

void TForm_Tablinum::ApplyMatchReplace(const QString &displayField, const QString &newText, const QString &oldText)
{
    using namespace Unit_Initialize;
    const int column = Main_DBGrid->SelectedIndex();
    // The user typed in the shown column; the key to be changed is in the hidden column before it.
    // The first column has none before it, hence the null.
    db::Field *stored = column > 0 ? Main_DBGrid->Columns()[column - 1].GetField() : nullptr;
    // The shown rows may be a query's result rather than the table's own.
    db::Field *display = stored ? stored->dataSet().findField(displayField) : nullptr;
    const int storedNumber = stored ? currentFieldNumber(stored->name()) : 0;
    if (!display || storedNumber == 0)
        return;
    for (const TableInputRows::InputRow &rule : TableInputRows::Read(DataConnStr, CurSystemNumber, CurTableNumber)) {
        if (rule.FieldNumber != storedNumber || !rule.IsMatch)
            continue;
        const QString shownName = fieldName(rule.MatchTID, rule.MatchFID);
        // The name test rejects a hidden neighbour that belongs to some other pair. It also finds
        // the rule the column was built from, as BuildTableColumns named the column in the same
        // way.
        if (!text::equalsIgnoringAsciiCase(shownName, displayField))
            continue;
        EntryChecks::ApplyMatch(*stored, *display,
                                {tableName(rule.MatchTID), fieldName(rule.MatchTID, rule.MatchRFID), shownName,
                                 rule.ReplaceF},
                                Main_DBGrid->EditorMode(), newText, oldText);
        // One key takes one rule: after the first that fits, later ones must not overwrite its
        // result.
        return;
    }
}
