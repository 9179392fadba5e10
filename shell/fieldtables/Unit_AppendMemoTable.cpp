// The sub-field dialog; see Unit_AppendMemoTable.h.
#include "shell/fieldtables/Unit_AppendMemoTable.h"

#include "shell/FormLook.h"
#include "shell/fieldtables/SubFieldCheck.h"
#include "shell/fieldtables/Unit_MemoTableSetup.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/FieldTableKinds.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace Unit_AppendMemoTable {
// Takes one sub-field's name, kind, width and decimals from the user and puts them into the
// designer's pending records and its list. FormActivate fills the boxes for the mode, and
// Ok_ButtonClick runs CheckFieldName before it adds or changes anything.
// Unit_Initialize::OperationMode is read again at each of these steps, so it must stay the same
// while the dialog is open. In mode 4 the index found on activation and the designer's selected
// row together name what is changed, so they have to belong to the same sub-field.
int EditedFieldIndex = -1;
}

namespace {

using enum TForm_MemoTableSetup::ListColumn;

// The parent owns the label, so callers may drop the returned pointer.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int width)
{
    auto *made = new QLabel(text, parent);
    made->setGeometry(x, y, width, 22);
    return made;
}

} // namespace

// Builds only what is the same in both modes; caption, kinds and values wait for FormActivate. The
// designer is kept by reference and must outlive the dialog.
TForm_AppendMemoTable::TForm_AppendMemoTable(TForm_MemoTableSetup &designer)
    : OpeningDialog(&designer), Field_Edit(new QLineEdit(this)), FieldType_ComboBox(new QComboBox(this)),
      Length_SpinEdit(new QSpinBox(this)), Digital_SpinEdit(new QSpinBox(this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), designer(designer)
{
    setObjectName(QStringLiteral("Form_AppendMemoTable"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(400, 232);
    FormLook::centreOnDesktop(*this);

    label(this, QStringLiteral("字段名称"), 16, 16, 64);
    Field_Edit->setObjectName(QStringLiteral("Field_Edit"));
    Field_Edit->setGeometry(84, 16, 120, 22);
    Field_Edit->setMaxLength(50);
    label(this, QStringLiteral("字段类型"), 216, 16, 64);
    FieldType_ComboBox->setObjectName(QStringLiteral("FieldType_ComboBox"));
    FieldType_ComboBox->setGeometry(284, 16, 100, 22);
    FieldType_ComboBox->installEventFilter(this);
    label(this, QStringLiteral("字段长度"), 16, 52, 64);
    Length_SpinEdit->setObjectName(QStringLiteral("Length_SpinEdit"));
    Length_SpinEdit->setGeometry(84, 52, 120, 22);
    // A spin box clamps values set by code as well as typed ones, so a default width has to lie
    // within 0 to 255 to show unchanged.
    Length_SpinEdit->setRange(0, 255);
    label(this, QStringLiteral("小数位"), 216, 52, 64);
    Digital_SpinEdit->setObjectName(QStringLiteral("Digital_SpinEdit"));
    Digital_SpinEdit->setGeometry(284, 52, 100, 22);
    Digital_SpinEdit->setRange(0, 12);
    label(this, QStringLiteral("  1、字段名称的长度最长为10个字符或五个汉字。"), 16, 96, 368);
    label(this, QStringLiteral("  2、字段名称的第一个字符不能是数字，只能是字符或汉字。"), 16, 122, 368);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(212, 188, 80, 28);
    Ok_Button->setDefault(true);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(304, 188, 80, 28);
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // Only the user's choice presets the boxes, not the row's kind that
    // the dialog shows when it opens.
    connect(FieldType_ComboBox, &QComboBox::activated, this, [this] { FieldType_ComboBoxChange(); });
}

// Starts from an empty kind list each time, so a repeated activation neither doubles the kinds nor
// keeps a picture kind added for an earlier row.
void TForm_AppendMemoTable::FormActivate()
{
    using namespace Unit_Initialize;
    const bool changing = OperationMode == 4;
    setWindowTitle(changing ? QStringLiteral("修改字段") : QStringLiteral("增加字段"));
    FieldType_ComboBox->clear();
    for (int kind : fieldtables::OfferedKinds())
        FieldType_ComboBox->addItem(IM->FieldTypeName(kind), kind);
    const QTreeWidgetItem *row = designer.SelectedRow();
    if (!changing || !row) {
        // Adding the first item to an empty combo box selects it, so the choice is taken back here
        // and the user has to pick a kind.
        FieldType_ComboBox->setCurrentIndex(-1);
        enableBoxesFor(-1);
        Field_Edit->setFocus();
        return;
    }
    // Looked up by the row's present name, before the user can type a new one.
    Unit_AppendMemoTable::EditedFieldIndex = TForm_MemoTableSetup::RecordIndexOf(row->text(NameColumn));
    // The picture kind is added only for a row that already has it; otherwise findText below could
    // return -1 and the box would show no kind.
    if (row->text(KindColumn) == IM->FieldTypeName(fieldtables::pictureKind))
        FieldType_ComboBox->addItem(row->text(KindColumn), fieldtables::pictureKind);
    Field_Edit->setText(row->text(NameColumn));
    FieldType_ComboBox->setCurrentIndex(FieldType_ComboBox->findText(row->text(KindColumn)));
    Length_SpinEdit->setValue(row->text(WidthColumn).toInt());
    Digital_SpinEdit->setValue(row->text(DecimalsColumn).toInt());
    // Has to follow setCurrentIndex, since chosenKind reads the current item.
    enableBoxesFor(chosenKind());
    Field_Edit->setFocus();
}

// Gives -1 when nothing is chosen; the empty item data would otherwise read as 0 and pass for a
// kind number.
int TForm_AppendMemoTable::chosenKind() const
{
    return FieldType_ComboBox->currentIndex() < 0 ? -1 : FieldType_ComboBox->currentData().toInt();
}

// Without a kind the width may still be typed; decimals belong to 实数型.
void TForm_AppendMemoTable::enableBoxesFor(int kind)
{
    Length_SpinEdit->setEnabled(kind < 0 || fieldtables::HasEditableWidth(kind));
    Digital_SpinEdit->setEnabled(fieldtables::HasEditableDecimals(kind));
}

// Replaces whatever stood in both boxes: with 2 decimals typed, picking another kind sets them
// back to 0.
void TForm_AppendMemoTable::FieldType_ComboBoxChange()
{
    const int kind = chosenKind();
    if (kind < 0)
        return;
    Length_SpinEdit->setValue(fieldtables::DefaultWidth(kind));
    Digital_SpinEdit->setValue(0);
    enableBoxesFor(kind);
}

// Swallows key presses whose text is printable, such as a letter, digit or space. Arrow keys carry
// no text and Enter carries a control character, so they still reach the list.
bool TForm_AppendMemoTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FieldType_ComboBox && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    return OpeningDialog::eventFilter(watched, event);
}

// Hands the four boxes to CheckSubField along with the mode, the selected row's name and the
// designer's captions. A missing kind goes in as -1.
bool TForm_AppendMemoTable::CheckFieldName()
{
    using Box = fieldtables::SubFieldRefusal::Box;
    const QTreeWidgetItem *row = designer.SelectedRow();
    const fieldtables::SubFieldPlace place{Unit_Initialize::OperationMode == 4,
                                           row ? row->text(NameColumn) : QString(), designer.Captions()};
    const std::optional<fieldtables::SubFieldRefusal> refusal = fieldtables::CheckSubField(
        {Field_Edit->text(), chosenKind(), Length_SpinEdit->value(), Digital_SpinEdit->value()}, place);
    if (!refusal)
        return true;
    // The focus is moved after the message has closed, so the user returns straight to the box in
    // question.
    ui::showMessage(refusal->message, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
    switch (refusal->box) {
    case Box::Name: Field_Edit->setFocus(); break;
    case Box::Kind: FieldType_ComboBox->setFocus(); break;
    case Box::Width: Length_SpinEdit->setFocus(); break;
    case Box::Decimals: Digital_SpinEdit->setFocus(); break;
    }
    return false;
}

void TForm_AppendMemoTable::Ok_ButtonClick()
{
    if (!CheckFieldName())
        return;
    if (Unit_Initialize::OperationMode == 4)
        changeSubField();
    else
        addSubField();
    accept();
}

// Needs a passed CheckFieldName, because the cast to quint8 would turn a missing kind of -1 into
// 255. Old and new kind, width and digits start out equal.
void TForm_AppendMemoTable::addSubField()
{
    Unit_DM::Field_NameList record;
    record.NewName = Field_Edit->text().trimmed();
    record.OldType = record.NewType = quint8(chosenKind());
    record.OldWidth = record.NewWidth = Length_SpinEdit->value();
    record.OldDigits = record.NewDigits = Digital_SpinEdit->value();
    Unit_Initialize::FieldTableFields.Fields.push_back(record);
    designer.AddRow(record.NewName, record.NewType, record.NewWidth, record.NewDigits);
}

// Compares each box with the row's text and writes only what differs, to the record and the row
// together, so that the two stay in step.
void TForm_AppendMemoTable::changeSubField()
{
    QTreeWidgetItem *row = designer.SelectedRow();
    std::vector<Unit_DM::Field_NameList> &records = Unit_Initialize::FieldTableFields.Fields;
    const int index = Unit_AppendMemoTable::EditedFieldIndex;
    // Without a row or a valid index nothing is written, yet Ok_ButtonClick still closes the
    // dialog as accepted.
    if (!row || index < 0 || std::size_t(index) >= records.size())
        return;
    Unit_DM::Field_NameList &record = records[std::size_t(index)];
    const QString kindName = FieldType_ComboBox->currentText();
    if (kindName != row->text(KindColumn)) {
        record.NewType = quint8(chosenKind());
        row->setText(KindColumn, kindName);
    }
    const int width = Length_SpinEdit->value();
    // A width of 0 is not taken over: with 20 in the row, entering 30 changes row and record,
    // entering 0 leaves both at 20.
    if (width != row->text(WidthColumn).toInt() && width > 0) {
        record.NewWidth = width;
        row->setText(WidthColumn, QString::number(width));
    }
    const int decimals = Digital_SpinEdit->value();
    if (decimals != row->text(DecimalsColumn).toInt()) {
        record.NewDigits = decimals;
        row->setText(DecimalsColumn, QString::number(decimals));
    }
    // Both sides are trimmed, so added outer blanks alone do not count as a new name.
    const QString name = Field_Edit->text().trimmed();
    if (name != row->text(NameColumn).trimmed()) {
        record.NewName = name;
        row->setText(NameColumn, name);
    }
}
