// The combined-query dialog; see Unit_Exactitude.h.
#include "shell/query/Unit_Exactitude.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MessageBox.h"
#include "shell/UNIT_Tablinum.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The dialog builds a query condition step by step in a ConditionBuilder and hands it to the main
// window to run. Activation empties the builder and offers the table's own columns; each append
// adds a comparison or a symbol, and confirming checks the condition before passing it on with its
// values. The builder is the one source of the condition: the memo and WhereCondition are derived
// from it, so each change to it is followed by showTexts().
TForm_Exactitude *Form_Exactitude = nullptr;

namespace {

// The prefix is taken once, when the dialog is constructed, from the statement the grid query
// holds at that moment. The null test on GridQuery must stay in front, as the right side
// dereferences it.
QString aliasOf(const TForm_Tablinum &window)
{
    return window.GridQuery && Unit_Initialize::IM->SqlHasAlias(window.GridQuery->sql()) ? QStringLiteral("a.")
                                                                                          : QString();
}

} // namespace

// The owner is dereferenced here and must not be null. The alias is read through the parameter,
// not through the window member, so it does not depend on the order of the members.
TForm_Exactitude::TForm_Exactitude(TForm_Tablinum *owner)
    : ConditionBuilderForm(owner, QStringLiteral("查询条件列表"), 0), window(*owner), builder(aliasOf(*owner))
{
    setObjectName(QStringLiteral("Form_Exactitude"));
    setWindowTitle(QStringLiteral("综合查询"));
    Memo1->setReadOnly(true);
}

void TForm_Exactitude::FormActivate()
{
    QStringList fields;
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const QString name = columns[i].FieldName();
        // Compared in lower case, so the row key is left out however the column name is spelled,
        // RowID or ROWID.
        if (text::asciiLower(name) != QLatin1String("rowid") && window.IsOwnField(name))
            fields << name;
    }
    // Each activation starts from an empty condition; what was built before is dropped.
    Modify_ButtonClick();
    startBuilding(fields);
}

void TForm_Exactitude::Field_ComboBoxChange()
{
    const QString name = Field_ComboBox->currentText();
    // The exact, case-sensitive list search guards against a text in the box that is not one of
    // the offered columns.
    const db::Field *field = Field_ComboBox->findText(name) < 0 ? nullptr : window.GridQuery->findField(name);
    if (!field)
        return;
    const db::FieldCategory kind = db::categoryOf(field->kind());
    setUpValueBoxes(kind, condition::comparisonsFor(kind));
}

void TForm_Exactitude::Append_ButtonClick()
{
    const QString name = Field_ComboBox->currentText();
    // Checked before the mode is looked at, so adding a bare symbol also needs a listed field
    // name.
    if (Field_ComboBox->findText(name) < 0)
        throw db::Error(QStringLiteral("找不到字段“%1”").arg(name));
    const db::Field &field = window.GridQuery->fieldByName(name);
    if (AddQueto_RadioButton->isChecked()) {
        builder.addSymbol(Queto_ComboBox->currentText(), Connect_ComboBox->currentText());
    } else {
        const db::FieldCategory kind = db::categoryOf(field.kind());
        const QString value = typedValue(kind);
        // The field's category both selects how the typed value is fetched and travels with the
        // comparison, so the builder can refuse a value that is no number.
        if (builder.addComparison({name, kind, Condition_ComboBox->currentText(), value, Connect_ComboBox->currentText()}) ==
            condition::ConditionBuilder::Outcome::NotANumber)
            ui::showMessage(notANumber, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
    }
    showTexts();
}

void TForm_Exactitude::Modify_ButtonClick()
{
    builder.clear();
    showTexts();
}

// Shows its own message, so a caller only has to stop on false.
bool TForm_Exactitude::CheckBracket()
{
    if (builder.symbolsBalance())
        return true;
    ui::showMessage(badExpression, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
    return false;
}

void TForm_Exactitude::Ok_ButtonClick()
{
    if (builder.isEmpty()) {
        ui::showMessage(emptyCondition, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    if (!CheckBracket())
        return;
    db::Parameters values;
    // The values and the condition text come from the same unchanged builder, which keeps each
    // value matched to its placeholder.
    builder.bindValues(values);
    // The parentheses keep the condition one operand. Without them, a or b joined with and c would
    // read as a or (b and c).
    window.ShowQueryResult(u'(' + builder.sqlCondition() + u')', values);
    accept();
}

// Call this after each change to the builder; otherwise the memo and WhereCondition lag behind it.
void TForm_Exactitude::showTexts()
{
    Memo1->setPlainText(builder.displayText());
    WhereCondition = builder.whereCondition();
}
