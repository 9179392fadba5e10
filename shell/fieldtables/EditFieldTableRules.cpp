// The entry rules of the field-table editor: pick lists, the defaults,
// automatic numbers and fills of a new row, the range and match checks of
// a changed field, and the real-time calculation of the current row.
//
// Promises:
// - Every rule is the owning field's: a MemoTableInput row applies to a
//   column when its sub-field is the column's field.
// - A rule runs only for the field of the grid's current column, and a
//   write the editor makes itself (a new row, a paste, a value put back, a
//   calculated result) runs no rule.
// - Lookups bind every value and quote every name; a rule that names a
//   table, field or sub-field that is gone does nothing.
// - A calculated result that goes into the main grid's row marks the main
//   grid changed, so that the table's save writes it.
#include "shell/fieldtables/Unit_EditFieldTable.h"

#include "TnGrid/DBGridPro.h"
#include "formula/CompiledFormula.h"
#include "formula/TDMF.h"
#include "formula/unit_QuerThrd.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlName.h"
#include "platform/text/AsciiCase.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/tables/AutoNumbers.h"
#include "shell/tables/EntryChecks.h"
#include "shell/tables/PickListSources.h"
#include "shell/tables/RowDefaults.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <map>
#include <optional>

namespace {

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

// A value compared in a lookup: a number where this side holds numbers,
// its text otherwise.
db::Value lookupValue(const db::Field &field)
{
    return db::categoryOf(field.kind()) == db::FieldCategory::Numeric ? field.value() : db::Value(field.asString());
}

// A sub-field without a row in MemoTableField gives width 0, and a null width is not told apart
// here. The width only serves ApplyAutoNumber, which hands it on with the number to be written.
int subFieldWidth(int ownerField, int subField)
{
    using namespace Unit_Initialize;
    const db::ResultSet found = db::Connection(DataConnStr)
                                    .query(QStringLiteral("select [MFieldwidth] from [MemoTableField] where "
                                                          "[SystemNumber] = ? and [TableNumber] = ? and "
                                                          "[FieldNumber] = ? and [MemoTableFieldNumber] = ?"),
                                           {CurSystemNumber, CurTableNumber, ownerField, subField});
    return found.rows.empty() ? 0 : found.rows.front().at(0).toInt();
}

} // namespace

QString TForm_EditFieldTable::subFieldName(int subField) const
{
    using namespace Unit_Initialize;
    return IM->GetMemoFieldName(DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber, subField);
}

// Callers in this file take 0 as "no such sub-field", so FieldChange and CheckInputRange test for
// it before they compare it with a rule's number.
int TForm_EditFieldTable::subFieldNumber(const QString &name) const
{
    using namespace Unit_Initialize;
    return IM->GetMemoFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, OwnerFieldNumber, name);
}

void TForm_EditFieldTable::LoadPickLists()
{
    // Keyed by sub-field number so that each grid column finds its rule in one lookup. emplace
    // keeps the first entry, so a second enumeration rule for the same sub-field is passed over.
    std::map<int, SubFieldInputRows::InputRow> enumerations;
    for (const SubFieldInputRows::InputRow &rule : rules())
        if (rule.IsEnum)
            enumerations.emplace(rule.MemoTableFieldNumber, rule);
    if (enumerations.empty())
        return;
    const db::DataSet *owner = mainWindow->Main_DBGrid->DataSet();
    TDBGridTnColumns &columns = FieldTable_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const auto rule = enumerations.find(subFieldNumber(columns[i].FieldName()));
        if (rule == enumerations.end())
            continue;
        const SubFieldInputRows::InputRow &input = rule->second;
        QStringList &items = columns[i].GetPickList();
        // Clearing first keeps a repeated load from doubling the items. The three sources below
        // then add to the same list, so a rule with several flags set shows them all, one after
        // the other.
        items.clear();
        if (input.IsENumString)
            items << PickListSources::EnumerationItems(input.EnumValue);
        if (input.IsEnumTable)
            items << PickListSources::TableValues(input.EnumTableID, input.EnumFieldID);
        // The field-table source works from the main grid's data set, so it is left out when that
        // grid has none; the other two sources do not need it.
        if (input.IsEnumMemoTable && owner)
            items << PickListSources::FieldTableValues(
                {input.ENumMemoTableNumber, input.EnumMemoTableFieldNumber, input.EnumMemoTableCondition}, *owner,
                PickListSources::OwnerRows::First);
    }
}

// Walks the columns of the stored file rather than those of the grid, so columns the grid does not
// show get their default too. The key columns are skipped because FillNewRow has already written
// them and clearing them would cut the row off from its owner.
void TForm_EditFieldTable::ApplyColumnDefaults(db::DataSet &row)
{
    for (const db::ColumnInfo &column : db::Connection(Unit_Initialize::DbfConnStr).columns(FieldTableName)) {
        db::Field *field = row.findField(column.name);
        const QString lowered = text::asciiLower(column.name);
        if (!field || lowered == QLatin1String("mrowid") || lowered == QLatin1String("fieldrowid"))
            continue;
        // A column that may be null is emptied whatever it held, while a not-null column gets its
        // default only when its text is empty. FillNewRow must therefore write automatic numbers
        // and fills after this call, or they would be cleared again.
        if (column.nullable)
            field->clear();
        else if (field->asString().isEmpty())
            RowDefaults::ApplyNotNullDefault(*field);
    }
}

// The previous text is handed in rather than read here, because FillNewRow collects it from the
// neighbouring row before it starts to write. It is empty when the numbered sub-field is not among
// the row's fields.
void TForm_EditFieldTable::ApplyAutoNumber(const SubFieldInputRows::InputRow &rule, const QString &previous)
{
    db::Field *field = FieldTable_ADOXQuery->findField(subFieldName(rule.MemoTableFieldNumber));
    if (!field)
        return;
    AutoNumbers::NumberRule numbering;
    numbering.twoPart = rule.IsTwoPartNo;
    numbering.prefixLength = rule.BeforeAutoNo;
    numbering.insertZero = rule.InsertZero;
    numbering.strictSuffix = false;
    AutoNumbers::WriteNextNumber(*field, numbering, previous, subFieldWidth(OwnerFieldNumber, rule.MemoTableFieldNumber));
}

// Fills only a target whose text is empty, so a value the user typed or an automatic number
// already written stays. The value to look for comes from the main grid's current row, not from
// the field-table row, so without a main data set nothing is filled.
void TForm_EditFieldTable::ApplyFillRule(const SubFieldInputRows::InputRow &rule)
{
    using namespace Unit_Initialize;
    db::DataSet &rows = *FieldTable_ADOXQuery;
    db::Field *target = rows.findField(subFieldName(rule.MemoTableFieldNumber));
    const db::DataSet *owner = mainWindow->Main_DBGrid->DataSet();
    if (!target || !owner || !target->asString().isEmpty())
        return;
    std::optional<db::Value> found;
    // Looks in another table: the owner's SRelationFieldID value is sought in that table's
    // TRelationFieldID column, and the FillFieldID column of the match is the result. The other
    // branch takes the value from this same field table, below a different owner row.
    if (rule.IsFillOther) {
        const db::Field *relation = owner->findField(fieldName(CurTableNumber, rule.SRelationFieldID));
        if (relation)
            found = EntryChecks::FirstMatch(tableName(rule.OtherTableID), fieldName(rule.OtherTableID, rule.FillFieldID),
                                            fieldName(rule.OtherTableID, rule.TRelationFieldID), lookupValue(*relation));
    } else if (const db::Field *relation = owner->findField(fieldName(CurTableNumber, rule.RelationFieldID))) {
        // The first stored row of another owner row that shares the relation value.
        const db::ResultSet source = db::Connection(DbfConnStr).query(
            QStringLiteral("select m.%1 from %2 m, %3 o where m.`FieldRowID` = o.`RowID` and o.%4 = ? and "
                           "o.`RowID` <> ?")
                .arg(db::quotedName(target->name()), db::quotedName(FieldTableName), db::quotedName(CurTableName),
                     db::quotedName(relation->name())),
            {lookupValue(*relation), CurRowID});
        if (!source.rows.empty())
            found = source.rows.front().at(0);
    }
    if (!found)
        return;
    // A row that FillNewRow is still inserting is already in a writing state; only a row that is
    // merely being browsed has to be put into edit before the value is set.
    if (rows.state() == db::DataSetState::Browse)
        rows.edit();
    // Makes FieldChange return at once for this write. The guard restores the earlier value
    // instead of false, so a call from within FillNewRow leaves that method's own guard in force.
    const QScopedValueRollback guard(writingRows, true);
    target->setValue(*found);
}

// Runs the rules in a fixed order: fill, range check, then match. The range check may put the old
// entry back, and the match step must see the text that remains after that.
void TForm_EditFieldTable::FieldChange(db::Field &field)
{
    // The second test drops changes to a field other than the selected one. CheckInputRange relies
    // on it, since it looks up the selected field itself instead of being told which one changed.
    if (writingRows || FieldTable_DBGrid->SelectedField() != &field)
        return;
    const std::vector<SubFieldInputRows::InputRow> inputs = rules();
    for (const SubFieldInputRows::InputRow &rule : inputs)
        if (rule.IsFill) {
            // The loop ends after the first fill rule, unlike FillNewRow, which runs each of them.
            ApplyFillRule(rule);
            break;
        }

    const int number = subFieldNumber(field.name());
    const auto own = std::find_if(inputs.begin(), inputs.end(),
                                  [number](const auto &rule) { return rule.MemoTableFieldNumber == number; });
    if (number != 0 && own != inputs.end() && own->IsRange) {
        const bool numeric = db::categoryOf(field.kind()) == db::FieldCategory::Numeric;
        // A null field, or one that is not numeric, is checked as 0, so whether an emptied cell is
        // accepted depends on whether the range admits 0.
        if (!CheckInputRange(!field.isNull() && numeric ? field.asFloat() : 0)) {
            // Putting the entry back is itself a change of the selected field; without the guard
            // it would run this method again from within.
            const QScopedValueRollback guard(writingRows, true);
            field.setValue(EnteredValue);
        }
    }

    const QString newText = field.asString();
    const QString oldText = db::valueText(field.oldValue());
    const int column = FieldTable_DBGrid->SelectedIndex();
    // A match is tried only when the column just left of the current one is hidden: at index 3 it
    // is column 2 that must be invisible. The test for column > 0 comes first because index 0 has
    // no left neighbour.
    if (newText != oldText && column > 0 && !FieldTable_DBGrid->Columns()[column - 1].Visible())
        ApplyMatchReplace(field.name(), newText, oldText);
}

bool TForm_EditFieldTable::CheckInputRange(double value)
{
    const db::Field *field = FieldTable_DBGrid->SelectedField();
    const int number = field ? subFieldNumber(field->name()) : 0;
    // The first range rule of the selected sub-field decides, and later ones are not read. A
    // column without such a rule, or one whose name gives no sub-field number, accepts any value.
    for (const SubFieldInputRows::InputRow &rule : rules())
        if (number != 0 && rule.MemoTableFieldNumber == number && rule.IsRange)
            return EntryChecks::RangeAdmits(rule.MinValue, rule.MaxValue, value);
    return true;
}

// Finds the rule from the display side: the name of the field a match rule shows must equal the
// changed column's name, ignoring ASCII case. The rule's own sub-field is the stored column, and
// both columns are handed to EntryChecks::ApplyMatch.
void TForm_EditFieldTable::ApplyMatchReplace(const QString &displayField, const QString &newText,
                                             const QString &oldText)
{
    db::DataSet &rows = *FieldTable_ADOXQuery;
    for (const SubFieldInputRows::InputRow &rule : rules()) {
        if (!rule.IsMatch)
            continue;
        const QString shown = fieldName(rule.MatchTID, rule.MatchFID);
        if (!text::equalsIgnoringAsciiCase(shown, displayField))
            continue;
        db::Field *stored = rows.findField(subFieldName(rule.MemoTableFieldNumber));
        db::Field *display = rows.findField(displayField);
        // Only the first rule that shows this field counts, so when one of its two columns is gone
        // the search ends here instead of trying further rules.
        if (!stored || !display)
            return;
        const QScopedValueRollback guard(writingRows, true);
        EntryChecks::ApplyMatch(*stored, *display,
                                {tableName(rule.MatchTID), fieldName(rule.MatchTID, rule.MatchRFID), shown, rule.ReplaceF},
                                FieldTable_DBGrid->EditorMode(), newText, oldText);
        return;
    }
}

// Works on the copied formula list in two passes: all formulas are compiled first, then each is
// evaluated and written in list order. Results go either to the main grid's row or to the current
// field-table row, depending on the target's form. Nothing runs unless the field grid is modified
// and the real-time calculation action is checked.
void TForm_EditFieldTable::CalcCurrentRow()
{
    using namespace Unit_Initialize;
    db::DataSet *rows = FieldTable_ADOXQuery.get();
    db::DataSet *owner = mainWindow->Main_DBGrid->DataSet();
    if (!FieldTable_DBGrid->Modified() || !mainWindow->CurrentMemoTable_Calc->isChecked() || !rows ||
        !rows->isActive() || rows->isEmpty() || !owner)
        return;
    QuerThrd::EnsureCurrentList();
    // A copy: writing a result may run handlers that reload the list.
    const Unit_DM::TablesExpression list = ExpressionList;
    // Runs parallel to the list: compiled[k] belongs to list[k], so a formula must not be skipped
    // while this is filled.
    std::vector<formulas::CompiledFormula> compiled;
    compiled.reserve(list.size());
    for (const Unit_DM::TablesExpressionList &formula : list)
        compiled.emplace_back(owner, formula);

    const QScopedValueRollback guard(writingRows, true);
    FieldTable_DBGrid->BeginUpdate();
    // Held in a guard so that the grid is released even when a formula or a write throws.
    const auto release = qScopeGuard([this] { FieldTable_DBGrid->EndUpdate(); });
    for (size_t k = 0; k < list.size(); ++k) {
        const QString &target = list[k].TargetField;
        // Without '@' the target is a field of the main row. With it, the part before names the
        // owning field and the part after the sub-field: "Orders.Lines@Price" gives "Lines" and
        // "Price" and is written only while OwnerFieldName is "Lines".
        const qsizetype at = target.indexOf(u'@');
        QString field = TDMF::StripBraces(at < 0 ? target : target.mid(at + 1));
        db::DataSet &written = at < 0 ? *owner : *rows;
        if (at >= 0) {
            QString ownerPart = target.left(at);
            if (const qsizetype point = ownerPart.indexOf(u'.'); point >= 0)
                ownerPart = ownerPart.mid(point + 1);
            if (!text::equalsIgnoringAsciiCase(TDMF::StripBraces(ownerPart), OwnerFieldName))
                continue;
        }
        // A target that is gone is passed over.
        if (!written.findField(field))
            continue;
        const std::optional<QString> result = compiled[k].result(*owner, rows);
        // A formula that yields no result leaves the target's present value alone; it does not
        // clear it.
        if (!result)
            continue;
        mainWindow->SetFieldFromText(written, at < 0 ? CurTableName : FieldTableName, *result, field);
        if (at < 0)
            mainWindow->Main_DBGrid->SetModified(true);
    }
    FieldTable_DBGrid->viewport()->update();
}
