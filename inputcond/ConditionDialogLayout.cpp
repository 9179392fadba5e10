// The controls of the input-condition dialogs and where they sit; see
// ConditionDialog.h. Every control carries its name as its object name.
#include "inputcond/ConditionDialog.h"

#include "TnGrid/DBGridPro.h"
#include "TnGrid/DBGridTn.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace inputcond {
namespace {

// Returns the same pointer with its concrete type, so creating, naming and assigning fit in one
// expression without a cast. The name is read as Latin-1 and must not hold other characters.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// With editable false the box has no line edit and lineEdit() returns null. Code that reaches
// through lineEdit(), as lockPage and WatchEntering do, depends on the default argument.
QComboBox *comboBox(QWidget *parent, const char *name, bool editable = true)
{
    auto *box = named(new QComboBox(parent), name);
    box->setEditable(editable);
    // Without this, pressing Enter on typed text would add it as a new item, and the lists of
    // tables and fields would grow with whatever was typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QSpinBox *spinEdit(QWidget *parent, const char *name, int minimum, int maximum, int value)
{
    auto *spin = named(new QSpinBox(parent), name);
    // The range goes first because setValue clips to the range in force. A new spin box covers 0
    // to 99, so a value of 150 set too early would become 99 and stay there.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

// The lock's condition and value columns hold at most this many characters.
constexpr int lockTextLength = 50;

} // namespace

// The controls are built before any signal is connected: the handlers need the finished controls,
// and adding the first tab to a tab widget already emits currentChanged. In the initializer list
// the inner copy is the parameter, which is moved from and not used again.
ConditionDialog::ConditionDialog(Variant variant, WorkingCopy copy, QWidget *parent)
    : QDialog(parent), copy(std::move(copy)), variant(variant)
{
    buildControls();
    connectHandlers();
}

// The grids let go of their sources before the data sets go.
ConditionDialog::~ConditionDialog()
{
    // Members are destroyed after this body, and the child widgets later still, in the QWidget
    // base destructor. Without these calls the grids would for a while point at data sets that no
    // longer exist.
    InputCondition_DBGridTn->SetDataSource(nullptr);
    OtherRelation_DBGridPro->SetDataSource(nullptr);
}

// Both variants get every control and differ in captions, order, visibility and opening width.
// Other methods can therefore use a control's pointer without first asking which variant is
// running.
void ConditionDialog::buildControls()
{
    const bool subFields = variant == Variant::SubFields;
    // Naming the hints one by one replaces the default set: the title bar gets a close button but
    // no minimize, maximize or context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    // Qt's font cache keeps the family name beyond the dialog, and the
    // library's own literals go when it is unloaded: the name lives on the heap.
    font.setFamily(QString::fromUtf8("宋体"));
    font.setPixelSize(12);
    setFont(font);
    resize(subFields ? 776 : 772, 521);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // The sheets start without a parent; addTab hands them to the tab widget, which then owns and
    // deletes them.
    Setup_TabSheet = named(new QWidget, "Setup_TabSheet");
    Browse_TabSheet = named(new QWidget, "Browse_TabSheet");
    PageControl1->addTab(Setup_TabSheet, QStringLiteral("设置"));
    PageControl1->addTab(Browse_TabSheet, QStringLiteral("浏览"));
    OK_Button = named(new QPushButton(QStringLiteral("保存"), this), "OK_Button");
    Cancel_Button = named(new QPushButton(subFields ? QStringLiteral("返回") : QStringLiteral("取消"), this),
                          "Cancel_Button");
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PageControl1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK_Button);
    buttons->addWidget(Cancel_Button);
    outer->addLayout(buttons);

    InputCondition_DBGridTn = named(new TDBGridTn(Browse_TabSheet), "InputCondition_DBGridTn");
    InputCondition_DBGridTn->SetReadOnly(true);
    InputCondition_DBGridTn->SetFrozenColor(Qt::black);
    InputCondition_DBGridTn->SetFixedCols(1);
    auto *browseLayout = new QVBoxLayout(Browse_TabSheet);
    browseLayout->addWidget(InputCondition_DBGridTn);

    Condition_GroupBox = named(new QGroupBox(QStringLiteral("设置输入条件"), Setup_TabSheet), "Condition_GroupBox");
    // Each box made here is a child of Condition_GroupBox, and pageUpdate finds the boxes it locks
    // and frees by searching that group. A box added through this helper joins the mutual
    // exclusion at once, even without a page of its own, as DenyShow_CheckBox does.
    const auto box = [this](const char *name, const QString &caption) {
        return named(new QCheckBox(caption, Condition_GroupBox), name);
    };
    AutoNo_CheckBox = box("AutoNo_CheckBox", QStringLiteral("使用自动编号"));
    AutoFill_CheckBox = box("AutoFill_CheckBox", QStringLiteral("使用自动填充"));
    Enumerate_CheckBox = box("Enumerate_CheckBox", QStringLiteral("使用枚举值"));
    FieldMatch_CheckBox = box("FieldMatch_CheckBox", QStringLiteral("字段匹配"));
    Range_CheckBox = box("Range_CheckBox", QStringLiteral("限定输入范围"));
    AutoInput_CheckBox = box("AutoInput_CheckBox", QStringLiteral("自动插入"));
    DMReord_CheckBox = box("DMReord_CheckBox", QStringLiteral("禁止修改记录"));
    DenyShow_CheckBox = box("DenyShow_CheckBox", QStringLiteral("禁止显示"));
    DenyRepeat_CheckBox = box("DenyRepeat_CheckBox", QStringLiteral("禁止重复值"));
    DenyReadWrite_CheckBox = box("DenyReadWrite_CheckBox", QStringLiteral("禁止改写"));
    auto *checks = new QVBoxLayout(Condition_GroupBox);
    // Top to bottom as each dialog shows them; the hidden ones still pass
    // their stored values through.
    QList<QCheckBox *> order = {AutoNo_CheckBox,  AutoFill_CheckBox, Enumerate_CheckBox,  FieldMatch_CheckBox,
                                Range_CheckBox,   DMReord_CheckBox,  DenyShow_CheckBox,   DenyRepeat_CheckBox,
                                DenyReadWrite_CheckBox, AutoInput_CheckBox};
    // AutoInput_CheckBox is last in the list, so taking it out shifts no other index. Positions 0
    // to 4 run from AutoNo_CheckBox to Range_CheckBox, and inserting at 5 puts it directly before
    // DMReord_CheckBox.
    if (subFields) {
        order.removeOne(AutoInput_CheckBox);
        order.insert(5, AutoInput_CheckBox);
    }
    for (QCheckBox *check : order)
        checks->addWidget(check);
    checks->addStretch();
    // A hidden widget takes no room in the layout, so the remaining boxes close up. This one is
    // hidden in both variants; the next two appear for sub-fields only.
    DenyReadWrite_CheckBox->hide();
    DenyRepeat_CheckBox->setVisible(subFields);
    AutoInput_CheckBox->setVisible(subFields);

    Attribute_GroupBox = named(new QGroupBox(QStringLiteral("字段属性"), Setup_TabSheet), "Attribute_GroupBox");
    auto *attributes = new QVBoxLayout(Attribute_GroupBox);
    const auto attribute = [&](const char *name, const QString &caption) {
        QLabel *label = named(new QLabel(caption, Attribute_GroupBox), name);
        attributes->addWidget(label);
        return label;
    };
    TableName_Label = attribute("TableName_Label", QStringLiteral("当前表："));
    FieldName_Label = attribute("FieldName_Label", QStringLiteral("字段名称："));
    FieldTitle_Label = attribute("FieldTitle_Label", QStringLiteral("字段标题："));
    FieldType_Label = attribute("FieldType_Label", QStringLiteral("字段类型："));
    FieldWidth_Label = attribute("FieldWidth_Label", QStringLiteral("字段宽度："));
    FieldDecimal_Label = attribute("FieldDecimal_Label", QStringLiteral("小数："));
    attributes->addStretch();

    InputCondition_PageControl = named(new QTabWidget(Setup_TabSheet), "InputCondition_PageControl");
    // The position in this list is the numeric value of a Condition, which other methods cast and
    // use as an index. titles and boxes below have to keep the same order: index 2, for example,
    // is the fill page, the title 自动填充 and AutoFill_CheckBox. A change to one list alone would
    // pair a check box with the wrong controls.
    pages = {numberingPage(), autoInsertPage(), fillPage(), enumerationPage(), matchPage(), rangePage(), lockPage()};
    const QString titles[ConditionCount] = {QStringLiteral("自动编号"), QStringLiteral("自动插入"),
                                            QStringLiteral("自动填充"), QStringLiteral("枚举值"),
                                            QStringLiteral("字段匹配"), QStringLiteral("输入范围"),
                                            QStringLiteral("禁止修改记录")};
    for (int i = 0; i < ConditionCount; ++i)
        InputCondition_PageControl->addTab(pages[i], titles[i]);
    // Not the order on screen: AutoInput_CheckBox is second here to match autoInsertPage, though
    // it is shown sixth for sub-fields.
    boxes = {AutoNo_CheckBox, AutoInput_CheckBox, AutoFill_CheckBox, Enumerate_CheckBox,
             FieldMatch_CheckBox, Range_CheckBox, DMReord_CheckBox};

    auto *setup = new QGridLayout(Setup_TabSheet);
    setup->addWidget(Condition_GroupBox, 1, 0, 2, 1);
    setup->addWidget(Attribute_GroupBox, 1, 1);
    setup->addWidget(InputCondition_PageControl, 0, 2, 3, 1);
    setup->setColumnStretch(2, 1);
}

// The page is returned without a parent, like those of the sibling methods, and gets an owner when
// buildControls adds it as a tab. The values set here are the ones setDefaults restores when
// numbering is switched on.
QWidget *ConditionDialog::numberingPage()
{
    auto *page = named(new QWidget, "AutoNo_TabSheet");
    Start_Label = new QLabel(QStringLiteral("初始值"), page);
    Inc_Label = new QLabel(QStringLiteral("递进值"), page);
    constexpr int widest = std::numeric_limits<int>::max();
    Start_SpinEdit = spinEdit(page, "Start_SpinEdit", -widest, widest, 0);
    // The step is stored in a short column.
    Inc_SpinEdit = spinEdit(page, "Inc_SpinEdit", std::numeric_limits<qint16>::min(),
                            std::numeric_limits<qint16>::max(), 1);
    InsertZero_CheckBox = named(new QCheckBox(QStringLiteral("在数字编号前自动补零"), page), "InsertZero_CheckBox");
    InsertZero_CheckBox->setChecked(true);
    TwoPart_CheckBox = named(new QCheckBox(QStringLiteral("编号由两部分组成"), page), "TwoPart_CheckBox");
    // Row 4 below frames this box with two labels that read as one sentence: with 3 entered, the
    // first 3 places of the column are left out of the numbering. TwoPart_CheckBoxClick opens the
    // box only while TwoPart_CheckBox is on.
    BeforeAutoNo_SpinEdit = spinEdit(page, "BeforeAutoNo_SpinEdit", 1, 10, 1);
    BeforeAutoNo_CheckBox = named(new QCheckBox(QStringLiteral("前半部分编号改变时，从初始值开始编号"), page),
                                  "BeforeAutoNo_CheckBox");
    auto *layout = new QGridLayout(page);
    layout->addWidget(Start_Label, 0, 0);
    layout->addWidget(Start_SpinEdit, 0, 1);
    layout->addWidget(Inc_Label, 1, 0);
    layout->addWidget(Inc_SpinEdit, 1, 1);
    layout->addWidget(InsertZero_CheckBox, 2, 0, 1, 3);
    layout->addWidget(TwoPart_CheckBox, 3, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("栏目前"), page), 4, 0);
    layout->addWidget(BeforeAutoNo_SpinEdit, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("位不进行自动编号"), page), 4, 2);
    layout->addWidget(BeforeAutoNo_CheckBox, 5, 0, 1, 3);
    layout->setRowStretch(6, 1);
    // Outside the table-fields variant the start and step boxes are hidden but keep their values,
    // so they can still be read. The casts give the braced list a single element type, which the
    // range-based for needs.
    const bool shown = variant == Variant::TableFields;
    for (QWidget *control : {static_cast<QWidget *>(Start_Label), static_cast<QWidget *>(Inc_Label),
                             static_cast<QWidget *>(Start_SpinEdit), static_cast<QWidget *>(Inc_SpinEdit)})
        control->setVisible(shown);
    return page;
}

// The field box depends on the table box: InputSTable_ComboBoxChange refills it when the user
// picks a table. The page is built in both variants, but DisableConditionPages hides its tab
// unless the dialog is for sub-fields.
QWidget *ConditionDialog::autoInsertPage()
{
    auto *page = named(new QWidget, "AutoInput_TabSheet");
    auto *group = named(new QGroupBox(QStringLiteral("自动插入"), page), "AutoInput_GroupBox");
    InputSTable_ComboBox = comboBox(group, "InputSTable_ComboBox");
    InputSField_ComboBox = comboBox(group, "InputSField_ComboBox");
    InputUpdate_CheckBox = named(new QCheckBox(QStringLiteral("不插入重复数据."), group), "InputUpdate_CheckBox");
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("数据源表"), InputSTable_ComboBox);
    form->addRow(QStringLiteral("数据源表字段"), InputSField_ComboBox);
    form->addRow(InputUpdate_CheckBox);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// The two radio buttons exclude each other because they share the page as parent; moving one into
// a group box would let both be checked at once. Their click handlers open the combo box that goes
// with the chosen button and close the other.
QWidget *ConditionDialog::fillPage()
{
    auto *page = named(new QWidget, "AutoFill_TabSheet");
    SelfFill_RadioButton =
        named(new QRadioButton(QStringLiteral("使用本表内容填充当前表字段"), page), "SelfFill_RadioButton");
    // setChecked does not emit clicked, so this alone opens or closes no combo box; setDefaults
    // calls the handler for that.
    SelfFill_RadioButton->setChecked(true);
    SelfRelation_ComboBox = comboBox(page, "SelfRelation_ComboBox");
    OtherFill_RadioButton =
        named(new QRadioButton(QStringLiteral("使用其它表的内容填充当前表字段"), page), "OtherFill_RadioButton");
    OtherRelation_Label = new QLabel(variant == Variant::SubFields ? QStringLiteral("表名") : QStringLiteral("数据来源表"),
                                     page);
    OtherRelation_ComboBox = comboBox(page, "OtherRelation_ComboBox");
    OtherRelation_DBGridPro = named(new TDBGridPro(page), "OtherRelation_DBGridPro");
    OtherRelation_DBGridPro->SetFixedCols(1);
    auto *layout = new QGridLayout(page);
    layout->addWidget(SelfFill_RadioButton, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("请选择关联字段"), page), 1, 0);
    layout->addWidget(SelfRelation_ComboBox, 1, 1);
    layout->addWidget(OtherFill_RadioButton, 2, 0, 1, 2);
    layout->addWidget(OtherRelation_Label, 3, 0);
    layout->addWidget(OtherRelation_ComboBox, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("请选择填充字段和关联字段"), page), 4, 0, 1, 2);
    layout->addWidget(OtherRelation_DBGridPro, 5, 0, 1, 2);
    layout->setRowStretch(5, 1);
    return page;
}

// Three sources of enumeration values share this page. Their radio buttons are direct children of
// the page, so Qt treats them as one exclusive set, while the list controls sit in a group box of
// their own. enableEnumerationSource opens the controls of the checked source and closes the rest.
QWidget *ConditionDialog::enumerationPage()
{
    auto *page = named(new QWidget, "Enumerate_TabSheet");
    String_RadioButton = named(new QRadioButton(QStringLiteral("使用字符串作为枚举值"), page), "String_RadioButton");
    String_RadioButton->setChecked(true);
    auto *listGroup = named(new QGroupBox(QStringLiteral("枚举值列表"), page), "Enum_GroupBox");
    Enum_ListBox = named(new QListWidget(listGroup), "Enum_ListBox");
    QFont bold = Enum_ListBox->font();
    bold.setBold(true);
    Enum_ListBox->setFont(bold);
    Enum_Edit = named(new QLineEdit(listGroup), "Enum_Edit");
    EnumAppend_Button = named(new QPushButton(QStringLiteral("增加"), listGroup), "EnumAppend_Button");
    EnumDelete_Button = named(new QPushButton(QStringLiteral("删除"), listGroup), "EnumDelete_Button");
    auto *list = new QGridLayout(listGroup);
    list->addWidget(Enum_ListBox, 0, 0, 3, 1);
    list->addWidget(Enum_Edit, 0, 1);
    list->addWidget(EnumAppend_Button, 1, 1);
    list->addWidget(EnumDelete_Button, 2, 1);
    EnumOther_RadioButton =
        named(new QRadioButton(QStringLiteral("使用其它表作为枚举值"), page), "EnumOther_RadioButton");
    EnumOther_ComboBox = comboBox(page, "EnumOther_ComboBox");
    EnumField_ComboBox = comboBox(page, "EnumField_ComboBox");
    MemoTable_RadioButton =
        named(new QRadioButton(QStringLiteral("使用字段表作为枚举值"), page), "MemoTable_RadioButton");
    MemoTable_ComboBox = comboBox(page, "MemoTable_ComboBox");
    // Entries here have the form column@sub-field, as MemoTable_ComboBoxChange writes them, unlike
    // the plain field names in EnumField_ComboBox.
    EnumMemoTableField_ComboBox = comboBox(page, "EnumMemoTableField_ComboBox");
    Condition_Edit = named(new QLineEdit(page), "Condition_Edit");
    Condition_BitBtn = named(new QToolButton(page), "Condition_BitBtn");
    Condition_BitBtn->setText(QStringLiteral("..."));
    auto *layout = new QGridLayout(page);
    layout->addWidget(String_RadioButton, 0, 0, 1, 4);
    layout->addWidget(listGroup, 1, 0, 1, 4);
    layout->addWidget(EnumOther_RadioButton, 2, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("其它表"), page), 3, 0);
    layout->addWidget(EnumOther_ComboBox, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("枚举字段"), page), 3, 2);
    layout->addWidget(EnumField_ComboBox, 3, 3);
    layout->addWidget(MemoTable_RadioButton, 4, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("表名"), page), 5, 0);
    layout->addWidget(MemoTable_ComboBox, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("枚举字段"), page), 5, 2);
    layout->addWidget(EnumMemoTableField_ComboBox, 5, 3);
    layout->addWidget(new QLabel(QStringLiteral("条件"), page), 6, 0);
    auto *condition = new QHBoxLayout;
    condition->addWidget(Condition_Edit);
    condition->addWidget(Condition_BitBtn);
    layout->addLayout(condition, 6, 1, 1, 3);
    return page;
}

// Both field boxes offer the fields of the same table, since MatchTableName_ComboBoxChange fills
// them together. The radio buttons are children of the page, not of the group, and form an
// exclusive pair there.
QWidget *ConditionDialog::matchPage()
{
    auto *page = named(new QWidget, "FieldMatch_TabSheet");
    auto *group = named(new QGroupBox(QStringLiteral("字段匹配"), page), "FieldMatch_GroupBox");
    MatchTableName_ComboBox = comboBox(group, "MatchTableName_ComboBox");
    MatchRelationField_ComboBox = comboBox(group, "MatchRelationField_ComboBox");
    MatchField_ComboBox = comboBox(group, "MatchField_ComboBox");
    MatchField_Label = new QLabel(
        variant == Variant::SubFields ? QStringLiteral("匹配字段") : QStringLiteral("选择匹配字段"), group);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("表名"), MatchTableName_ComboBox);
    form->addRow(QStringLiteral("关联字段"), MatchRelationField_ComboBox);
    form->addRow(MatchField_Label, MatchField_ComboBox);
    ReplaceField_RadioButton = named(new QRadioButton(QStringLiteral("以匹配字段的内容替换当前字段的内容"), page),
                                     "ReplaceField_RadioButton");
    ReplaceField_RadioButton->setChecked(true);
    MatchFF_RadioButton = named(
        new QRadioButton(QStringLiteral("以“当前字段+匹配字段”的方式替换当前字段的内容"), page), "MatchFF_RadioButton");
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(ReplaceField_RadioButton);
    layout->addWidget(MatchFF_RadioButton);
    layout->addStretch();
    return page;
}

// Each box holds its value within 0 to 255 and starts at 0, the state setDefaults returns both to
// when the range is switched on.
QWidget *ConditionDialog::rangePage()
{
    auto *page = named(new QWidget, "Range_TabSheet");
    Min_SpinEdit = spinEdit(page, "Min_SpinEdit", 0, 255, 0);
    Max_SpinEdit = spinEdit(page, "Max_SpinEdit", 0, 255, 0);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("最小值"), Min_SpinEdit);
    form->addRow(QStringLiteral("最大值"), Max_SpinEdit);
    return page;
}

// The value has two controls, a fixed list and a free text. showLockValue shows the one that suits
// the selected member: the list for a Boolean member, the text for the other kinds.
QWidget *ConditionDialog::lockPage()
{
    auto *page = named(new QWidget, "DMRecord_TabSheet");
    auto *group = named(new QGroupBox(QStringLiteral("禁止修改当前记录"), page), "DMRecord_GroupBox");
    DMCondition_ComboBox = comboBox(group, "DMCondition_ComboBox");
    // The limit sits on the inner line edit, which exists because this box is editable. Typing
    // stops at 50 characters.
    DMCondition_ComboBox->lineEdit()->setMaxLength(lockTextLength);
    // Not editable, so the user can choose only from the items showLockValue supplies.
    DMValue_ComboBox = comboBox(group, "DMValue_ComboBox", false);
    DMValue_MaskEdit = named(new QLineEdit(group), "DMValue_MaskEdit");
    DMValue_MaskEdit->setMaxLength(lockTextLength);
    Format_Button = named(new QPushButton(QStringLiteral("格式"), group), "Format_Button");
    auto *layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("字段条件"), group), 0, 0);
    layout->addWidget(DMCondition_ComboBox, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("字段内容"), group), 1, 0);
    layout->addWidget(DMValue_ComboBox, 1, 1);
    layout->addWidget(DMValue_MaskEdit, 2, 1);
    layout->addWidget(Format_Button, 2, 2);
    // The text edit is the one shown until showLockValue has a member to judge by. Each control
    // has a row of its own, and the hidden one takes no space.
    DMValue_ComboBox->hide();
    auto *outer = new QVBoxLayout(page);
    outer->addWidget(group);
    outer->addStretch();
    return page;
}

} // namespace inputcond
