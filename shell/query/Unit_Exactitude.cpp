// The combined-query dialog; see Unit_Exactitude.h.
#include "shell/query/Unit_Exactitude.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/query/ConditionValueBoxes.h"
#include "shell/query/WidgetPlaces.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

TForm_Exactitude *Form_Exactitude = nullptr;

namespace {

QString aliasOf(const TForm_Tablinum &window)
{
    return window.GridQuery && Unit_Initialize::IM->SqlHasAlias(window.GridQuery->sql()) ? QStringLiteral("a.")
                                                                                          : QString();
}

QComboBox *editableBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    return box;
}

} // namespace

TForm_Exactitude::TForm_Exactitude(TForm_Tablinum *owner)
    : OpeningDialog(owner), Label1(new QLabel(QStringLiteral("查询条件列表"), this)),
      GroupBox1(new QGroupBox(QStringLiteral("自定义数据统计条件"), this)),
      addField_RadioButton(new QRadioButton(QStringLiteral("添加字段表达式"), GroupBox1)),
      AddQueto_RadioButton(new QRadioButton(QStringLiteral("添加符号"), GroupBox1)),
      GroupBox2(new QGroupBox(QStringLiteral("字段表达式"), GroupBox1)),
      Label2(new QLabel(QStringLiteral("字段名称"), GroupBox2)), Label3(new QLabel(QStringLiteral("查询条件"), GroupBox2)),
      Label4(new QLabel(QStringLiteral("查询值"), GroupBox2)), Label5(new QLabel(QStringLiteral("连接符"), GroupBox2)),
      Label6(new QLabel(QStringLiteral("查询值名称:空"), GroupBox2)), Field_ComboBox(editableBox(GroupBox2)),
      Condition_ComboBox(editableBox(GroupBox2)), Content_MaskEdit(new ui::MaskEdit(GroupBox2)),
      Content_ComboBox(editableBox(GroupBox2)), Connect_ComboBox(editableBox(GroupBox2)),
      Format_Button(new QPushButton(QStringLiteral("格式"), GroupBox2)),
      GroupBox3(new QGroupBox(QStringLiteral("符号"), GroupBox1)), Label7(new QLabel(QStringLiteral("符号"), GroupBox3)),
      Queto_ComboBox(editableBox(GroupBox3)), Memo1(new QPlainTextEdit(this)),
      Append_Button(new QPushButton(QStringLiteral("增加"), this)),
      Modify_Button(new QPushButton(QStringLiteral("清除"), this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), Cancel_Button(new QPushButton(QStringLiteral("取消"), this)),
      window(*owner), builder(aliasOf(*owner))
{
    setObjectName(QStringLiteral("Form_Exactitude"));
    setWindowTitle(QStringLiteral("综合查询"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(520, 470);
    FormLook::centreOnDesktop(*this);
    layOut();
    Memo1->setReadOnly(true);
    addField_RadioButton->setChecked(true);
    Append_Button->setEnabled(false);
    Modify_Button->setEnabled(false);
    Content_ComboBox->hide();
    Ok_Button->setDefault(true);

    connect(addField_RadioButton, &QRadioButton::clicked, this, ui::guarded([this] { addField_RadioButtonClick(); }));
    connect(AddQueto_RadioButton, &QRadioButton::clicked, this, ui::guarded([this] { AddQueto_RadioButtonClick(); }));
    connect(Field_ComboBox, &QComboBox::currentTextChanged, this, ui::guarded([this] { Field_ComboBoxChange(); }));
    connect(Format_Button, &QPushButton::clicked, this, ui::guarded([this] { Format_ButtonClick(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Modify_Button, &QPushButton::clicked, this, ui::guarded([this] { Modify_ButtonClick(); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_Exactitude::layOut()
{
    QueryForms::placeWidgets({
        {GroupBox1, "GroupBox1", {12, 8, 496, 200}},
        {addField_RadioButton, "addField_RadioButton", {12, 22, 150, 22}},
        {AddQueto_RadioButton, "AddQueto_RadioButton", {180, 22, 120, 22}},
        {GroupBox2, "GroupBox2", {12, 48, 360, 142}},
        {Label2, "Label2", {10, 22, 70, 20}},
        {Field_ComboBox, "Field_ComboBox", {80, 20, 160, 24}},
        {Label3, "Label3", {10, 52, 70, 20}},
        {Condition_ComboBox, "Condition_ComboBox", {80, 50, 160, 24}},
        {Label4, "Label4", {10, 82, 70, 20}},
        {Content_MaskEdit, "Content_MaskEdit", {80, 80, 160, 24}},
        {Content_ComboBox, "Content_ComboBox", {80, 80, 160, 24}},
        {Format_Button, "Format_Button", {250, 80, 60, 24}},
        {Label5, "Label5", {10, 112, 70, 20}},
        {Connect_ComboBox, "Connect_ComboBox", {80, 110, 160, 24}},
        {Label6, "Label6", {250, 22, 105, 20}},
        {GroupBox3, "GroupBox3", {384, 48, 100, 142}},
        {Label7, "Label7", {10, 22, 80, 20}},
        {Queto_ComboBox, "Queto_ComboBox", {10, 50, 80, 24}},
        {Label1, "Label1", {12, 214, 200, 20}},
        {Memo1, "Memo1", {12, 236, 400, 180}},
        {Append_Button, "Append_Button", {424, 236, 84, 28}},
        {Modify_Button, "Modify_Button", {424, 274, 84, 28}},
        {Ok_Button, "Ok_Button", {160, 430, 84, 28}},
        {Cancel_Button, "Cancel_Button", {276, 430, 84, 28}},
    });
}

void TForm_Exactitude::FormActivate()
{
    Field_ComboBox->clear();
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const QString name = columns[i].FieldName();
        if (text::asciiLower(name) != QLatin1String("rowid") && window.IsOwnField(name))
            Field_ComboBox->addItem(name);
    }
    Field_ComboBox->setCurrentIndex(-1);
    Connect_ComboBox->clear();
    Connect_ComboBox->addItems(condition::connectors());
    Connect_ComboBox->setCurrentIndex(0);
    Queto_ComboBox->clear();
    Queto_ComboBox->addItems(condition::symbols());
    Modify_ButtonClick();
    addField_RadioButton->setChecked(true);
    addField_RadioButtonClick();
}

void TForm_Exactitude::addField_RadioButtonClick()
{
    if (!addField_RadioButton->isChecked())
        return;
    Queto_ComboBox->setEnabled(false);
    for (QWidget *widget : {static_cast<QWidget *>(Append_Button), static_cast<QWidget *>(Modify_Button),
                            static_cast<QWidget *>(Field_ComboBox), static_cast<QWidget *>(Condition_ComboBox),
                            static_cast<QWidget *>(Connect_ComboBox)})
        widget->setEnabled(true);
}

void TForm_Exactitude::AddQueto_RadioButtonClick()
{
    Append_Button->setEnabled(true);
    Modify_Button->setEnabled(true);
    const bool fieldMode = addField_RadioButton->isChecked();
    Field_ComboBox->setEnabled(fieldMode);
    Condition_ComboBox->setEnabled(fieldMode);
    Queto_ComboBox->setEnabled(!fieldMode);
    // An opening bracket after a comparison is joined by the connector too.
    Connect_ComboBox->setEnabled(true);
    Memo1->setFocus();
}

void TForm_Exactitude::Field_ComboBoxChange()
{
    const QString name = Field_ComboBox->currentText();
    const db::Field *field = Field_ComboBox->findText(name) < 0 ? nullptr : window.GridQuery->findField(name);
    if (!field)
        return;
    const db::FieldCategory kind = db::categoryOf(field->kind());
    QueryForms::setUpValueBoxes(kind, condition::comparisonsFor(kind), *Content_MaskEdit, *Content_ComboBox,
                                *Condition_ComboBox);
}

void TForm_Exactitude::Format_ButtonClick() { QueryForms::chooseDateFormat(this, *Content_MaskEdit); }

void TForm_Exactitude::Append_ButtonClick()
{
    const QString name = Field_ComboBox->currentText();
    if (Field_ComboBox->findText(name) < 0)
        throw db::Error(QStringLiteral("找不到字段“%1”").arg(name));
    const db::Field &field = window.GridQuery->fieldByName(name);
    if (AddQueto_RadioButton->isChecked()) {
        builder.addSymbol(Queto_ComboBox->currentText(), Connect_ComboBox->currentText());
    } else {
        const db::FieldCategory kind = db::categoryOf(field.kind());
        const QString value = QueryForms::typedValue(kind, *Content_MaskEdit, *Content_ComboBox);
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
    builder.bindValues(values);
    window.ShowQueryResult(u'(' + builder.sqlCondition() + u')', values);
    accept();
}

void TForm_Exactitude::showTexts()
{
    Memo1->setPlainText(builder.displayText());
    WhereCondition = builder.whereCondition();
}
