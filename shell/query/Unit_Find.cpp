// The find dialog's form and its buttons; see Unit_Find.h.
#include "shell/query/Unit_Find.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/query/FindSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The dialog searches with two data sets: Adoselect, a filtered copy of the source query, holds
// the matches and the search position, and the target is the data set whose cursor the user sees
// move. Changing the field, the text or an option resets the filter on the copy once both field
// and text are given. The find buttons move the copy's cursor and then locate the same row in the
// target by its key field. The copy must therefore exist before a handler runs, which is why the
// constructor connects the signals last.
TForm_Find *Form_Find = nullptr;

namespace {

void inform(const QString &text)
{
    ui::showMessage(text, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
}

// Returns the widget it was given, so a control can be created and named within the constructor's
// initializer list.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Both data sets are taken by reference, but only the target is kept, as a pointer, so it must
// outlive the dialog; the source query is used just for the clone. The controls are children of
// the dialog and are freed with it.
TForm_Find::TForm_Find(QWidget *parent, db::DataSet &targetDataSet, const db::DataSet &sourceQuery,
                       const QString &keyFieldName)
    : QDialog(parent), FieldName_ComboBox(named(new QComboBox(this), "FieldName_ComboBox")),
      Find_Edit(named(new QLineEdit(this), "Find_Edit")),
      AllChar_CheckBox(named(new QCheckBox(QStringLiteral("全字匹配"), this), "AllChar_CheckBox")),
      UpperLower_CheckBox(named(new QCheckBox(QStringLiteral("区分大小写"), this), "UpperLower_CheckBox")),
      FindFirst_Button(named(new QPushButton(QStringLiteral("查找第一个"), this), "FindFirst_Button")),
      FindNext_Button(named(new QPushButton(QStringLiteral("查找下一个"), this), "FindNext_Button")),
      Cancel_Button(named(new QPushButton(QStringLiteral("取消"), this), "Cancel_Button")),
      TargetDataSet(&targetDataSet), KeyFieldName(keyFieldName)
{
    setObjectName(QStringLiteral("Form_Find"));
    setWindowTitle(QStringLiteral("查找"));
    // The dialog deletes itself on closing, so it has to be created with new; an instance on the
    // stack would be destroyed twice.
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    AllChar_CheckBox->setChecked(true);
    FindFirst_Button->setEnabled(false);
    FindNext_Button->setEnabled(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("查找字段名"), this), 0, 0);
    fields->addWidget(FieldName_ComboBox, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("查找："), this), 1, 0);
    fields->addWidget(Find_Edit, 1, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(AllChar_CheckBox);
    options->addWidget(UpperLower_CheckBox);
    options->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FindFirst_Button);
    buttons->addWidget(FindNext_Button);
    buttons->addWidget(Cancel_Button);
    auto *form = new QVBoxLayout(this);
    form->addLayout(fields);
    form->addLayout(options);
    form->addLayout(buttons);
    resize(380, 150);
    FormLook::centreOnDesktop(*this);

    FieldName_ComboBox->addItems(FindSearch::FieldNames(targetDataSet));
    // Adding items to an empty box selects the first one. Index -1 undoes that, so the current
    // text is empty and the search stays off until the user picks a field.
    FieldName_ComboBox->setCurrentIndex(-1);
    // The clone has a cursor and filter of its own, which the search can change without touching
    // the source query.
    Adoselect = sourceQuery.clone();

    connect(FieldName_ComboBox, &QComboBox::currentIndexChanged, this, ui::guarded([this] { FieldName_ComboBoxChange(); }));
    connect(Find_Edit, &QLineEdit::textChanged, this, ui::guarded([this] { Find_EditChange(); }));
    // The clicked signal comes from the user's action and not from setChecked(), so setting a box
    // in code does not renew the filter.
    connect(AllChar_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { AllChar_CheckBoxClick(); }));
    connect(UpperLower_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { UpperLower_CheckBoxClick(); }));
    connect(FindFirst_Button, &QPushButton::clicked, this, ui::guarded([this] { FindFirst_ButtonClick(); }));
    connect(FindNext_Button, &QPushButton::clicked, this, ui::guarded([this] { FindNext_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_Find::~TForm_Find() = default;

// The text is not trimmed: a single space counts as given and is searched for.
bool TForm_Find::bothGiven() const
{
    return !FieldName_ComboBox->currentText().isEmpty() && !Find_Edit->text().isEmpty();
}

void TForm_Find::enableFindButtons()
{
    FindFirst_Button->setEnabled(bothGiven());
    FindNext_Button->setEnabled(bothGiven());
}

// With the field or the text missing, the copy keeps its former filter. That goes unused, since
// enableFindButtons() has disabled both find buttons.
void TForm_Find::filterWhenBothGiven()
{
    if (bothGiven())
        SetFindFilter();
}

// The buttons are updated before the filter, so their state is already right if setting the filter
// raises an error.
void TForm_Find::FieldName_ComboBoxChange()
{
    enableFindButtons();
    filterWhenBothGiven();
}

void TForm_Find::Find_EditChange()
{
    enableFindButtons();
    filterWhenBothGiven();
}

void TForm_Find::AllChar_CheckBoxClick() { filterWhenBothGiven(); }

void TForm_Find::UpperLower_CheckBoxClick() { filterWhenBothGiven(); }

// Reads the controls afresh on each call, so the filter follows what the dialog shows and no
// search settings are stored elsewhere.
void TForm_Find::SetFindFilter()
{
    FindSearch::SetFilter(*Adoselect, *TargetDataSet, FieldName_ComboBox->currentText(), Find_Edit->text(),
                          AllChar_CheckBox->isChecked(), UpperLower_CheckBox->isChecked());
}

void TForm_Find::FindFirst_ButtonClick()
{
    // Emptiness is judged under the current filter, so it means that no row matches, not that the
    // table has no rows.
    if (Adoselect->isEmpty()) {
        inform(QStringLiteral("该字段值没有相应的记录可查询，请检查！"));
        return;
    }
    Adoselect->first();
    FindSearch::Locate(*TargetDataSet, *Adoselect, KeyFieldName);
}

// Continues from the copy's own position, not from the row the user may have selected in the grid
// since the last find.
void TForm_Find::FindNext_ButtonClick()
{
    if (Adoselect->eof()) {
        inform(QStringLiteral("已到记录尾，请检查！"));
        return;
    }
    Adoselect->next();
    FindSearch::Locate(*TargetDataSet, *Adoselect, KeyFieldName);
}
