// The condition pages of the input-condition dialogs: which condition is on,
// the defaults a condition starts from, the remembered page, the kind check
// and the handlers of each page's controls; see ConditionDialog.h.
#include "inputcond/ConditionDialog.h"

#include "inputcond/ConstModule.h"
#include "platform/db/Connection.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/MetadataQuery.h"
#include "TnGrid/DBGridPro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace inputcond {
namespace {

// Switches every descendant but not the page itself. Each control keeps a state of its own, so
// TwoPart_CheckBoxClick and enableEnumerationSource can close some again after a page was opened;
// a disabled page would override its children instead.
void setControlsEnabled(QWidget *page, bool enabled)
{
    for (QWidget *control : page->findChildren<QWidget *>())
        control->setEnabled(enabled);
}

// What numbering and the range refuse, by the member's kind.
QString numberingRefusal(db::FieldKind kind)
{
    using db::FieldKind;
    // An empty result means the kind is allowed, and so is a kind without a case here. Float,
    // Currency and BCD are refused for numbering but pass rangeRefusal.
    switch (kind) {
    case FieldKind::Boolean:
        return QStringLiteral("逻辑型的字段不能使用自动编号功能！");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
        return QStringLiteral("实数型的字段不能使用自动编号功能！");
    case FieldKind::Date:
    case FieldKind::DateTime:
        return QStringLiteral("日期型的字段不能使用自动编号功能！");
    case FieldKind::Memo:
        return QStringLiteral("备注型的字段不能使用自动编号功能！");
    case FieldKind::Graphic:
        return QStringLiteral("图片型的字段不能使用自动编号功能！");
    default:
        return {};
    }
}

QString rangeRefusal(db::FieldKind kind)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::Boolean:
        return QStringLiteral("逻辑型的字段不能使用限定输入范围功能！");
    case FieldKind::Date:
    case FieldKind::DateTime:
        return QStringLiteral("日期型的字段不能使用限定输入范围功能！");
    case FieldKind::Memo:
        return QStringLiteral("备注型的字段不能使用限定输入范围功能！");
    case FieldKind::Graphic:
        return QStringLiteral("图片型的字段不能使用限定输入范围功能！");
    default:
        return {};
    }
}

} // namespace

// Buttons and check boxes are connected through clicked and combo boxes through textActivated,
// which fire for the user's actions and not for setChecked or setCurrentIndex. Code that changes
// such a control itself must call the matching handler or pageUpdate, as setChecked and
// setDefaults do.
void ConditionDialog::connectHandlers()
{
    const auto on = [this](auto *control, auto signal, void (ConditionDialog::*handler)()) {
        connect(control, signal, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    for (int i = 0; i < ConditionCount; ++i)
        connect(boxes[i], &QCheckBox::clicked, this,
                ui::guarded([this, i] { ConditionClick(static_cast<Condition>(i)); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded([this] { PageControl1Change(); }));
    // currentChanged also fires when the program selects a page, so followingPage tells the user's
    // switch from the dialog's own.
    connect(InputCondition_PageControl, &QTabWidget::currentChanged, this, ui::guarded([this] {
                if (!followingPage)
                    InputCondition_PageControlMouseDown();
            }));
    on(OK_Button, &QPushButton::clicked, &ConditionDialog::OK_ButtonClick);
    on(Cancel_Button, &QPushButton::clicked, &ConditionDialog::Cancel_ButtonClick);
    on(TwoPart_CheckBox, &QCheckBox::clicked, &ConditionDialog::TwoPart_CheckBoxClick);
    on(SelfFill_RadioButton, &QRadioButton::clicked, &ConditionDialog::SelfFill_RadioButtonClick);
    on(OtherFill_RadioButton, &QRadioButton::clicked, &ConditionDialog::OtherFill_RadioButtonClick);
    on(OtherRelation_ComboBox, &QComboBox::textActivated, &ConditionDialog::OtherRelation_ComboBoxChange);
    on(String_RadioButton, &QRadioButton::clicked, &ConditionDialog::String_RadioButtonClick);
    on(EnumOther_RadioButton, &QRadioButton::clicked, &ConditionDialog::EnumOther_RadioButtonClick);
    on(MemoTable_RadioButton, &QRadioButton::clicked, &ConditionDialog::MemoTable_RadioButtonClick);
    on(EnumAppend_Button, &QPushButton::clicked, &ConditionDialog::EnumAppend_ButtonClick);
    on(EnumDelete_Button, &QPushButton::clicked, &ConditionDialog::EnumDelete_ButtonClick);
    on(EnumOther_ComboBox, &QComboBox::textActivated, &ConditionDialog::EnumOther_ComboBoxChange);
    on(MemoTable_ComboBox, &QComboBox::textActivated, &ConditionDialog::MemoTable_ComboBoxChange);
    on(MatchTableName_ComboBox, &QComboBox::textActivated, &ConditionDialog::MatchTableName_ComboBoxChange);
    on(InputSTable_ComboBox, &QComboBox::textActivated, &ConditionDialog::InputSTable_ComboBoxChange);
    on(Condition_BitBtn, &QToolButton::clicked, &ConditionDialog::Condition_BitBtnClick);
}

void ConditionDialog::Warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
}

namespace {

// Runs a callback when a focus-in event reaches the watched object. The owner is its parent and
// deletes it, so whatever the callback captures has to live as long as the owner.
class EnterWatcher : public QObject {
public:
    EnterWatcher(QObject *owner, std::function<void()> enter) : QObject(owner), enter(std::move(enter)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ui::runCommand(enter);
        // False lets the event go on to the watched control, which still has to handle the focus
        // itself.
        return false;
    }

private:
    std::function<void()> enter;
};

} // namespace

// The selector must be editable, since lineEdit() is null otherwise. A second call for the same
// selector adds a second watcher, and both callbacks then run.
void ConditionDialog::WatchEntering(QComboBox *selector, std::function<void()> enter)
{
    selector->lineEdit()->installEventFilter(new EnterWatcher(this, std::move(enter)));
}

// True means no clash. The relation field is tested first and a clash there ends the check, so the
// user gets one warning at a time, with the focus on the box to change. Case is ignored: with Code
// among the names, code in either box is a clash.
bool ConditionDialog::CheckMatchClashes(const QComboBox &names, const QString &owner)
{
    const auto clash = [&](QComboBox *box, const QString &what) {
        for (int i = 0; i < names.count(); ++i)
            if (names.itemText(i).compare(box->currentText(), Qt::CaseInsensitive) == 0) {
                Warn(what + QStringLiteral("“") + box->currentText() + owner + QStringLiteral("”字段不可同名，请检查！"));
                box->setFocus();
                return true;
            }
        return false;
    };
    return !clash(MatchRelationField_ComboBox, QStringLiteral("关联字段")) &&
           !clash(MatchField_ComboBox, QStringLiteral("匹配字段"));
}

// setTabVisible hides the tab without removing it, so the pages behind it keep their index and
// still match Condition; removing it would shift them by one. The loop closes four pages and
// leaves the match, lock and insertion pages as they are.
void ConditionDialog::DisableConditionPages()
{
    InputCondition_PageControl->setTabVisible(static_cast<int>(Condition::AutoInsert),
                                              variant == Variant::SubFields);
    for (Condition condition : {Condition::Numbering, Condition::Fill, Condition::Enumeration, Condition::Range})
        disablePage(condition);
}

// Tests the selected member's kind and stops at the first refusal. Numbering on a Float member,
// for example, warns, clears the box and returns false, while a range on the same member passes.
bool ConditionDialog::CheckConditionKinds()
{
    const db::FieldKind kind = MemberKind(Selector()->currentText());
    if (AutoNo_CheckBox->isChecked()) {
        if (const QString refusal = numberingRefusal(kind); !refusal.isEmpty()) {
            Warn(refusal);
            // Clearing the box emits no clicked, so pageUpdate has to follow: it frees the other
            // check boxes and closes the page.
            AutoNo_CheckBox->setChecked(false);
            pageUpdate(Condition::Numbering, false);
            return false;
        }
    }
    if (Range_CheckBox->isChecked()) {
        if (const QString refusal = rangeRefusal(kind); !refusal.isEmpty()) {
            Warn(refusal);
            Range_CheckBox->setChecked(false);
            pageUpdate(Condition::Range, false);
            return false;
        }
    }
    return true;
}

// Runs after the check box has changed. If the kind check refuses, it has already cleared the box
// and updated the page, so there is nothing left to do here.
void ConditionDialog::ConditionClick(Condition condition)
{
    const bool on = boxes[static_cast<int>(condition)]->isChecked();
    if (on && needsKindCheck(condition) && !CheckConditionKinds())
        return;
    pageUpdate(condition, on);
    if (condition == Condition::Fill) {
        refillSourceTables();
        if (OtherRelation_ComboBox->count() > 0 && OtherRelation_ComboBox->isEnabled())
            OtherRelation_ComboBox->setFocus();
    }
}

// Adding items to an empty combo box selects the first one, so the index is set back to -1 and no
// table appears chosen. A null TableList leaves the box empty.
void ConditionDialog::refillSourceTables()
{
    OtherRelation_ComboBox->clear();
    if (ConstModule::TableList)
        OtherRelation_ComboBox->addItems(*ConstModule::TableList);
    OtherRelation_ComboBox->setCurrentIndex(-1);
}

// Switches a condition from code, where setting the box emits no clicked. No kind check is made,
// and switching on runs setDefaults, so stored values have to be put into the page after this call
// or they are overwritten.
void ConditionDialog::setChecked(Condition condition, bool on)
{
    boxes[static_cast<int>(condition)]->setChecked(on);
    pageUpdate(condition, on);
}

// Keeps the conditions mutually exclusive. Switching on the range, say, locks every other check
// box, opens pages[5], sets both limits to 0, shows tab 5 and stores 5 in rememberedPage.
// Switching off closes the page but leaves its values and the shown tab as they are.
void ConditionDialog::pageUpdate(Condition condition, bool on)
{
    const int index = static_cast<int>(condition);
    // Automatic insertion of a sub-field goes with any one other condition.
    const bool independent = variant == Variant::SubFields && condition == Condition::AutoInsert;
    if (!on) {
        // The boxes are freed as a group, hidden ones and those without a page included, because
        // they were locked as a group. Switching automatic insertion of a sub-field skips this, so
        // another condition's lock stays in place.
        if (!independent)
            for (QCheckBox *check : Condition_GroupBox->findChildren<QCheckBox *>())
                check->setEnabled(true);
        disablePage(condition);
        return;
    }
    if (!independent)
        for (QCheckBox *check : Condition_GroupBox->findChildren<QCheckBox *>())
            check->setEnabled(check == boxes[index]);
    // Opening comes before the defaults: it enables every control of the page, and setDefaults
    // then closes those its starting choice does not use. In reverse order they would all end up
    // open.
    setControlsEnabled(pages[index], true);
    setDefaults(condition);
    // setCurrentIndex emits currentChanged before it returns, so the flag must be up around the
    // call to keep the page handler out.
    followingPage = true;
    InputCondition_PageControl->setCurrentIndex(index);
    followingPage = false;
    rememberedPage = index;
}

void ConditionDialog::disablePage(Condition condition)
{
    setControlsEnabled(pages[static_cast<int>(condition)], false);
}

// Called whenever a condition is switched on, and overwrites values the page held. Setting a
// button from code emits no clicked, so the handlers are called directly to bring the dependent
// controls in line.
void ConditionDialog::setDefaults(Condition condition)
{
    switch (condition) {
    case Condition::Numbering:
        InsertZero_CheckBox->setChecked(true);
        TwoPart_CheckBox->setChecked(false);
        Start_SpinEdit->setValue(0);
        Inc_SpinEdit->setValue(1);
        BeforeAutoNo_SpinEdit->setValue(1);
        // TwoPart_CheckBox was just cleared, so this closes the two prefix controls that opening
        // the page had enabled.
        TwoPart_CheckBoxClick();
        break;
    case Condition::Enumeration:
        Enum_ListBox->clear();
        Enum_Edit->clear();
        EnumOther_ComboBox->setCurrentIndex(-1);
        EnumField_ComboBox->setCurrentIndex(-1);
        EnumField_ComboBox->setEditText(QString());
        // Clearing the table source leaves the list as the source.
        if (EnumOther_RadioButton->isChecked())
            String_RadioButton->setChecked(true);
        if (variant == Variant::SubFields) {
            MemoTable_ComboBox->setCurrentIndex(-1);
            EnumMemoTableField_ComboBox->clear();
            Condition_Edit->clear();
            conditionText.clear();
        }
        enableEnumerationSource();
        break;
    case Condition::Fill:
        // The button has to be checked before its handler is called, as the handler returns at
        // once when it is not.
        SelfFill_RadioButton->setChecked(true);
        SelfRelation_ComboBox->setCurrentIndex(-1);
        OtherRelation_ComboBox->setCurrentIndex(-1);
        SelfFill_RadioButtonClick();
        break;
    case Condition::Range:
        Min_SpinEdit->setValue(0);
        Max_SpinEdit->setValue(0);
        break;
    case Condition::Match:
        ReplaceField_RadioButton->setChecked(true);
        break;
    case Condition::Lock:
        showLockValue();
        break;
    case Condition::AutoInsert:
        break;
    }
}

// With no member selected both controls stay as they are. For a Boolean member the list is rebuilt
// on each call and its first item, 真, becomes current, so a stored value has to be selected
// afterwards.
void ConditionDialog::showLockValue()
{
    if (Selector()->currentText().isEmpty())
        return;
    const bool yesNo = memberIsYesNo();
    if (yesNo) {
        DMValue_ComboBox->clear();
        DMValue_ComboBox->addItems({QStringLiteral("真"), QStringLiteral("假")});
    }
    DMValue_ComboBox->setVisible(yesNo);
    DMValue_MaskEdit->setVisible(!yesNo);
}

bool ConditionDialog::memberIsYesNo() const { return MemberKind(Selector()->currentText()) == db::FieldKind::Boolean; }

// Accepts a page only while its condition is on. With the range on, rememberedPage is 5, and a
// click on tab 2 with AutoFill_CheckBox clear leads back to 5. When automatic insertion and
// another condition are both on, either page can be shown and is remembered.
void ConditionDialog::InputCondition_PageControlMouseDown()
{
    const int active = InputCondition_PageControl->currentIndex();
    if (active >= 0 && active < ConditionCount && boxes[active]->isChecked()) {
        rememberedPage = active;
        return;
    }
    followingPage = true;
    InputCondition_PageControl->setCurrentIndex(rememberedPage);
    followingPage = false;
}

// Also asks whether the box is enabled, so the prefix controls stay closed while the whole page
// is.
void ConditionDialog::TwoPart_CheckBoxClick()
{
    const bool twoParts = TwoPart_CheckBox->isChecked() && TwoPart_CheckBox->isEnabled();
    BeforeAutoNo_SpinEdit->setEnabled(twoParts);
    BeforeAutoNo_CheckBox->setEnabled(twoParts);
}

// Serves the user's click and setDefaults alike. It opens one combo box, closes the other and
// moves the focus, so just one source is open afterwards; OtherFill_RadioButtonClick is its mirror
// image.
void ConditionDialog::SelfFill_RadioButtonClick()
{
    if (!SelfFill_RadioButton->isChecked())
        return;
    SelfRelation_ComboBox->setEnabled(true);
    OtherFill_RadioButton->setChecked(false);
    OtherRelation_ComboBox->setEnabled(false);
    SelfRelation_ComboBox->setFocus();
}

void ConditionDialog::OtherFill_RadioButtonClick()
{
    if (!OtherFill_RadioButton->isChecked())
        return;
    OtherRelation_ComboBox->setEnabled(true);
    SelfFill_RadioButton->setChecked(false);
    SelfRelation_ComboBox->setEnabled(false);
    OtherRelation_ComboBox->setFocus();
}

void ConditionDialog::OtherRelation_ComboBoxChange()
{
    const QStringList names =
        FieldNames(ConstModule::DM->GetTableNumber(OtherRelation_ComboBox->currentText(), ConstModule::SystemNumber));
    // With no names the columns keep their earlier pick lists; otherwise the two columns named
    // below get the new one.
    if (names.isEmpty())
        return;
    TDBGridTnColumns &columns = OtherRelation_DBGridPro->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        if (columns[i].FieldName() == QStringLiteral("填充字段选择") ||
            columns[i].FieldName() == QStringLiteral("其它表关联字段"))
            columns[i].GetPickList() = names;
}

// The buttons are exclusive, so one group of controls is open at a time: with
// EnumOther_RadioButton checked, only its table and field boxes are. The radio buttons themselves
// are not touched here, which leaves the user free to change the source.
void ConditionDialog::enableEnumerationSource()
{
    const bool list = String_RadioButton->isChecked();
    const bool table = EnumOther_RadioButton->isChecked();
    const bool fieldTable = MemoTable_RadioButton->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(Enum_ListBox), static_cast<QWidget *>(Enum_Edit),
                             static_cast<QWidget *>(EnumAppend_Button), static_cast<QWidget *>(EnumDelete_Button)})
        control->setEnabled(list);
    EnumOther_ComboBox->setEnabled(table);
    EnumField_ComboBox->setEnabled(table);
    for (QWidget *control :
         {static_cast<QWidget *>(MemoTable_ComboBox), static_cast<QWidget *>(EnumMemoTableField_ComboBox),
          static_cast<QWidget *>(Condition_Edit), static_cast<QWidget *>(Condition_BitBtn)})
        control->setEnabled(fieldTable);
}

void ConditionDialog::String_RadioButtonClick()
{
    if (String_RadioButton->isChecked())
        enableEnumerationSource();
}

void ConditionDialog::EnumOther_RadioButtonClick()
{
    if (EnumOther_RadioButton->isChecked())
        enableEnumerationSource();
}

void ConditionDialog::MemoTable_RadioButtonClick()
{
    if (MemoTable_RadioButton->isChecked())
        enableEnumerationSource();
}

// Entries are compared exactly and with case, so a and A are two entries, and spaces count. The
// edit is emptied after a duplicate as well as after an addition; an empty entry is ignored
// without a message.
void ConditionDialog::EnumAppend_ButtonClick()
{
    const QString entry = Enum_Edit->text();
    if (entry.isEmpty())
        return;
    if (!Enum_ListBox->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        ui::showMessage(QStringLiteral("枚举值“") + entry + QStringLiteral("”已经存在，请检查！"),
                        QStringLiteral("错误"), ui::Icon::Warning, ui::Button::Ok);
    else
        Enum_ListBox->addItem(entry);
    Enum_Edit->clear();
}

void ConditionDialog::EnumDelete_ButtonClick()
{
    // The current item can be unselected, so both are tested. Deleting a QListWidgetItem also
    // takes it out of its list.
    if (QListWidgetItem *selected = Enum_ListBox->currentItem(); selected && selected->isSelected())
        delete selected;
}

// The fields are emptied first so that no names of the former table remain, and they stay empty
// when no table is named. The index goes back to -1 because the first item added becomes current
// by itself.
void ConditionDialog::EnumOther_ComboBoxChange()
{
    EnumField_ComboBox->clear();
    const QString table = EnumOther_ComboBox->currentText();
    if (!table.isEmpty())
        EnumField_ComboBox->addItems(FieldNames(ConstModule::DM->GetTableNumber(table, ConstModule::SystemNumber)));
    EnumField_ComboBox->setCurrentIndex(-1);
}

void ConditionDialog::MemoTable_ComboBoxChange()
{
    using namespace ConstModule;
    EnumMemoTableField_ComboBox->clear();
    const int owner = DM->GetFieldTableOwner(MemoTable_ComboBox->currentText(), SystemNumber);
    // Every sub-field of the owner's field tables, under its column's name.
    const db::ResultSet rows = db::Connection(DataConn).query(
        QStringLiteral("select [FieldNumber], [MemoTableFieldName] from [MemoTableField] where [SystemNumber] = ? "
                       "and [TableNumber] = ? order by [MFieldOrder]"),
        {SystemNumber, owner});
    // The prefix keeps equal sub-field names of different columns apart: sub-field B of column A
    // is listed as A@B.
    for (const std::vector<db::Value> &row : rows.rows)
        EnumMemoTableField_ComboBox->addItem(DM->GetFieldName(SystemNumber, owner, row.at(0).toInt()) + u'@' +
                                             row.at(1).toString());
    EnumMemoTableField_ComboBox->setCurrentIndex(-1);
}

// The table's number is looked up once and the same names go to both boxes; each then starts with
// nothing chosen.
void ConditionDialog::MatchTableName_ComboBoxChange()
{
    MatchRelationField_ComboBox->clear();
    MatchField_ComboBox->clear();
    const QString table = MatchTableName_ComboBox->currentText();
    if (!table.isEmpty()) {
        const QStringList names = FieldNames(ConstModule::DM->GetTableNumber(table, ConstModule::SystemNumber));
        MatchRelationField_ComboBox->addItems(names);
        MatchField_ComboBox->addItems(names);
    }
    MatchRelationField_ComboBox->setCurrentIndex(-1);
    MatchField_ComboBox->setCurrentIndex(-1);
}

void ConditionDialog::InputSTable_ComboBoxChange()
{
    InputSField_ComboBox->clear();
    const QString table = InputSTable_ComboBox->currentText();
    if (!table.isEmpty())
        InputSField_ComboBox->addItems(FieldNames(ConstModule::DM->GetTableNumber(table, ConstModule::SystemNumber)));
    InputSField_ComboBox->setCurrentIndex(-1);
}

// The table is identified by SystemNumber and its number together, passed in the order of the
// placeholders. A table without rows in TableField gives an empty list, on which
// OtherRelation_ComboBoxChange changes nothing.
QStringList ConditionDialog::FieldNames(int tableNumber)
{
    QStringList names;
    for (const metadata::NumberedName &field : metadata::numberedNames(
             ConstModule::DataConn,
             QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] where [SystemNumber] = ? and "
                            "[TableNumber] = ?"),
             {ConstModule::SystemNumber, tableNumber}))
        names << field.name;
    return names;
}

} // namespace inputcond
