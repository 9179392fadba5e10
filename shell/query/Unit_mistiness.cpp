// The fuzzy-query dialog; see Unit_mistiness.h.
#include "shell/query/Unit_mistiness.h"

#include "TnGrid/DBGridPro.h"
#include "formula/ConditionBuilder.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/query/WidgetPlaces.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Asks for a field, a comparison and a text, and turns them into one Like condition that the main
// window runs. FormActivate fills both lists, the fields from the window's grid; until it has run
// they are empty. Button1Click reads the choices back, has CanQuery check the field, and passes
// the condition with its bound pattern to ShowQueryResult before it closes the dialog.
TForm_mistiness *Form_mistiness = nullptr;

// The owner is kept as a reference, so it must not be null and must outlive the dialog.
TForm_mistiness::TForm_mistiness(TForm_Tablinum *owner)
    : OpeningDialog(owner), Label1(new QLabel(QStringLiteral("查询字段"), this)),
      Label2(new QLabel(QStringLiteral("查询条件"), this)), Label3(new QLabel(QStringLiteral("查询内容"), this)),
      FieldName_ComboBox(new QComboBox(this)), Condition_ComboBox(new QComboBox(this)), Content_Edit(new QLineEdit(this)),
      Button1(new QPushButton(QStringLiteral("确定"), this)), Button2(new QPushButton(QStringLiteral("取消"), this)),
      window(*owner)
{
    setObjectName(QStringLiteral("Form_mistiness"));
    setWindowTitle(QStringLiteral("模糊查询"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(330, 170);
    FormLook::centreOnDesktop(*this);
    QueryForms::placeWidgets({
        {Label1, "Label1", {16, 16, 70, 22}},
        {FieldName_ComboBox, "FieldName_ComboBox", {90, 14, 220, 24}},
        {Label2, "Label2", {16, 50, 70, 22}},
        {Condition_ComboBox, "Condition_ComboBox", {90, 48, 220, 24}},
        {Label3, "Label3", {16, 84, 70, 22}},
        {Content_Edit, "Content_Edit", {90, 82, 220, 24}},
        {Button1, "Button1", {80, 124, 75, 28}},
        {Button2, "Button2", {175, 124, 75, 28}},
    });
    // The user can therefore type any text here, which is why Button1Click compares it with the
    // two known words.
    Condition_ComboBox->setEditable(true);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm_mistiness::CanQuery(const TForm_Tablinum &window, const QString &fieldName)
{
    // A window without a grid query and a name the query does not have both end as a null field,
    // which is refused below.
    const db::Field *field = window.GridQuery ? window.GridQuery->findField(fieldName) : nullptr;
    if (!field || !window.IsOwnField(fieldName))
        return false;
    const db::FieldCategory kind = db::categoryOf(field->kind());
    return kind == db::FieldCategory::Text || kind == db::FieldCategory::Date;
}

void TForm_mistiness::FormActivate()
{
    // Cleared first, so that a repeated activation does not list the columns twice. The typed
    // content is left as it was.
    FieldName_ComboBox->clear();
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        if (text::asciiLower(columns[i].FieldName()) != QLatin1String("rowid"))
            FieldName_ComboBox->addItem(columns[i].FieldName());
    // When the current field is not in the list, as with the skipped row id, findText gives -1 and
    // no field is chosen.
    if (const db::Field *current = window.Main_DBGrid->SelectedField())
        FieldName_ComboBox->setCurrentIndex(FieldName_ComboBox->findText(current->name()));
    Condition_ComboBox->clear();
    Condition_ComboBox->addItems({condition::containsWord, condition::notContainsWord});
    Condition_ComboBox->setCurrentIndex(0);
}

void TForm_mistiness::Button1Click()
{
    const QString fieldName = FieldName_ComboBox->currentText();
    // The field list is only a choice of columns, some of which may not be allowed. Passing this
    // check also guarantees that GridQuery is set, which the date test below relies on.
    if (!CanQuery(window, fieldName)) {
        ui::showMessage(refusal, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
        return;
    }
    const QString comparison = Condition_ComboBox->currentText();
    if (comparison != condition::containsWord && comparison != condition::notContainsWord)
        return;
    const bool isDate = db::categoryOf(window.GridQuery->fieldByName(fieldName).kind()) == db::FieldCategory::Date;
    const QString field = window.StatementFieldName(fieldName);
    const QString like = comparison == condition::containsWord ? QStringLiteral(" Like ") : QStringLiteral(" not Like ");
    // Like compares text, so a date is first converted by DToC. For a date field written as F and
    // the word for "contains", this gives "DToC(F,1) Like :pattern"; a text field gives "F Like
    // :pattern".
    const QString condition = (isDate ? QStringLiteral("DToC(") + field + QStringLiteral(",1)") : field) + like +
        QStringLiteral(":pattern");
    db::Parameters values;
    // The wildcards on both sides let the text match at any place: 05 becomes %05%. Empty content
    // becomes %%, which matches every text that is not null.
    values.set(QStringLiteral("pattern"), u'%' + Content_Edit->text() + u'%');
    window.ShowQueryResult(condition, values);
    accept();
}
