// The replace dialog's form and its buttons; see Unit_Replace.h.
#include "shell/query/Unit_Replace.h"

#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/query/FindSearch.h"
#include "shell/query/ReplaceValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The dialog writes a replacement text into one field of the target data set, for a single row or
// for the whole set. NoInputValue_CheckBox selects how a single replacement works: when it is
// checked, the target's current row is edited; otherwise a filtered copy, Adoselect, supplies the
// matching row, which is located in the target by its key. Typing or changing an option resets the
// copy's filter, and the find button steps through its rows. ReplaceValue::convert() turns the
// text into a field value for the current-row and whole-set paths, while the path through a found
// row passes the text to the field itself.
TForm_Replace *Form_Replace = nullptr;

namespace {

const QString notice = QStringLiteral("提示信息");

void inform(const QString &text) { ui::showMessage(text, notice, ui::Icon::Information, ui::Button::Ok); }

// Gives back the same pointer, so naming fits inside the initializer list.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Holds the target's controls back for one run of writes.
class ControlsHeld {
public:
    explicit ControlsHeld(db::DataSet &dataSet) : held(dataSet) { held.disableControls(); }
    // Runs on each way out of the scope, early return and exception included, so the grid is not
    // left with its controls disabled.
    ~ControlsHeld() { held.enableControls(); }
    // A copy would enable the controls a second time when it is destroyed, so copying is ruled
    // out.
    ControlsHeld(const ControlsHeld &) = delete;
    ControlsHeld &operator=(const ControlsHeld &) = delete;

private:
    db::DataSet &held;
};

} // namespace

// The filter mayReplace is called only while the field list is filled and is not kept, so the
// choice of fields is fixed for the dialog's life. The target is kept as a pointer and must
// outlive the dialog.
TForm_Replace::TForm_Replace(QWidget *parent, db::DataSet &targetDataSet, const db::DataSet &sourceQuery,
                             const QString &keyFieldName, const FieldFilter &mayReplace)
    : QDialog(parent), FieldName_ComboBox(named(new QComboBox(this), "FieldName_ComboBox")),
      Find_Edit(named(new QLineEdit(this), "Find_Edit")), Replace_Edit(named(new QLineEdit(this), "Replace_Edit")),
      AllChar_CheckBox(named(new QCheckBox(QStringLiteral("全字匹配"), this), "AllChar_CheckBox")),
      UpperLower_CheckBox(named(new QCheckBox(QStringLiteral("区分大小写"), this), "UpperLower_CheckBox")),
      NoInputValue_CheckBox(
          named(new QCheckBox(QStringLiteral("查找时，不需要输入查找值。"), this), "NoInputValue_CheckBox")),
      Find_Button(named(new QPushButton(QStringLiteral("查找"), this), "Find_Button")),
      Replace_Button(named(new QPushButton(QStringLiteral("替换"), this), "Replace_Button")),
      AllReplace_Button(named(new QPushButton(QStringLiteral("完全替换"), this), "AllReplace_Button")),
      Cancel_Button(named(new QPushButton(QStringLiteral("取消"), this), "Cancel_Button")),
      TargetDataSet(&targetDataSet), KeyFieldName(keyFieldName)
{
    setObjectName(QStringLiteral("Form_Replace"));
    setWindowTitle(QStringLiteral("替换"));
    // Closing deletes the dialog, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    // The dialog opens in current-row mode. No signal is connected yet, so the two lines below set
    // by hand the state that NoInputValue_CheckBoxClick() would give.
    NoInputValue_CheckBox->setChecked(true);
    Find_Edit->setEnabled(false);
    Find_Button->setEnabled(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("查找字段名"), this), 0, 0);
    fields->addWidget(FieldName_ComboBox, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("查找："), this), 1, 0);
    fields->addWidget(Find_Edit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("替换为："), this), 2, 0);
    fields->addWidget(Replace_Edit, 2, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(AllChar_CheckBox);
    options->addWidget(UpperLower_CheckBox);
    options->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {Find_Button, Replace_Button, AllReplace_Button, Cancel_Button})
        buttons->addWidget(button);
    auto *form = new QVBoxLayout(this);
    form->addLayout(fields);
    form->addLayout(options);
    form->addWidget(NoInputValue_CheckBox);
    form->addLayout(buttons);
    resize(420, 190);
    FormLook::centreOnDesktop(*this);

    // Fields the caller's filter rejects never enter the list, so the write paths below need no
    // check of their own for them.
    for (const QString &name : FindSearch::FieldNames(targetDataSet))
        if (mayReplace(targetDataSet.fieldByName(name)))
            FieldName_ComboBox->addItem(name);
    // Undoes the automatic selection of the first item, so that no field is replaced that the user
    // did not pick.
    FieldName_ComboBox->setCurrentIndex(-1);
    Replace_Edit->clear();
    // The copy is made before the signals are connected, as the handlers dereference it.
    Adoselect = sourceQuery.clone();

    connect(Find_Edit, &QLineEdit::textChanged, this, ui::guarded([this] { Find_EditChange(); }));
    connect(AllChar_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { AllChar_CheckBoxClick(); }));
    connect(UpperLower_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { UpperLower_CheckBoxClick(); }));
    connect(NoInputValue_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { NoInputValue_CheckBoxClick(); }));
    connect(Find_Button, &QPushButton::clicked, this, ui::guarded([this] { Find_ButtonClick(); }));
    connect(Replace_Button, &QPushButton::clicked, this, ui::guarded([this] { Replace_ButtonClick(); }));
    connect(AllReplace_Button, &QPushButton::clicked, this, ui::guarded([this] { AllReplace_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_Replace::~TForm_Replace() = default;

// Tests the texts and not whether the edit box is enabled, so a find text left in the disabled box
// still sets the filter.
void TForm_Replace::filterWhenBothGiven()
{
    if (!FieldName_ComboBox->currentText().isEmpty() && !Find_Edit->text().isEmpty())
        SetFindFilter();
}

void TForm_Replace::Find_EditChange() { filterWhenBothGiven(); }
void TForm_Replace::AllChar_CheckBoxClick() { filterWhenBothGiven(); }
void TForm_Replace::UpperLower_CheckBoxClick() { filterWhenBothGiven(); }

// Switching the mode does not clear the find text; it is there again when the box is unchecked,
// and the filter is set from it at once.
void TForm_Replace::NoInputValue_CheckBoxClick()
{
    const bool findValueNeeded = !NoInputValue_CheckBox->isChecked();
    Find_Edit->setEnabled(findValueNeeded);
    Find_Button->setEnabled(findValueNeeded);
    filterWhenBothGiven();
}

void TForm_Replace::SetFindFilter()
{
    FindSearch::SetFilter(*Adoselect, *TargetDataSet, FieldName_ComboBox->currentText(), Find_Edit->text(),
                          AllChar_CheckBox->isChecked(), UpperLower_CheckBox->isChecked());
}

// True when no find text is needed or one is present. On false the user has been told and the
// focus is in the find box, so callers simply return.
bool TForm_Replace::CheckFindValue()
{
    if (NoInputValue_CheckBox->isChecked() || !Find_Edit->text().isEmpty())
        return true;
    inform(QStringLiteral("查找值没有输入，请检查！"));
    Find_Edit->setFocus();
    return false;
}

// Looks the field up by name on each call, so it follows the current choice. The reference names a
// column, not a row: a write through it goes to the row the target's cursor is on at that time.
db::Field &TForm_Replace::chosenField() const { return TargetDataSet->fieldByName(FieldName_ComboBox->currentText()); }

void TForm_Replace::Find_ButtonClick()
{
    // While the copy is not at its end, a click moves on one row and shows it in the target. The
    // code below is reached only at the end of the copy.
    if (!Adoselect->eof()) {
        Adoselect->next();
        FindSearch::Locate(*TargetDataSet, *Adoselect, KeyFieldName);
        return;
    }
    // Separates a filter without matches from a search that has run through its matches; only the
    // second is offered a new start.
    if (Adoselect->isEmpty()) {
        inform(QStringLiteral("该字段值没有相应的记录可查询，请检查！"));
        return;
    }
    if (ui::showMessage(QStringLiteral("已到记录尾，要重新查找记录吗？"), notice, ui::Icon::Question,
                        ui::Button::Yes | ui::Button::No) == ui::Button::Yes) {
        Adoselect->first();
        FindSearch::Locate(*TargetDataSet, *Adoselect, KeyFieldName);
    }
}

void TForm_Replace::Replace_ButtonClick()
{
    db::Field &field = chosenField();
    const QString replacement = Replace_Edit->text();
    // An empty replacement does nothing here. AllReplace_ButtonClick() has no such test and passes
    // it to convert(), which clears a field that is not a text.
    if (replacement.isEmpty())
        return;
    if (NoInputValue_CheckBox->isChecked()) {
        const ReplaceValue::Conversion converted = ReplaceValue::convert(field, replacement);
        // Leaves before edit(), so the row does not enter edit state for a kind that takes no
        // replacement.
        if (converted.outcome == ReplaceValue::Outcome::NotWritten)
            return;
        // The message only announces the null; the flow goes on and writes it.
        // AllReplace_ButtonClick() refuses the same text instead.
        if (converted.outcome == ReplaceValue::Outcome::TooLarge)
            inform(QStringLiteral("“%1”字段放不下替换结果%2，将用空值代替！").arg(field.name(), replacement));
        // The row stays in edit state, to be posted like any edit of the grid.
        TargetDataSet->edit();
        field.setValue(converted.value);
        return;
    }
    // Without a find text the copy's current row is any row of the table.
    if (!CheckFindValue() || !FindSearch::Locate(*TargetDataSet, *Adoselect, KeyFieldName))
        return;
    // The cursor now stands on the located row. Unlike the current-row path, this one posts at
    // once.
    field.setAsString(replacement);
    TargetDataSet->post();
    // A replaced row that no longer matches leaves the search; a filter the
    // changed rows cannot be read by leaves the copy as it is.
    try {
        // Switching the filter off and on makes the copy apply it again to its rows.
        Adoselect->setFiltered(false);
        Adoselect->setFiltered(true);
    } catch (const db::Error &) {
    }
}

// The text is converted once, before the question is asked, so an unsuitable text is refused
// before a row changes and each row receives the same value.
void TForm_Replace::AllReplace_ButtonClick()
{
    if (!CheckFindValue())
        return;
    db::Field &field = chosenField();
    const QString replacement = Replace_Edit->text();
    const ReplaceValue::Conversion converted = ReplaceValue::convert(field, replacement);
    if (converted.outcome == ReplaceValue::Outcome::TooLarge) {
        inform(QStringLiteral("“%1”字段放不下替换结果%2，请检查！").arg(field.name(), replacement));
        return;
    }
    // Covers both NotAValue and NotWritten. A whole number beyond the range of an integer field,
    // such as 3000000000 for a 32-bit one, also ends here, since TooLarge comes only from the
    // check on fields with a precision.
    if (converted.outcome != ReplaceValue::Outcome::Accepted) {
        inform(QStringLiteral("替换内容不是该字段能接受的值，请检查！"));
        return;
    }
    {
        // Released before the closing message, so that the grid behind it
        // already shows what was written.
        const ControlsHeld held(*TargetDataSet);
        // Asked while the controls are already held; answering No returns, and the holder's
        // destructor releases them.
        if (ui::showMessage(QStringLiteral("是否更新字段“%1”所有的数据？").arg(field.name()), QStringLiteral("存盘提示"),
                            ui::Icon::Question, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
            return;
        // Each row has its own edit and post. If one raises an error, the loop ends there with the
        // rows before it already posted, and the closing message is not shown.
        for (TargetDataSet->first(); !TargetDataSet->eof(); TargetDataSet->next()) {
            TargetDataSet->edit();
            field.setValue(converted.value);
            TargetDataSet->post();
        }
    }
    inform(QStringLiteral("字段值替换全部完毕！"));
}
