// The calculation-condition dialog; see Unit_TablesExpression_Condition.h.
#include "shell/formulas/Unit_TablesExpression_Condition.h"

#include "TnGrid/DBGridPro.h"
#include "formula/CalculationCondition.h"
#include "formula/ConditionBuilder.h"
#include "formula/FormulaCheck.h"
#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/Unit_TablesExpression_Manager.h"
#include "shell/query/ConditionValueBoxes.h"
#include "shell/query/Unit_Exactitude.h"
#include "shell/query/WidgetPlaces.h"
#include "store/MetadataQuery.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QComboBox *typedBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    return box;
}

// "T.F" for every field of the table, in the store's order.
QStringList fieldEntriesOf(const QString &tableName)
{
    using namespace Unit_Initialize;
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

TForm_TablesExpression_Condition::TForm_TablesExpression_Condition(TForm_TablesExpression_Manager *owner)
    : OpeningDialog(owner), Label_Caption(FormLook::boldLabel(QString(), this)),
      GroupBox1(new QGroupBox(QStringLiteral("自定义数据统计条件"), this)),
      addField_RadioButton(new QRadioButton(QStringLiteral("添加字段表达式"), GroupBox1)),
      AddQueto_RadioButton(new QRadioButton(QStringLiteral("添加符号"), GroupBox1)),
      GroupBox2(new QGroupBox(QStringLiteral("字段表达式"), GroupBox1)),
      Label2(new QLabel(QStringLiteral("字段名称"), GroupBox2)), Label3(new QLabel(QStringLiteral("查询条件"), GroupBox2)),
      Label4(new QLabel(QStringLiteral("查询值"), GroupBox2)), Label5(new QLabel(QStringLiteral("连接符"), GroupBox2)),
      Field_ComboBox(typedBox(GroupBox2)), Condition_ComboBox(typedBox(GroupBox2)),
      Content_MaskEdit(new ui::MaskEdit(GroupBox2)), Content_ComboBox(typedBox(GroupBox2)),
      Connect_ComboBox(typedBox(GroupBox2)), Format_Button(new QPushButton(QStringLiteral("格式"), GroupBox2)),
      GroupBox3(new QGroupBox(QStringLiteral("符号"), GroupBox1)), Label7(new QLabel(QStringLiteral("符号"), GroupBox3)),
      Queto_ComboBox(typedBox(GroupBox3)), Label1(new QLabel(QStringLiteral("计算条件"), this)),
      Memo1(new QPlainTextEdit(this)), Append_Button(new QPushButton(QStringLiteral("增加"), this)),
      Modify_Button(new QPushButton(QStringLiteral("清除"), this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), Cancel_Button(new QPushButton(QStringLiteral("取消"), this)),
      manager(*owner), window(owner->Window())
{
    setObjectName(QStringLiteral("Form_TablesExpression_Condition"));
    setWindowTitle(QStringLiteral("数据计算条件"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(540, 480);
    FormLook::centreOnDesktop(*this);
    layOut();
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

void TForm_TablesExpression_Condition::layOut()
{
    QueryForms::placeWidgets({
        {Label_Caption, "Label_Caption", {12, 6, 516, 22}},
        {GroupBox1, "GroupBox1", {12, 30, 516, 196}},
        {addField_RadioButton, "addField_RadioButton", {12, 22, 150, 22}},
        {AddQueto_RadioButton, "AddQueto_RadioButton", {180, 22, 120, 22}},
        {GroupBox2, "GroupBox2", {12, 48, 380, 138}},
        {Label2, "Label2", {10, 22, 64, 20}},
        {Field_ComboBox, "Field_ComboBox", {76, 20, 200, 24}},
        {Label3, "Label3", {10, 52, 64, 20}},
        {Condition_ComboBox, "Condition_ComboBox", {76, 50, 200, 24}},
        {Label4, "Label4", {10, 82, 64, 20}},
        {Content_MaskEdit, "Content_MaskEdit", {76, 80, 200, 24}},
        {Content_ComboBox, "Content_ComboBox", {76, 80, 200, 24}},
        {Format_Button, "Format_Button", {286, 80, 60, 24}},
        {Label5, "Label5", {10, 110, 64, 20}},
        {Connect_ComboBox, "Connect_ComboBox", {76, 108, 200, 24}},
        {GroupBox3, "GroupBox3", {402, 48, 100, 138}},
        {Label7, "Label7", {10, 22, 80, 20}},
        {Queto_ComboBox, "Queto_ComboBox", {10, 50, 80, 24}},
        {Label1, "Label1", {12, 232, 200, 20}},
        {Memo1, "Memo1", {12, 254, 420, 176}},
        {Append_Button, "Append_Button", {444, 254, 84, 28}},
        {Modify_Button, "Modify_Button", {444, 292, 84, 28}},
        {Ok_Button, "Ok_Button", {176, 442, 84, 28}},
        {Cancel_Button, "Cancel_Button", {284, 442, 84, 28}},
    });
}

void TForm_TablesExpression_Condition::FormActivate()
{
    using namespace Unit_Initialize;
    Memo1->clear();
    setWindowTitle(QStringLiteral("数据计算条件-[当前表名：") + CurTableName + u']');
    // The manager's item k is entry k: two formulas of one target each keep their own condition.
    FormulaIndex = manager.Column_ListBox->currentRow();
    if (FormulaIndex < 0 || size_t(FormulaIndex) >= ExpressionList.size())
        throw db::Abort();
    const Unit_DM::TablesExpressionList &entry = ExpressionList[size_t(FormulaIndex)];
    if (!entry.Condition.isEmpty())
        Memo1->appendPlainText(entry.Condition);
    Label_Caption->setText(QStringLiteral("设置") + entry.TargetField + QStringLiteral("公式的计算条件"));

    Field_ComboBox->clear();
    QStringList fields;
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        fields << CurTableName + u'.' + columns[i].FieldName();
    for (const QString &field : fieldEntriesOf(entry.TableName))
        if (!fields.contains(field))
            fields << field;
    Field_ComboBox->addItems(fields);
    Field_ComboBox->setCurrentIndex(-1);
    Connect_ComboBox->clear();
    Connect_ComboBox->addItems(condition::connectors());
    Connect_ComboBox->setCurrentIndex(0);
    Queto_ComboBox->clear();
    Queto_ComboBox->addItems(condition::symbols());
    addField_RadioButton->setChecked(true);
    addField_RadioButtonClick();
}

void TForm_TablesExpression_Condition::addField_RadioButtonClick()
{
    if (!addField_RadioButton->isChecked())
        return;
    AddQueto_RadioButtonClick();
}

void TForm_TablesExpression_Condition::AddQueto_RadioButtonClick()
{
    const bool fieldMode = addField_RadioButton->isChecked();
    Append_Button->setEnabled(true);
    Modify_Button->setEnabled(true);
    Field_ComboBox->setEnabled(fieldMode);
    Condition_ComboBox->setEnabled(fieldMode);
    Connect_ComboBox->setEnabled(fieldMode);
    Queto_ComboBox->setEnabled(!fieldMode);
    Memo1->setFocus();
}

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
    if (Field_ComboBox->findText(Field_ComboBox->currentText()) < 0)
        return;
    const db::FieldCategory kind = chosenKind();
    QueryForms::setUpValueBoxes(kind, condition::calculationComparisonsFor(kind), *Content_MaskEdit, *Content_ComboBox,
                                *Condition_ComboBox);
}

void TForm_TablesExpression_Condition::Format_ButtonClick() { QueryForms::chooseDateFormat(this, *Content_MaskEdit); }

void TForm_TablesExpression_Condition::Append_ButtonClick()
{
    const db::FieldCategory kind = chosenKind();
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
                                     QueryForms::typedValue(kind, *Content_MaskEdit, *Content_ComboBox), {}},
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
    if (Memo1->toPlainText().isEmpty())
        caret.insertText(piece);
    else if (condition::connectors().contains(connector))
        caret.insertText(u' ' + connector + u' ' + piece);
    Memo1->setTextCursor(caret);
}

void TForm_TablesExpression_Condition::Modify_ButtonClick() { Memo1->clear(); }

void TForm_TablesExpression_Condition::Ok_ButtonClick()
{
    const QString text = Memo1->toPlainText().replace(u'\n', u' ').trimmed();
    if (!formulas::conditionRuns(text, *window.Main_DBGrid->DataSet())) {
        ui::showMessage(formulas::conditionError, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
        return;
    }
    Unit_DM::TablesExpressionList &entry = Unit_Initialize::ExpressionList[size_t(FormulaIndex)];
    entry.Condition = text;
    entry.EvalCondition = condition::evaluableCondition(text);
    accept();
}
