// The quick-report dialog's controls and their layout on five pages; what
// they do lives in Unit_QuickReport_Logic.cpp and Unit_QuickReport_Create.cpp.
#include "designer/Unit_QuickReport.h"

#include "TnGrid/TnStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Creates the dialog's controls page by page, stores them in fields and lays them out, then
// connects their signals to the handlers. The constructor calls the page builders first, because
// the connections dereference the fields they fill. Starting states are set by hand in the
// builders, before any signal is connected. The combo boxes get no entries here, so they must be
// filled before their choices mean anything.
template <typename Widget, typename... Arguments>
Widget *named(QWidget *parent, const char *name, Arguments &&...arguments)
{
    // The parent goes last because Qt's widget constructors take it after the caption; without
    // extra arguments this becomes Widget(parent).
    auto *widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QSpinBox *upDown(QWidget *parent, const char *name, int minimum, int maximum, int value)
{
    QSpinBox *box = named<QSpinBox>(parent, name);
    // Range first: a new QSpinBox accepts only 0 to 99, so a larger start value set before it
    // would be cut.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

} // namespace

// A pointer kept here is valid only until the dialog closes, since closing deletes the object.
TForm_QuickReport *Form_QuickReport = nullptr;

// In the initializer the outer `context` is the member and the inner one the parameter. Inside the
// body the plain name still means the parameter, which has been moved from, so code added there
// must use this->context.
TForm_QuickReport::TForm_QuickReport(QWidget *owner, quickreport::QuickReportContext context)
    : QDialog(owner), context(std::move(context))
{
    setObjectName(QStringLiteral("Form_QuickReport"));
    setWindowTitle(QStringLiteral("快速报表制作"));
    // Closing destroys the dialog, so it must be created with new, and its controls must not be
    // read after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(702, 545);
    auto *pages = named<QTabWidget>(this, "PageControl1");
    // The builders return pages without a parent; addTab hands them to the tab widget, which then
    // owns them.
    pages->addTab(buildInfoPage(), QStringLiteral("报表信息"));
    pages->addTab(buildFieldPage(), QStringLiteral("字段信息"));
    pages->addTab(buildGroupPage(), QStringLiteral("分组"));
    pages->addTab(buildConditionPage(), QStringLiteral("打印条件"));
    CreateReport_Button = named<QPushButton>(this, "CreateReport_Button", QStringLiteral("创建报表"));
    PrintPreview_Button = named<QPushButton>(this, "PrintPreview_Button", QStringLiteral("打印预览"));
    PrintPreview_Button->setEnabled(false);
    GroupCancel_Button = named<QPushButton>(this, "GroupCancel_Button", QStringLiteral("返回"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {CreateReport_Button, PrintPreview_Button, GroupCancel_Button})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    // The lambdas drop the signal's argument, such as the checked flag, so the handlers are called
    // without it. Passing `this` as context ends the connections when the dialog is destroyed.
    connect(CreateReport_Button, &QPushButton::clicked, this, [this] { CreateReport_ButtonClick(); });
    connect(PrintPreview_Button, &QPushButton::clicked, this, [this] { PrintPreview_ButtonClick(); });
    connect(GroupCancel_Button, &QPushButton::clicked, this, [this] { GroupCancel_ButtonClick(); });
    // activated and clicked fire only on user action, so choosing a paper or setting the
    // orientation from code does not run these handlers.
    connect(Paper_ComboBox, &QComboBox::activated, this, [this] { Paper_ComboBoxClick(); });
    connect(Orientation_CheckBox, &QCheckBox::clicked, this, [this] { Orientation_CheckBoxClick(); });
    // toggled also fires when code changes an option, which keeps dependent controls in step
    // either way. Switching a radio pair emits it twice, once from each button, so
    // ApplyOptionStates has to give the same result when repeated. The list type is spelled out
    // because check boxes and radio buttons have different pointer types.
    for (QAbstractButton *option :
         std::initializer_list<QAbstractButton *>{SelectDate_CheckBox, SNAuto_CheckBox, Group_RadioButton,
                                                  NoGroup_RadioButton, Grid_RadioButton, Piece_RadioButton,
                                                  Piece_CheckBox, addField_RadioButton, AddQueto_RadioButton})
        connect(option, &QAbstractButton::toggled, this, [this] { ApplyOptionStates(); });
    connect(SelectAll_CheckBox, &QCheckBox::clicked, this, [this] { SelectAll_CheckBoxClick(); });
    connect(Up_BitBtn, &QPushButton::clicked, this, [this] { Up_BitBtnClick(); });
    connect(Down_BitBtn, &QPushButton::clicked, this, [this] { Down_BitBtnClick(); });
    // Unlike activated, this signal also fires from code: when the first field is added to the
    // empty list, and with index -1 when the list is cleared.
    connect(Field_ComboBox, &QComboBox::currentIndexChanged, this, [this] { Field_ComboBoxChange(); });
    connect(Append_Button, &QPushButton::clicked, this, [this] { Append_ButtonClick(); });
    connect(Modify_Button, &QPushButton::clicked, this, [this] { Modify_ButtonClick(); });
}

// Controls become children of the page as they are created, so the Tab key follows creation order,
// not the rows laid out below. Piece_CheckBox, for example, sits in the first row but is reached
// after InsertPageNumber_CheckBox.
QWidget *TForm_QuickReport::buildInfoPage()
{
    auto *page = new QWidget;
    // These two are the page's only radio buttons and share it as parent, so Qt makes them
    // exclusive without a button group.
    Grid_RadioButton = named<QRadioButton>(page, "Grid_RadioButton", QStringLiteral("表格式"));
    Grid_RadioButton->setChecked(true);
    Piece_RadioButton = named<QRadioButton>(page, "Piece_RadioButton", QStringLiteral("工资条式"));
    ReportName_Edit = named<QLineEdit>(page, "ReportName_Edit");
    SNAuto_CheckBox = named<QCheckBox>(page, "SNAuto_CheckBox", QStringLiteral("使用自动打印序号"));
    InsertPageNumber_CheckBox = named<QCheckBox>(page, "InsertPageNumber_CheckBox", QStringLiteral("插入页码（页数）"));
    Piece_CheckBox = named<QCheckBox>(page, "Piece_CheckBox", QStringLiteral("工资条式报表统计数据"));
    Title_Edit = named<QLineEdit>(page, "Title_Edit", QStringLiteral("报表标题名称"));
    UnderLine_CheckBox = named<QCheckBox>(page, "UnderLine_CheckBox", QStringLiteral("标题加下划线"));
    RepeatTitle_CheckBox = named<QCheckBox>(page, "RepeatTitle_CheckBox", QStringLiteral("每页重复打印报表标题"));
    HeaderFont_ComboBox = named<QComboBox>(page, "HeaderFont_ComboBox");
    HeaderFontsize_Edit = upDown(page, "HeaderFontsize_Edit", 1, 72, 16);
    GridFont_ComboBox = named<QComboBox>(page, "GridFont_ComboBox");
    GridFontsize_Edit = upDown(page, "GridFontsize_Edit", 1, 72, 10);
    LineHeight_MaskEdit = upDown(page, "LineHeight_MaskEdit", 1, 50, 5);
    // QSpinBox keeps its line edit protected, so it is fetched as a child object. Making it
    // read-only blocks typing while the arrows still step from 1 to 50. At the rate in the
    // tooltip, the starting 5 millimetres come to about 19 pixels.
    LineHeight_MaskEdit->findChild<QLineEdit *>()->setReadOnly(true);
    LineHeight_MaskEdit->setToolTip(QStringLiteral(" 1 毫米 = 3.781 象素 "));
    Paper_ComboBox = named<QComboBox>(page, "Paper_ComboBox");
    // The size starts as A4 portrait, in millimetres. These are plain line edits, so their text
    // has to be converted to numbers wherever it is used.
    PaperWidth_MaskEdit = named<QLineEdit>(page, "PaperWidth_MaskEdit", QStringLiteral("210"));
    Paperheight_MaskEdit = named<QLineEdit>(page, "Paperheight_MaskEdit", QStringLiteral("297"));
    Orientation_CheckBox = named<QCheckBox>(page, "Orientation_CheckBox", QStringLiteral("纸张横排："));
    // Each margin is bounded on its own from 1 to 500: zero cannot be entered, and the limit takes
    // no account of the paper size.
    Top_MaskEdit = upDown(page, "Top_MaskEdit", 1, 500, 10);
    Bottom_MaskEdit = upDown(page, "Bottom_MaskEdit", 1, 500, 10);
    Left_MaskEdit = upDown(page, "Left_MaskEdit", 1, 500, 10);
    Right_MaskEdit = upDown(page, "Right_MaskEdit", 1, 500, 10);
    HeaderLeft_Edit = named<QLineEdit>(page, "HeaderLeft_Edit", QStringLiteral("填报单位："));
    HeaderMiddle_Edit = named<QLineEdit>(page, "HeaderMiddle_Edit", QStringLiteral("制表日期："));
    HeaderRight_Edit = named<QLineEdit>(page, "HeaderRight_Edit");
    Date_ComboBox = named<QComboBox>(page, "Date_ComboBox");
    SelectDate_CheckBox = named<QCheckBox>(page, "SelectDate_CheckBox", QStringLiteral("自选日期"));
    Date_DateTimePicker = named<QDateEdit>(page, "Date_DateTimePicker");
    // Matches SelectDate_CheckBox, which starts unchecked; no signal is connected yet that could
    // set this.
    Date_DateTimePicker->setEnabled(false);
    FooterLeft_Edit = named<QLineEdit>(page, "FooterLeft_Edit", QStringLiteral("负责人"));
    FooterMiddle_Edit = named<QLineEdit>(page, "FooterMiddle_Edit", QStringLiteral("复核"));
    FooterRight_Edit = named<QLineEdit>(page, "FooterRight_Edit", QStringLiteral("制表人"));

    auto *form = new QFormLayout(page);
    // Returns a row without a parent, which addRow then takes over. The widgets already belong to
    // the page, so the row only places them.
    auto line = [](std::initializer_list<QWidget *> widgets) {
        auto *row = new QHBoxLayout;
        for (QWidget *widget : widgets)
            row->addWidget(widget);
        return row;
    };
    form->addRow(QStringLiteral("报表样式"), line({Grid_RadioButton, Piece_RadioButton, Piece_CheckBox}));
    form->addRow(QStringLiteral("报表文件名称"), line({ReportName_Edit, SNAuto_CheckBox, InsertPageNumber_CheckBox}));
    form->addRow(QStringLiteral("报表标题"), line({Title_Edit, UnderLine_CheckBox, RepeatTitle_CheckBox}));
    form->addRow(QStringLiteral("标题字体"), line({HeaderFont_ComboBox, HeaderFontsize_Edit}));
    form->addRow(QStringLiteral("表格字体"), line({GridFont_ComboBox, GridFontsize_Edit, LineHeight_MaskEdit}));
    form->addRow(QStringLiteral("纸张"),
                 line({Paper_ComboBox, PaperWidth_MaskEdit, Paperheight_MaskEdit, Orientation_CheckBox}));
    form->addRow(QStringLiteral("边距（上下左右）"), line({Top_MaskEdit, Bottom_MaskEdit, Left_MaskEdit, Right_MaskEdit}));
    form->addRow(QStringLiteral("表头"), line({HeaderLeft_Edit, HeaderMiddle_Edit, HeaderRight_Edit}));
    form->addRow(QStringLiteral("日期"), line({Date_ComboBox, SelectDate_CheckBox, Date_DateTimePicker}));
    form->addRow(QStringLiteral("表尾"), line({FooterLeft_Edit, FooterMiddle_Edit, FooterRight_Edit}));
    return page;
}

QWidget *TForm_QuickReport::buildFieldPage()
{
    auto *page = new QWidget;
    ReportAdjust_StringGrid = named<TTnStringGrid>(page, "ReportAdjust_StringGrid");
    SelectAll_CheckBox = named<QCheckBox>(page, "SelectAll_CheckBox", QStringLiteral("全选"));
    Up_BitBtn = named<QPushButton>(page, "Up_BitBtn", QStringLiteral("▲"));
    Down_BitBtn = named<QPushButton>(page, "Down_BitBtn", QStringLiteral("▼"));
    Collect_GroupBox = named<QGroupBox>(page, "Collect_GroupBox", QStringLiteral("统计类型"));
    // The parent is the group box, not the page, because Qt makes radio buttons exclusive among
    // siblings: exactly these four form one choice.
    Sum_RadioButton = named<QRadioButton>(Collect_GroupBox, "Sum_RadioButton", QStringLiteral("合计值"));
    Sum_RadioButton->setChecked(true);
    Avg_RadioButton = named<QRadioButton>(Collect_GroupBox, "Avg_RadioButton", QStringLiteral("平均值"));
    Min_RadioButton = named<QRadioButton>(Collect_GroupBox, "Min_RadioButton", QStringLiteral("最小值"));
    Max_RadioButton = named<QRadioButton>(Collect_GroupBox, "Max_RadioButton", QStringLiteral("最大值"));
    auto *kinds = new QHBoxLayout(Collect_GroupBox);
    for (QRadioButton *kind : {Sum_RadioButton, Avg_RadioButton, Min_RadioButton, Max_RadioButton})
        kinds->addWidget(kind);
    auto *side = new QVBoxLayout;
    side->addWidget(SelectAll_CheckBox);
    side->addWidget(Up_BitBtn);
    side->addWidget(Down_BitBtn);
    side->addStretch();
    auto *top = new QHBoxLayout;
    // Stretch 1 gives the grid the spare width, while the column with the check box and arrows
    // keeps its natural size.
    top->addWidget(ReportAdjust_StringGrid, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(Collect_GroupBox);
    return page;
}

QWidget *TForm_QuickReport::buildGroupPage()
{
    auto *page = new QWidget;
    // Both buttons are children of the page and stay outside Group_GroupBox, so they remain usable
    // while the box is disabled.
    NoGroup_RadioButton = named<QRadioButton>(page, "NoGroup_RadioButton", QStringLiteral("本报表不需要进行分组打印"));
    NoGroup_RadioButton->setChecked(true);
    Group_RadioButton = named<QRadioButton>(page, "Group_RadioButton", QStringLiteral("本报表需要进行分组打印"));
    Group_GroupBox = named<QGroupBox>(page, "Group_GroupBox", QStringLiteral("分组打印设置"));
    // Disabling the box disables the controls inside it as well, in line with NoGroup_RadioButton
    // being checked.
    Group_GroupBox->setEnabled(false);
    GroupFieldName_ComboBox = named<QComboBox>(Group_GroupBox, "GroupFieldName_ComboBox");
    // The user may type a name that is not in the list, so the field must be read from the current
    // text, not from the current index.
    GroupFieldName_ComboBox->setEditable(true);
    NewPageOnNewGruop_CheckBox =
        named<QCheckBox>(Group_GroupBox, "NewPageOnNewGruop_CheckBox", QStringLiteral("每组打印结束后总是换页(&P)"));
    NewPageOnNewGruop_CheckBox->setChecked(true);
    SNRestNewGroup_CheckBox =
        named<QCheckBox>(Group_GroupBox, "SNRestNewGroup_CheckBox", QStringLiteral("打印序号时按分组重排"));
    // This is the check box's own flag, separate from that of the group box: enabling the box
    // alone leaves it disabled, and it needs its own setEnabled(true).
    SNRestNewGroup_CheckBox->setEnabled(false);
    GroupBefore_Edit = named<QLineEdit>(Group_GroupBox, "GroupBefore_Edit", QStringLiteral("部门："));
    auto *settings = new QFormLayout(Group_GroupBox);
    settings->addRow(QStringLiteral("分组字段"), GroupFieldName_ComboBox);
    settings->addRow(NewPageOnNewGruop_CheckBox);
    settings->addRow(SNRestNewGroup_CheckBox);
    settings->addRow(QStringLiteral("分组标题"), GroupBefore_Edit);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(NoGroup_RadioButton);
    layout->addWidget(Group_RadioButton);
    layout->addWidget(Group_GroupBox);
    layout->addStretch();
    return page;
}

QWidget *TForm_QuickReport::buildConditionPage()
{
    auto *page = new QWidget;
    // The two radio buttons choose between adding a field expression and adding a symbol; as
    // siblings on this page they exclude each other.
    addField_RadioButton = named<QRadioButton>(page, "addField_RadioButton", QStringLiteral("添加字段表达式"));
    addField_RadioButton->setChecked(true);
    AddQueto_RadioButton = named<QRadioButton>(page, "AddQueto_RadioButton", QStringLiteral("添加符号"));
    Field_ComboBox = named<QComboBox>(page, "Field_ComboBox");
    Condition_ComboBox = named<QComboBox>(page, "Condition_ComboBox");
    Content_MaskEdit = named<QLineEdit>(page, "Content_MaskEdit");
    Content_ComboBox = named<QComboBox>(page, "Content_ComboBox");
    // The edit and this combo box share one grid cell as alternative inputs. The explicit hide is
    // needed because a child that was not hidden appears together with its page.
    Content_ComboBox->hide();
    Connect_ComboBox = named<QComboBox>(page, "Connect_ComboBox");
    Queto_ComboBox = named<QComboBox>(page, "Queto_ComboBox");
    Format_Button = named<QPushButton>(page, "Format_Button", QStringLiteral("格式"));
    Format_Button->setEnabled(false);
    Append_Button = named<QPushButton>(page, "Append_Button", QStringLiteral("增加"));
    Modify_Button = named<QPushButton>(page, "Modify_Button", QStringLiteral("清除"));
    Memo1 = named<QPlainTextEdit>(page, "Memo1");
    // Read-only stops typing but not setPlainText or other calls from code, so the condition text
    // can still be built by the handlers.
    Memo1->setReadOnly(true);
    auto *grid = new QGridLayout;
    const QStringList titles = {QStringLiteral("字段名称"), QStringLiteral("查询条件"), QStringLiteral("查询值"),
                                QStringLiteral("连接符"), QStringLiteral("符号")};
    // The titles fill row 0 by position and must stay in the order of the columns used in row 1:
    // titles[2] stands above the value controls and titles[4] above Queto_ComboBox.
    for (int i = 0; i < titles.size(); ++i)
        grid->addWidget(new QLabel(titles[i], page), 0, i);
    // Column 2 holds three widgets, so they get a row layout of their own; whichever input is
    // visible takes the place beside Format_Button.
    auto *value = new QHBoxLayout;
    value->addWidget(Content_MaskEdit);
    value->addWidget(Content_ComboBox);
    value->addWidget(Format_Button);
    grid->addWidget(Field_ComboBox, 1, 0);
    grid->addWidget(Condition_ComboBox, 1, 1);
    grid->addLayout(value, 1, 2);
    grid->addWidget(Connect_ComboBox, 1, 3);
    grid->addWidget(Queto_ComboBox, 1, 4);
    auto *modes = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{addField_RadioButton, AddQueto_RadioButton, Append_Button,
                                                            Modify_Button})
        modes->addWidget(widget);
    auto *layout = new QVBoxLayout(page);
    // The mode row, the grid layout and the text are stacked in this order; addLayout also makes
    // the page's layout the owner of the first two, which were created without a parent.
    layout->addLayout(modes);
    layout->addLayout(grid);
    layout->addWidget(Memo1);
    return page;
}
