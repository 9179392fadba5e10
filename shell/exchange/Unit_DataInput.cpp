// The import wizard: its pages, the first page's controls and the walk
// through the pages of each mode; see Unit_DataInput.h. The source, the
// conditions and 完成 have files of their own (DataInputSource.cpp,
// DataInputConditions.cpp, DataInputFinish.cpp).
#include "shell/exchange/Unit_DataInput.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Error.h"
#include "platform/db/access/AccessFile.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/query/WidgetPlaces.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>

// Leads the user through an import as a wizard of five stacked pages. The radio buttons of the
// first page set the mode, PageSequence turns it into an ordered list of pages, and the Next and
// Previous handlers look up the current page in that list to find its neighbour. Since the list is
// worked out anew at each move, the mode is stored nowhere but in the buttons. The chosen file is
// held in sourceFile and kind, which File_ButtonClick sets together and CheckFileName tests before
// the source is opened. The grids show data through DataSource members, which the destructor must
// detach first.
TForm_DataInput *Form_DataInput = nullptr;

namespace {

// The group boxes are centred in the 676 wide form: 28 on the left plus 620 leaves 28 on the
// right.
constexpr int groupLeft = 28;
constexpr int groupTop = 30;
constexpr int groupWidth = 620;

QComboBox *editableBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // Being editable, the box can hold text that is none of its entries, so code that resets it
    // has to empty the text too.
    box->setEditable(true);
    return box;
}

// One page of the book: a widget over the wizard's page area.
QWidget *addPage(QStackedWidget &book)
{
    auto *page = new QWidget(&book);
    // A page's index comes from the order of the addPage calls. It must match the Page enum,
    // because showPage hands the enum value straight to setCurrentIndex.
    book.addWidget(page);
    return page;
}

QLabel *label(const QString &text, QWidget *parent, const QRect &place)
{
    auto *shown = new QLabel(text, parent);
    shown->setGeometry(place);
    return shown;
}

// Both buttons of a group unchecked, which exclusive buttons refuse.
void clearBoth(QRadioButton *first, QRadioButton *second)
{
    for (QRadioButton *button : {first, second}) {
        // Qt ignores unchecking the checked button of an auto-exclusive group, so the property is
        // lifted for the change. It is set again afterwards, so that checking one button still
        // unchecks its neighbour.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace

TForm_DataInput::TForm_DataInput(TForm_Tablinum *owner)
    : OpeningDialog(owner), Previous_Button(new QPushButton(QStringLiteral("上一步"), this)),
      Next_Button(new QPushButton(QStringLiteral("下一步"), this)),
      Finish_Button(new QPushButton(QStringLiteral("完成"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), Notebook1(new QStackedWidget(this)),
      window(*owner)
{
    setObjectName(QStringLiteral("Form_DataInput"));
    setWindowTitle(QStringLiteral("数据导入"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(676, 460);
    FormLook::centreOnDesktop(*this);

    // The pages are built in the order of the Page enum: file, source, mapping, conditions,
    // relations. This isn't the order in which the user meets them; see PageSequence.
    QWidget *page0 = addPage(*Notebook1);
    GroupBox1 = new QGroupBox(QStringLiteral("来源数据库文件选择"), page0);
    File_Edit = new QLineEdit(GroupBox1);
    File_Button = new QPushButton(QStringLiteral("..."), GroupBox1);
    UserName_Edit = new QLineEdit(GroupBox1);
    Password_Edit = new QLineEdit(GroupBox1);
    NoPassword_CheckBox = new QCheckBox(QStringLiteral("允许空白密码"), GroupBox1);
    FillMode_GroupBox = new QGroupBox(QStringLiteral("数据填充方式"), GroupBox1);
    AppendData_RadioButton = new QRadioButton(QStringLiteral("将数据追加在本表中"), FillMode_GroupBox);
    UpdateData_RadioButton = new QRadioButton(QStringLiteral("更新本表数据"), FillMode_GroupBox);
    AppendMode_GroupBox = new QGroupBox(QStringLiteral("数据添加方式"), GroupBox1);
    AppendAlldata_RadioButton = new QRadioButton(QStringLiteral("添加源表所有数据"), AppendMode_GroupBox);
    AppendContinue_RadioButton = new QRadioButton(QStringLiteral("添加指定范围的源表数据"), AppendMode_GroupBox);
    UpdateMode_GroupBox = new QGroupBox(QStringLiteral("数据更新方式"), GroupBox1);
    UpDateAll_RadioButton = new QRadioButton(QStringLiteral("无关联条件更新数据"), UpdateMode_GroupBox);
    UpdateCondition_RadioButton = new QRadioButton(QStringLiteral("有关联条件更新数据"), UpdateMode_GroupBox);
    label(QStringLiteral("文件名"), GroupBox1, {20, 32, 60, 20});
    label(QStringLiteral("用户名"), GroupBox1, {20, 68, 60, 20});
    label(QStringLiteral("密码"), GroupBox1, {290, 68, 50, 20});

    QWidget *page1 = addPage(*Notebook1);
    GroupBox2 = new QGroupBox(QStringLiteral("来源表表名选择"), page1);
    Source_ComboBox = new QComboBox(GroupBox2);
    GroupBox3 = new QGroupBox(QStringLiteral("来源表数据"), page1);
    Source_DBgrid = new TDBGridTn(GroupBox3);
    label(QStringLiteral("来源表表名"), GroupBox2, {20, 24, 80, 20});

    QWidget *page2 = addPage(*Notebook1);
    GroupBox4 = new QGroupBox(QStringLiteral("数据表填充数据栏目选择"), page2);
    SelectField_DBGridTn = new TDBGridTn(GroupBox4);
    label(QStringLiteral("说明：“来源字段名称”]为空时表示不插入或不更新数据。"), GroupBox4, {10, 332, 600, 20});

    QWidget *page3 = addPage(*Notebook1);
    GroupBox5 = new QGroupBox(QStringLiteral("数据添加条件"), page3);
    Field_ListView = new QTreeWidget(GroupBox5);
    Field_ComboBox = editableBox(GroupBox5);
    Condition_ComboBox = editableBox(GroupBox5);
    Content_Edit = new QLineEdit(GroupBox5);
    Connect_ComboBox = editableBox(GroupBox5);
    Append_Button = new QPushButton(QStringLiteral("增加"), GroupBox5);
    Delete_Button = new QPushButton(QStringLiteral("删除"), GroupBox5);
    label(QStringLiteral("字段名称"), GroupBox5, {400, 22, 100, 20});
    label(QStringLiteral("查询条件"), GroupBox5, {400, 76, 100, 20});
    label(QStringLiteral("查询内容"), GroupBox5, {400, 130, 100, 20});
    label(QStringLiteral("连接符"), GroupBox5, {400, 184, 100, 20});

    QWidget *page4 = addPage(*Notebook1);
    GroupBox6 = new QGroupBox(QStringLiteral("关联字段定义"), page4);
    Update_DBGridPro = new TDBGridPro(GroupBox6);
    label(QStringLiteral("说明定义：只有将本表的栏目与源表字段关联，才能更新本表。"), GroupBox6, {10, 332, 600, 20});

    layOut();
    // Read-only, so the shown name changes through File_ButtonClick alone and stays in step with
    // sourceFile and kind.
    File_Edit->setReadOnly(true);
    Password_Edit->setEchoMode(QLineEdit::Password);
    // These defaults are set before the signals are connected, so no handler runs for them. The
    // direct call of AppendData_RadioButtonClick then brings the groups into the append state,
    // with the update pair disabled and unchecked.
    AppendData_RadioButton->setChecked(true);
    AppendAlldata_RadioButton->setChecked(true);
    UpDateAll_RadioButton->setChecked(true);
    AppendData_RadioButtonClick();
    Field_ListView->setRootIsDecorated(false);
    Field_ListView->setHeaderLabels({QStringLiteral("字段名称"), QStringLiteral("查询条件"), QStringLiteral("查询内容"),
                                     QStringLiteral("连接符")});
    // The widths add up to 372, which fits the 380 wide list.
    const int widths[] = {125, 60, 127, 60};
    for (int column = 0; column < 4; ++column) {
        Field_ListView->setColumnWidth(column, widths[column]);
        if (column == 1 || column == 2)
            Field_ListView->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    Source_DBgrid->SetReadOnly(true);
    // The grids are bound to the DataSource members here, before there is any data set to show;
    // the members stay the same while the data behind them changes.
    Source_DBgrid->SetDataSource(&sourceSource);
    SelectField_DBGridTn->SetDataSource(&fieldSelectionSource);
    Update_DBGridPro->SetDataSource(&relationSource);
    // The two grids have different classes, so the casts give the braced list the one element type
    // it needs.
    for (TCustomDBGridTn *grid : {static_cast<TCustomDBGridTn *>(SelectField_DBGridTn),
                                  static_cast<TCustomDBGridTn *>(Update_DBGridPro)}) {
        using namespace DBGridTn;
        grid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
                         | dgAlwaysShowSelection | dgCancelOnExit);
    }
    showPage(FilePage);

    connect(File_Button, &QPushButton::clicked, this, ui::guarded([this] { File_ButtonClick(); }));
    connect(NoPassword_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { NoPassword_CheckBoxClick(); }));
    // A change of mode makes both buttons emit toggled, one with true and one with false. Without
    // the test of on, both handlers would run and the later one would decide which group is
    // enabled.
    connect(AppendData_RadioButton, &QRadioButton::toggled, this, ui::guarded([this](bool on) {
                if (on)
                    AppendData_RadioButtonClick();
            }));
    connect(UpdateData_RadioButton, &QRadioButton::toggled, this, ui::guarded([this](bool on) {
                if (on)
                    UpdateData_RadioButtonClick();
            }));
    connect(Next_Button, &QPushButton::clicked, this, ui::guarded([this] { Next_ButtonClick(); }));
    connect(Previous_Button, &QPushButton::clicked, this, ui::guarded([this] { Previous_ButtonClick(); }));
    connect(Finish_Button, &QPushButton::clicked, this, ui::guarded([this] { Finish_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from a choice by the user, not from code filling the box, so
    // loading the table names doesn't trigger a change of table.
    connect(Source_ComboBox, &QComboBox::activated, this, ui::guarded([this](int) { Source_ComboBoxChange(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Delete_Button, &QPushButton::clicked, this, ui::guarded([this] { Delete_ButtonClick(); }));
}

// The grids let go of their sources before the data sets go.
TForm_DataInput::~TForm_DataInput()
{
    // The DataSource members and data sets are destroyed right after this body, but the grids are
    // child widgets that live until the base class destructor deletes them. Still attached, they
    // would point at destroyed objects in between.
    Source_DBgrid->SetDataSource(nullptr);
    SelectField_DBGridTn->SetDataSource(nullptr);
    Update_DBGridPro->SetDataSource(nullptr);
}

void TForm_DataInput::layOut()
{
    const int width = groupWidth;
    // Places are relative to each widget's parent. On the source page GroupBox3 starts at 30 + 70
    // = 100, ten below the end of GroupBox2, and ends at 390 like the full-height groups, inside
    // the 400 high page area. Next_Button and Finish_Button share one place, which works because
    // showPage makes just one of them visible.
    QueryForms::placeWidgets({
        {Notebook1, "Notebook1", {0, 0, 676, 400}},
        {GroupBox1, "GroupBox1", {groupLeft, groupTop, width, 360}},
        {File_Edit, "File_Edit", {90, 30, 440, 24}},
        {File_Button, "File_Button", {540, 30, 30, 24}},
        {UserName_Edit, "UserName_Edit", {90, 66, 180, 24}},
        {Password_Edit, "Password_Edit", {340, 66, 180, 24}},
        {NoPassword_CheckBox, "NoPassword_CheckBox", {90, 100, 200, 22}},
        {FillMode_GroupBox, "FillMode_GroupBox", {20, 134, 580, 60}},
        {AppendData_RadioButton, "AppendData_RadioButton", {20, 26, 250, 22}},
        {UpdateData_RadioButton, "UpdateData_RadioButton", {300, 26, 250, 22}},
        {AppendMode_GroupBox, "AppendMode_GroupBox", {20, 204, 580, 60}},
        {AppendAlldata_RadioButton, "AppendAlldata_RadioButton", {20, 26, 250, 22}},
        {AppendContinue_RadioButton, "AppendContinue_RadioButton", {300, 26, 250, 22}},
        {UpdateMode_GroupBox, "UpdateMode_GroupBox", {20, 274, 580, 60}},
        {UpDateAll_RadioButton, "UpDateAll_RadioButton", {20, 26, 250, 22}},
        {UpdateCondition_RadioButton, "UpdateCondition_RadioButton", {300, 26, 250, 22}},
        {GroupBox2, "GroupBox2", {groupLeft, groupTop, width, 60}},
        {Source_ComboBox, "Source_ComboBox", {110, 22, 300, 24}},
        {GroupBox3, "GroupBox3", {groupLeft, groupTop + 70, width, 290}},
        {Source_DBgrid, "Source_DBgrid", {10, 22, 600, 258}},
        {GroupBox4, "GroupBox4", {groupLeft, groupTop, width, 360}},
        {SelectField_DBGridTn, "SelectField_DBGridTn", {10, 22, 600, 304}},
        {GroupBox5, "GroupBox5", {groupLeft, groupTop, width, 360}},
        {Field_ListView, "Field_ListView", {10, 22, 380, 326}},
        {Field_ComboBox, "Field_ComboBox", {400, 42, 200, 24}},
        {Condition_ComboBox, "Condition_ComboBox", {400, 96, 200, 24}},
        {Content_Edit, "Content_Edit", {400, 150, 200, 24}},
        {Connect_ComboBox, "Connect_ComboBox", {400, 204, 200, 24}},
        {Append_Button, "Append_Button", {400, 250, 90, 28}},
        {Delete_Button, "Delete_Button", {510, 250, 90, 28}},
        {GroupBox6, "GroupBox6", {groupLeft, groupTop, width, 360}},
        {Update_DBGridPro, "Update_DBGridPro", {10, 22, 600, 304}},
        {Previous_Button, "Previous_Button", {300, 414, 84, 28}},
        {Next_Button, "Next_Button", {396, 414, 84, 28}},
        {Finish_Button, "Finish_Button", {396, 414, 84, 28}},
        {Cancel_Button, "Cancel_Button", {492, 414, 84, 28}},
    });
}

void TForm_DataInput::Warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
}

void TForm_DataInput::Refuse(const QString &text)
{
    Warn(text);
    // Thrown after the box is closed, so the user has read the reason before the handler is left.
    // Callers need no return after Refuse.
    throw db::Abort();
}

// Everything the wizard shows is built as the user walks its pages.
void TForm_DataInput::FormActivate() {}

void TForm_DataInput::File_ButtonClick()
{
    const QString path = ui::chooseOpenFile(this, QStringLiteral("导入数据表"), Unit_Initialize::CurSystemPath,
                                            ImportSource::fileFilter());
    // A cancelled dialog leaves an earlier choice of file as it was.
    if (path.isEmpty())
        return;
    const std::optional<ImportSource::Kind> chosen = ImportSource::kindOfFile(path);
    // Any other file of the Access type (a metadata store of a system, say)
    // would be opened for writing by the reader of its connection text.
    if (!chosen || (*chosen == ImportSource::Access && !db::access::hasAccessSignature(path))) {
        Warn(QStringLiteral("不能导入这种类型的文件，请检查！"));
        return;
    }
    // Assigned after the checks, so a refused file doesn't disturb the one chosen before. The full
    // path is kept here, while the edit shows the bare file name.
    sourceFile = QFileInfo(path).absoluteFilePath();
    kind = chosen;
    File_Edit->setText(QFileInfo(path).fileName());
}

void TForm_DataInput::NoPassword_CheckBoxClick()
{
    const bool blank = NoPassword_CheckBox->isChecked();
    // Clears the password instead of just disabling the edit, so unchecking the box later brings
    // back an empty edit and not the old text.
    if (blank)
        Password_Edit->clear();
    Password_Edit->setEnabled(!blank);
}

void TForm_DataInput::AppendData_RadioButtonClick()
{
    AppendMode_GroupBox->setEnabled(true);
    // Returning to append mode starts again with all rows: a range chosen before a switch to
    // update and back is not remembered.
    AppendAlldata_RadioButton->setChecked(true);
    AppendContinue_RadioButton->setChecked(false);
    UpdateMode_GroupBox->setEnabled(false);
    // With no button of the disabled pair checked, the options on screen show a single mode.
    clearBoth(UpDateAll_RadioButton, UpdateCondition_RadioButton);
}

void TForm_DataInput::UpdateData_RadioButtonClick()
{
    // Mirror of AppendData_RadioButtonClick: the update group opens with the choice without
    // related columns, and the append pair is disabled and cleared.
    UpdateMode_GroupBox->setEnabled(true);
    UpDateAll_RadioButton->setChecked(true);
    UpdateCondition_RadioButton->setChecked(false);
    AppendMode_GroupBox->setEnabled(false);
    clearBoth(AppendAlldata_RadioButton, AppendContinue_RadioButton);
}

bool TForm_DataInput::CheckFileName()
{
    // Both parts are tested because the text is merely what is shown; kind has a value only once
    // File_ButtonClick has accepted a file.
    if (!File_Edit->text().trimmed().isEmpty() && kind)
        return true;
    Warn(QStringLiteral("文件名没有输入，请检查！"));
    File_Edit->setFocus();
    return false;
}

bool TForm_DataInput::AppendsAll() const
{
    // Matches the one sequence without ConditionPage, so Next_ButtonClick uses it to decide
    // whether the conditions need preparing.
    return AppendData_RadioButton->isChecked() && AppendAlldata_RadioButton->isChecked();
}

std::vector<int> TForm_DataInput::PageSequence() const
{
    // All four sequences begin with FilePage, SourcePage and end with MappingPage.
    // Next_ButtonClick relies on the beginning and showPage on the end. An update passes the
    // conditions in both of its forms; related columns add RelationPage before them, which makes
    // five pages.
    if (AppendData_RadioButton->isChecked())
        return AppendContinue_RadioButton->isChecked() ? std::vector<int>{FilePage, SourcePage, ConditionPage, MappingPage}
                                                       : std::vector<int>{FilePage, SourcePage, MappingPage};
    if (UpdateCondition_RadioButton->isChecked())
        return {FilePage, SourcePage, RelationPage, ConditionPage, MappingPage};
    return {FilePage, SourcePage, ConditionPage, MappingPage};
}

void TForm_DataInput::showPage(int page)
{
    Notebook1->setCurrentIndex(page);
    // The first and last page are told by name, not by position in the sequence. That holds as
    // long as each mode starts with FilePage and ends with MappingPage.
    const bool first = page == FilePage;
    const bool last = page == MappingPage;
    Previous_Button->setEnabled(!first);
    Next_Button->setEnabled(!last);
    Next_Button->setVisible(!last);
    Finish_Button->setVisible(last);
}

void TForm_DataInput::Next_ButtonClick()
{
    const int page = Notebook1->currentIndex();
    switch (page) {
    case FilePage:
        if (!CheckFileName())
            return;
        // The steps run again each time the user leaves this page, so a file or mode changed after
        // going back is taken up. The page is turned before the tables are read: an exception from
        // SetODBC leaves the user on the file page, one from the later calls on the source page.
        SetODBC();
        showPage(SourcePage);
        Get_SourceTable();
        BuildFieldGrids();
        // Every mode but appending all rows passes ConditionPage, so the condition controls are
        // prepared just for those.
        if (!AppendsAll())
            QueryCondition_initialize();
        return;
    case SourcePage:
        // A grid without columns means no source table is shown, and the later pages would have
        // nothing to map.
        if (Source_DBgrid->FieldCount() <= 0) {
            Warn(QStringLiteral("没有相应的字段列表，请检查！"));
            return;
        }
        break;
    case RelationPage:
        if (!CheckRelation())
            return;
        break;
    case ConditionPage:
        // One condition is enough to go on; the text of the conditions isn't checked here.
        if (Field_ListView->topLevelItemCount() == 0) {
            Warn(QStringLiteral("没有相应的查询条件，请检查！"));
            return;
        }
        break;
    default: return;
    }
    const std::vector<int> pages = PageSequence();
    const auto at = std::find(pages.begin(), pages.end(), page);
    // The first test must come first, because at + 1 may not be formed from the end iterator.
    // Either case leaves the wizard where it is.
    if (at == pages.end() || at + 1 == pages.end())
        return;
    const int next = *(at + 1);
    // Going forward to the conditions starts them afresh, so rows entered for an earlier source
    // table don't carry over. Going back from the mapping page uses Previous_ButtonClick, which
    // keeps them.
    if (next == ConditionPage) {
        Field_ListView->clear();
        Field_ComboBox->setCurrentIndex(-1);
        Field_ComboBox->setEditText(QString());
        Content_Edit->clear();
    }
    showPage(next);
}

void TForm_DataInput::Previous_ButtonClick()
{
    // Going back runs no checks and clears nothing. From the conditions it leads to RelationPage
    // in an update by related columns and to SourcePage in the other modes that have conditions.
    const std::vector<int> pages = PageSequence();
    const auto at = std::find(pages.begin(), pages.end(), Notebook1->currentIndex());
    if (at != pages.end() && at != pages.begin())
        showPage(*(at - 1));
}

bool TForm_DataInput::CheckRelation()
{
    // A single relation with both columns set is enough; half-filled rows beside it don't stop the
    // wizard, since completeRelations leaves them out.
    if (!completeRelations().empty())
        return true;
    Warn(QStringLiteral("没有定义相应的关联字段或关联字段定义不完整，请检查！"));
    return false;
}
