// The shared form of the condition-building dialogs; see ConditionBuilderForm.h.
#include "shell/query/ConditionBuilderForm.h"

#include "formula/ConditionBuilder.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/cells/Unit_MaskFormat.h"
#include "shell/query/WidgetPlaces.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The date formats of the chooser and the masks they give, in order.
const QStringList dateFormats = {QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYY-MM"), QStringLiteral("YYYY")};
// Paired with dateFormats by position, so both lists must stay equally long and in the same order:
// "YYYY-MM" at index 1 gives the mask at index 1.
const QStringList dateFormatMasks = {QStringLiteral("!0000-00-00;1; "), QStringLiteral("!0000-00;1; "),
                                     QStringLiteral("!0000;1; ")};

// An editable box also takes text that is not among its items, so readers of such a box cannot
// assume that its text is one of the items offered.
QComboBox *editableBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    return box;
}

} // namespace

// Members are initialised in the header's declaration order, so each group box must stay declared
// before the controls that take it as parent. The two radio buttons share GroupBox1 as parent,
// which makes Qt keep them mutually exclusive. The boxes start empty: a derived dialog fills them
// through startBuilding.
ConditionBuilderForm::ConditionBuilderForm(QWidget *owner, const QString &memoTitle, int top)
    : OpeningDialog(owner), Label1(new QLabel(memoTitle, this)),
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
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    // The height grows with the member's own strip: a top of 100 gives 570 pixels, and the bottom
    // buttons, placed at top + 430 and 28 high, end at 558.
    setFixedSize(520, 470 + top);
    FormLook::centreOnDesktop(*this);
    layOut(top);
    addField_RadioButton->setChecked(true);
    // Both stay disabled until a mode handler runs; startBuilding sees to that by calling
    // addField_RadioButtonClick.
    Append_Button->setEnabled(false);
    Modify_Button->setEnabled(false);
    // The value box lies on the same rectangle as Content_MaskEdit, so only one of the two may be
    // visible; setUpValueBoxes swaps them by field kind.
    Content_ComboBox->hide();
    Ok_Button->setDefault(true);

    // The handlers a member overrides are called only once it is made.
    connect(addField_RadioButton, &QRadioButton::clicked, this, ui::guarded([this] { addField_RadioButtonClick(); }));
    connect(AddQueto_RadioButton, &QRadioButton::clicked, this, ui::guarded([this] { AddQueto_RadioButtonClick(); }));
    // Also fires when code changes the text, so filling or clearing the field box runs the
    // member's override.
    connect(Field_ComboBox, &QComboBox::currentTextChanged, this, ui::guarded([this] { Field_ComboBoxChange(); }));
    connect(Format_Button, &QPushButton::clicked, this, ui::guarded([this] { Format_ButtonClick(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Modify_Button, &QPushButton::clicked, this, ui::guarded([this] { Modify_ButtonClick(); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// Coordinates are relative to each widget's parent. Only direct children of the dialog add top;
// controls inside a group box move with it, so adding top there would shift them twice.
void ConditionBuilderForm::layOut(int top)
{
    QueryForms::placeWidgets({
        {GroupBox1, "GroupBox1", {12, top + 8, 496, 200}},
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
        {Label1, "Label1", {12, top + 214, 200, 20}},
        {Memo1, "Memo1", {12, top + 236, 400, 180}},
        {Append_Button, "Append_Button", {424, top + 236, 84, 28}},
        {Modify_Button, "Modify_Button", {424, top + 274, 84, 28}},
        {Ok_Button, "Ok_Button", {160, top + 430, 84, 28}},
        {Cancel_Button, "Cancel_Button", {276, top + 430, 84, 28}},
    });
}

// Can be called again to reset the boxes, since each is cleared before it is filled. Memo1 and the
// value boxes keep what they hold.
void ConditionBuilderForm::startBuilding(const QStringList &fields)
{
    Field_ComboBox->clear();
    Field_ComboBox->addItems(fields);
    // Qt selects the first item added to an empty box, so the choice is taken back here.
    // Field_ComboBoxChange may therefore run for the first field and then for an empty text, and
    // overrides must cope with both.
    Field_ComboBox->setCurrentIndex(-1);
    Connect_ComboBox->clear();
    Connect_ComboBox->addItems(condition::connectors());
    Connect_ComboBox->setCurrentIndex(0);
    Queto_ComboBox->clear();
    Queto_ComboBox->addItems(condition::symbols());
    addField_RadioButton->setChecked(true);
    // Called directly because checking the button in code emits no clicked signal; without it the
    // buttons disabled by the constructor would stay so.
    addField_RadioButtonClick();
}

// Turns on the field controls and turns off the symbol box. The value boxes and the format button
// are left as they are, and the focus does not move.
void ConditionBuilderForm::addField_RadioButtonClick()
{
    if (!addField_RadioButton->isChecked())
        return;
    Queto_ComboBox->setEnabled(false);
    for (QWidget *widget : {static_cast<QWidget *>(Append_Button), static_cast<QWidget *>(Modify_Button),
                            static_cast<QWidget *>(Field_ComboBox), static_cast<QWidget *>(Condition_ComboBox),
                            static_cast<QWidget *>(Connect_ComboBox)})
        widget->setEnabled(true);
}

// Takes the mode from addField_RadioButton, not from the button clicked. With the symbol button
// checked, the field and comparison boxes go off and the symbol box comes on; called in field
// mode, it does the reverse.
void ConditionBuilderForm::AddQueto_RadioButtonClick()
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

// Every call discards the previous comparison choice, and for a logical field the previous value
// choice too, so nothing selected for one field carries over to a field of another kind.
void ConditionBuilderForm::setUpValueBoxes(db::FieldCategory kind, const QStringList &comparisons)
{
    const bool logical = kind == db::FieldCategory::Logical;
    Content_ComboBox->setVisible(logical);
    Content_MaskEdit->setVisible(!logical);
    if (logical) {
        Content_ComboBox->clear();
        Content_ComboBox->addItems(condition::logicalValues());
        Content_ComboBox->setCurrentIndex(-1);
    } else {
        // Removes the mask an earlier date field or the format chooser left, which would otherwise
        // still restrict a text or number.
        Content_MaskEdit->setEditMask(QString());
        if (kind == db::FieldCategory::Date) {
            // The mask goes in before the text, so today's date is set under the mask it has to
            // fit: four, two and two digits parted by dashes.
            Content_MaskEdit->setEditMask(dateMask);
            Content_MaskEdit->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    Condition_ComboBox->clear();
    Condition_ComboBox->addItems(comparisons);
    Condition_ComboBox->setCurrentIndex(-1);
}

// Changes only the mask of Content_MaskEdit; cancelling the chooser leaves the edit untouched.
void ConditionBuilderForm::Format_ButtonClick()
{
    TForm_MaskFormat chooser(this);
    chooser.DateTime_ListBox->addItems(dateFormats);
    // The index is -1 when the present mask is none of the three, for example the empty mask of a
    // text field; no row is then preselected here.
    const int current = static_cast<int>(dateFormatMasks.indexOf(Content_MaskEdit->editMask()));
    if (current >= 0)
        chooser.DateTime_ListBox->setCurrentRow(current);
    if (ui::execModal(chooser) != QDialog::Accepted)
        return;
    // Translates the chosen format back by position: "YYYY" is index 2 and gives the third mask. A
    // format outside the list yields -1 and keeps the present mask.
    const int chosen = static_cast<int>(dateFormats.indexOf(chooser.SelectedFormat()));
    if (chosen >= 0)
        Content_MaskEdit->setEditMask(dateFormatMasks.at(chosen));
}

// The kind must be the one last given to setUpValueBoxes; with another, the text would come from
// the hidden control.
QString ConditionBuilderForm::typedValue(db::FieldCategory kind) const
{
    return kind == db::FieldCategory::Logical ? Content_ComboBox->currentText() : Content_MaskEdit->maskedText();
}
