// The calculation-condition dialog; see Unit_TablesExpression_Condition.h.
#include "shell/formulas/Unit_TablesExpression_Condition.h"

#include "TnGrid/DBGridPro.h"
#include "formula/CalculationCondition.h"
#include "formula/ConditionBuilder.h"
#include "formula/FormulaCheck.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/Unit_TablesExpression_Manager.h"
#include "shell/query/Unit_Exactitude.h"
#include "store/MetadataQuery.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// "T.F" for every field of the table, in the store's order.
QStringList fieldEntriesOf(const QString &tableName)
{
    using namespace Unit_Initialize;
    // The table's name is first turned into its number, because TableField knows tables only by
    // number; both parameters are looked up under CurSystemNumber, so a table of the same name in
    // another system is not mixed in.
    QStringList entries;
    for (const metadata::NumberedName &field : metadata::numberedNames(
             DataConnStr,
             QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] where [SystemNumber] = ? and "
                            "[TableNumber] = ?"),
             {CurSystemNumber, IM->GetTableNumber(DataConnStr, tableName, CurSystemNumber)}))
        entries << tableName + u'.' + field.name;
    return entries;
}

} // namespace

// Only what is the same for every formula is set here. Whatever depends on the formula waits for
// FormActivate, which reads the manager's selected row.
TForm_TablesExpression_Condition::TForm_TablesExpression_Condition(TForm_TablesExpression_Manager *owner)
    : ConditionBuilderForm(owner, QStringLiteral("计算条件"), 24), Label_Caption(FormLook::boldLabel(QString(), this)),
      manager(*owner), window(owner->Window())
{
    setObjectName(QStringLiteral("Form_TablesExpression_Condition"));
    setWindowTitle(QStringLiteral("数据计算条件"));
    Label_Caption->setObjectName(QStringLiteral("Label_Caption"));
    Label_Caption->setGeometry(12, 6, 496, 22);
}

void TForm_TablesExpression_Condition::FormActivate()
{
    using namespace Unit_Initialize;
    Memo1->clear();
    setWindowTitle(QStringLiteral("数据计算条件-[当前表名：") + CurTableName + u']');
    // The manager's item k is entry k: two formulas of one target each keep their own condition.
    FormulaIndex = manager.Column_ListBox->currentRow();
    // The row is -1 when nothing is selected. Leaving by exception here means that FormulaIndex
    // names a real entry once activation has passed, which Ok_ButtonClick relies on when it
    // indexes the list without a test of its own.
    if (FormulaIndex < 0 || size_t(FormulaIndex) >= ExpressionList.size())
        throw db::Abort();
    const Unit_DM::TablesExpressionList &entry = ExpressionList[size_t(FormulaIndex)];
    if (!entry.Condition.isEmpty())
        Memo1->appendPlainText(entry.Condition);
    Label_Caption->setText(QStringLiteral("设置") + entry.TargetField + QStringLiteral("公式的计算条件"));

    // The shown table's fields come first, in grid column order, then those of the formula's table
    // that are not listed yet. If both are table A, with X and Y in the grid and X, Y and Z in the
    // store, the list is A.X, A.Y, A.Z.
    QStringList fields;
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        fields << CurTableName + u'.' + columns[i].FieldName();
    for (const QString &field : fieldEntriesOf(entry.TableName))
        if (!fields.contains(field))
            fields << field;
    startBuilding(fields);
}

// Text that is no entry of the box and an entry for which conditionFieldKind finds no kind end in
// the same error, so callers get a usable kind or an exception.
db::FieldCategory TForm_TablesExpression_Condition::chosenKind() const
{
    const QString entry = Field_ComboBox->currentText();
    const std::optional<db::FieldCategory> kind = Field_ComboBox->findText(entry) < 0
                                                      ? std::nullopt
                                                      : condition::conditionFieldKind(entry, *window.Main_DBGrid->DataSet());
    if (!kind)
        throw db::Error(QStringLiteral("找不到字段“%1”").arg(entry));
    return *kind;
}

void TForm_TablesExpression_Condition::Field_ComboBoxChange()
{
    // chosenKind throws for text outside the list; testing first turns that case into a quiet
    // return and leaves the value boxes as they were.
    if (Field_ComboBox->findText(Field_ComboBox->currentText()) < 0)
        return;
    const db::FieldCategory kind = chosenKind();
    setUpValueBoxes(kind, condition::calculationComparisonsFor(kind));
}

void TForm_TablesExpression_Condition::Append_ButtonClick()
{
    // The kind is worked out before the mode is looked at, so adding a symbol also needs a valid
    // field entry.
    const db::FieldCategory kind = chosenKind();
    // textCursor() gives a copy, but inserting through it edits the memo's own document and
    // replaces any selected text.
    QTextCursor caret = Memo1->textCursor();
    if (AddQueto_RadioButton->isChecked()) {
        if (condition::symbols().contains(Queto_ComboBox->currentText()))
            caret.insertText(Queto_ComboBox->currentText());
        return;
    }
    const QString comparison = Condition_ComboBox->currentText();
    if (!condition::calculationComparisonsFor(kind).contains(comparison))
        return;
    QString piece;
    switch (condition::displayPiece({Field_ComboBox->currentText(), kind, comparison,
                                     typedValue(kind), {}},
                                    piece)) {
    case condition::ConditionBuilder::Outcome::Added:
        break;
    case condition::ConditionBuilder::Outcome::NotANumber:
        ui::showMessage(TForm_Exactitude::notANumber, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
        return;
    case condition::ConditionBuilder::Outcome::NoPiece:
        return;
    }
    const QString connector = Connect_ComboBox->currentText();
    // A first piece stands alone; later ones are led by a connector with a blank on each side.
    // With the caret at the end, memo P, connector C and piece Q give "P C Q". An unlisted
    // connector inserts nothing.
    if (Memo1->toPlainText().isEmpty())
        caret.insertText(piece);
    else if (condition::connectors().contains(connector))
        caret.insertText(u' ' + connector + u' ' + piece);
    Memo1->setTextCursor(caret);
}

void TForm_TablesExpression_Condition::Modify_ButtonClick() { Memo1->clear(); }

void TForm_TablesExpression_Condition::Ok_ButtonClick()
{
    // Line breaks become blanks, so a condition typed as A and B on two lines is checked and kept
    // as "A B". A memo of blanks alone becomes the empty text.
    const QString text = Memo1->toPlainText().replace(u'\n', u' ').trimmed();
    if (!formulas::conditionRuns(text, *window.Main_DBGrid->DataSet())) {
        ui::showMessage(formulas::conditionError, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
        return;
    }
    // Both forms are written together from the one checked text: Condition is what the manager and
    // this dialog show again, EvalCondition is derived from it. Changing one without the other
    // would let the display and the calculation part.
    Unit_DM::TablesExpressionList &entry = Unit_Initialize::ExpressionList[size_t(FormulaIndex)];
    entry.Condition = text;
    entry.EvalCondition = condition::evaluableCondition(text);
    accept();
}
