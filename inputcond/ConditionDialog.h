// What the two input-condition dialogs share: the check-box page, the
// attribute page, the seven condition pages with their controls and
// handlers, the fill grid, the browse page, 保存 and 取消, all over a
// working copy (ConditionRecord.h).
//
// The table-field dialog (Unit_InputCondition.h) edits the fields of the
// current data table, the field-table dialog (Unit_MemoTableInputCondition.h)
// the sub-fields of one field table; each supplies its member list, its
// attributes, the data type of a member and its save checks.
//
// Promises:
// - At most one condition is checked at a time: checking one disables the
//   other check boxes (the flags too) until it is cleared; in the
//   field-table dialog automatic insertion disables nothing and may be
//   combined with one other condition while editing.
// - A condition of a kind the member's data type refuses is never shown on.
// - Every handler runs through the command dispatcher: a store error shows
//   its box and the dialog stays open.
// - Every way of closing ends the dialog rejected; only 保存 writes the
//   stored rows, and only after its checks pass.
#pragma once

#include "inputcond/ConditionRecord.h"

#include "platform/db/DataSource.h"
#include "platform/db/FieldKind.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDBGridPro;
class TDBGridTn;

namespace db {
class MemoryDataSet;
class Query;
struct ColumnInfo;
} // namespace db

namespace inputcond {

// The conditions in the order of their pages.
enum class Condition { Numbering, AutoInsert, Fill, Enumeration, Match, Range, Lock };
inline constexpr int ConditionCount = 7;

// Enumeration and fill go on whatever the member's kind; the others are
// checked against it first.
inline bool needsKindCheck(Condition condition)
{
    return condition != Condition::Enumeration && condition != Condition::Fill;
}

// What the attribute page shows of a column: its type's name, width and
// decimals, by its ADO type code (an unknown code shows no type name and
// the defined size).
struct ColumnAttributes {
    QString type;
    int width = 0;
    int decimals = 0;
};
ColumnAttributes AttributesOf(const db::ColumnInfo &column);

class ConditionDialog : public QDialog {
    Q_OBJECT

public:
    ~ConditionDialog() override;

    // The set-up, run once before the dialog is first shown.
    virtual void FormActivate() = 0;

    // --- the working copy
    void CopyConditionsToWork();
    void LoadFieldCondition(int member);
    void SaveFieldCondition();
    void FillBrowseGrid();

    // --- checks
    // Refuses numbering and range for a member whose kind does not take them.
    bool CheckConditionKinds();
    virtual bool CheckConditionFields() = 0;

    // --- handlers
    void PageControl1Change();
    void OK_ButtonClick();
    void Cancel_ButtonClick();
    void ConditionClick(Condition condition); // a click on a condition's check box
    void InputCondition_PageControlMouseDown();
    void TwoPart_CheckBoxClick();
    void SelfFill_RadioButtonClick();
    void OtherFill_RadioButtonClick();
    void OtherRelation_ComboBoxChange();
    void String_RadioButtonClick();
    void EnumOther_RadioButtonClick();
    void MemoTable_RadioButtonClick();
    void EnumAppend_ButtonClick();
    void EnumDelete_ButtonClick();
    void EnumOther_ComboBoxChange();
    void MemoTable_ComboBoxChange();
    void MatchTableName_ComboBoxChange();
    void InputSTable_ComboBoxChange();
    void Condition_BitBtnClick();
    QCheckBox *ConditionBox(Condition condition) const { return boxes[static_cast<int>(condition)]; }

    QTabWidget *PageControl1;
    QWidget *Setup_TabSheet;
    QWidget *Browse_TabSheet;
    QPushButton *OK_Button;
    QPushButton *Cancel_Button;
    TDBGridTn *InputCondition_DBGridTn;

    QGroupBox *Condition_GroupBox; // 设置输入条件
    QCheckBox *AutoNo_CheckBox, *AutoFill_CheckBox, *Enumerate_CheckBox, *FieldMatch_CheckBox, *Range_CheckBox,
        *DMReord_CheckBox, *DenyShow_CheckBox, *DenyRepeat_CheckBox, *DenyReadWrite_CheckBox, *AutoInput_CheckBox;

    QGroupBox *Attribute_GroupBox; // 字段属性
    QLabel *TableName_Label, *FieldName_Label, *FieldTitle_Label, *FieldType_Label, *FieldWidth_Label,
        *FieldDecimal_Label;

    QTabWidget *InputCondition_PageControl;
    // 自动编号
    QLabel *Start_Label, *Inc_Label;
    QSpinBox *Start_SpinEdit, *Inc_SpinEdit, *BeforeAutoNo_SpinEdit;
    QCheckBox *InsertZero_CheckBox, *TwoPart_CheckBox, *BeforeAutoNo_CheckBox;
    // 自动插入
    QComboBox *InputSTable_ComboBox, *InputSField_ComboBox;
    QCheckBox *InputUpdate_CheckBox;
    // 自动填充
    QRadioButton *SelfFill_RadioButton, *OtherFill_RadioButton;
    QComboBox *SelfRelation_ComboBox, *OtherRelation_ComboBox;
    QLabel *OtherRelation_Label;
    TDBGridPro *OtherRelation_DBGridPro;
    // 枚举值
    QRadioButton *String_RadioButton, *EnumOther_RadioButton, *MemoTable_RadioButton;
    QListWidget *Enum_ListBox;
    QLineEdit *Enum_Edit;
    QPushButton *EnumAppend_Button, *EnumDelete_Button;
    QComboBox *EnumOther_ComboBox, *EnumField_ComboBox, *MemoTable_ComboBox, *EnumMemoTableField_ComboBox;
    QLineEdit *Condition_Edit;
    QToolButton *Condition_BitBtn;
    // 字段匹配
    QComboBox *MatchTableName_ComboBox, *MatchRelationField_ComboBox, *MatchField_ComboBox;
    QLabel *MatchField_Label;
    QRadioButton *ReplaceField_RadioButton, *MatchFF_RadioButton;
    // 输入范围
    QSpinBox *Min_SpinEdit, *Max_SpinEdit;
    // 禁止修改记录
    QComboBox *DMCondition_ComboBox, *DMValue_ComboBox;
    QLineEdit *DMValue_MaskEdit;
    QPushButton *Format_Button;

protected:
    enum class Variant { TableFields, SubFields };
    ConditionDialog(Variant variant, WorkingCopy copy, QWidget *parent);

    // The member list: the fields or the sub-fields.
    virtual QComboBox *Selector() const = 0;
    // The data type of the member of that name; Unknown when it has none.
    virtual db::FieldKind MemberKind(const QString &name) const = 0;
    // The browse page's statement over the working rows and its member column.
    virtual QString BrowseStatement() const = 0;

    // The set-up steps both dialogs share.
    void DisableConditionPages();
    void FillConditionLists(const QStringList &fieldTables);
    void BuildFillGrid();
    // The names of the fields of a data table, in row order.
    static QStringList FieldNames(int tableNumber);
    // The attribute page from the catalog column of that name in a free
    // table; false, changing nothing, when the table has no such column.
    bool ShowColumnAttributes(const QString &tableName, const QString &column, const QString &title);
    // A warning of the checks, titled 警告信息 with an error icon.
    static void Warn(const QString &text);
    // Runs enter whenever the member list takes the focus.
    void WatchEntering(QComboBox *selector, std::function<void()> enter);
    // The match's relation and match fields may not be named like an entry
    // of the list (Latin letters in any case); the message names the owner
    // ("”与当前表“" and the table, or the field table).
    bool CheckMatchClashes(const QComboBox &names, const QString &owner);
    // The texts the change of member empties.
    void ClearMemberTexts();
    // The match checks of 保存 that the store needs: names that name
    // something, and no more match fields than the browse statement joins.
    bool CheckMatchNames();

    int currentMember = 0;
    WorkingCopy copy;
    Variant variant;

private:
    void buildControls();
    void connectHandlers();
    QWidget *numberingPage();
    QWidget *autoInsertPage();
    QWidget *fillPage();
    QWidget *enumerationPage();
    QWidget *matchPage();
    QWidget *rangePage();
    QWidget *lockPage();
    void pageUpdate(Condition condition, bool on);
    void setDefaults(Condition condition);
    void disablePage(Condition condition);
    void setChecked(Condition condition, bool on);
    void enableEnumerationSource();
    // The fill's source tables from the program's table list.
    void refillSourceTables();
    bool memberIsYesNo() const;
    void showLockValue();
    void showSettings(Condition condition, const ConditionSettings &settings);
    ConditionSettings settingsOfControls() const;
    QString fillValue(const QString &column) const;
    void setFillValue(const QString &column, const QString &value);

    std::array<QCheckBox *, ConditionCount> boxes{};
    std::array<QWidget *, ConditionCount> pages{};
    int rememberedPage = 0;
    bool followingPage = false; // the page control is being moved by the dialog
    QString conditionText; // the enumeration condition edited with "...", in stored form
    std::unique_ptr<db::MemoryDataSet> fillData;
    std::unique_ptr<db::Query> browseData;
    db::DataSource fillSource;
    db::DataSource browseSource;
};

} // namespace inputcond
