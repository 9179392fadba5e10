// The formula manager; see Unit_TablesExpression_Manager.h.
#include "shell/formulas/Unit_TablesExpression_Manager.h"

#include "formula/FormulaListStore.h"
#include "formula/unit_QuerThrd.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/ModalDialog.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/Unit_TablesExpression.h"
#include "shell/formulas/Unit_TablesExpression_Condition.h"
#include "shell/query/WidgetPlaces.h"
#include "store/Unit_Initialize.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

// Keeps the global ExpressionList and the rows of Column_ListBox in step while formulas are moved,
// deleted or handed to the two modal dialogs. The constructor saves a copy of the list, and
// FormActivate cleans, numbers and shows it. From then on the handlers change the global list
// directly, the current row telling them and the condition dialog which entry is meant, and
// Get_Expression redraws the details from it. Ok_ButtonClick stores the list and starts the
// loader; done puts the saved copy back for any other result.
TForm_TablesExpression_Manager *Form_TablesExpression_Manager = nullptr;

namespace {

QPlainTextEdit *display(QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    return memo;
}

// Entry k carries ExpressionID k whatever moved.
void renumber(Unit_DM::TablesExpression &list)
{
    // Numbers are positions counted from 0: when entry "1" of "0", "1", "2" is erased, the former
    // "2" becomes "1". Each change of order or size has to be followed by this call.
    for (size_t k = 0; k < list.size(); ++k)
        list[k].ExpressionID = QString::number(k);
}

} // namespace

// The copy in original is taken here, before FormActivate removes empty entries, so cancelling
// brings those back too. The widgets are children of the dialog and are deleted with it.
TForm_TablesExpression_Manager::TForm_TablesExpression_Manager(TForm_Tablinum *owner)
    : OpeningDialog(owner), Label1(new QLabel(QStringLiteral("公式列表"), this)), Column_ListBox(new QListWidget(this)),
      Up_BitBtn(new QPushButton(QStringLiteral("▲"), this)), Down_BitBtn(new QPushButton(QStringLiteral("▼"), this)),
      Label2(new QLabel(QStringLiteral("计算公式来源于下表："), this)), TablesName_Edit(new QLineEdit(this)),
      Label3(new QLabel(QStringLiteral("计算公式："), this)), Expression_Memo(display(this)),
      Label4(new QLabel(QStringLiteral("计算条件："), this)), Condition_Memo(display(this)),
      Append_Button(new QPushButton(QStringLiteral("增加公式"), this)),
      Expression_Button(new QPushButton(QStringLiteral("修改公式"), this)),
      Delete_Button(new QPushButton(QStringLiteral("删除公式"), this)),
      Condition_Button(new QPushButton(QStringLiteral("条件设置"), this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), Cancel_Button(new QPushButton(QStringLiteral("取消"), this)),
      window(*owner), original(Unit_Initialize::ExpressionList)
{
    setObjectName(QStringLiteral("Form_TablesExpression_Manager"));
    setWindowTitle(QStringLiteral("数据公式管理器"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(560, 400);
    FormLook::centreOnDesktop(*this);
    layOut();
    TablesName_Edit->setReadOnly(true);
    for (QPushButton *button : {Up_BitBtn, Down_BitBtn})
        button->setToolTip(QStringLiteral("调整公式顺序"));
    Ok_Button->setDefault(true);

    // itemClicked is not sent by setCurrentRow, so the methods that move the selection themselves
    // also call Get_Expression.
    connect(Column_ListBox, &QListWidget::itemClicked, this, ui::guarded([this] { Get_Expression(); }));
    connect(Up_BitBtn, &QPushButton::clicked, this, ui::guarded([this] { Up_BitBtnClick(); }));
    connect(Down_BitBtn, &QPushButton::clicked, this, ui::guarded([this] { Down_BitBtnClick(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Expression_Button, &QPushButton::clicked, this, ui::guarded([this] { Expression_ButtonClick(); }));
    connect(Delete_Button, &QPushButton::clicked, this, ui::guarded([this] { Delete_ButtonClick(); }));
    connect(Condition_Button, &QPushButton::clicked, this, ui::guarded([this] { Condition_ButtonClick(); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    // reject leads to done with Rejected, where the list is restored; no separate cancel handler
    // is needed.
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_TablesExpression_Manager::layOut()
{
    QueryForms::placeWidgets({
        {Label1, "Label1", {12, 8, 160, 20}},
        {Column_ListBox, "Column_ListBox", {12, 30, 170, 310}},
        {Up_BitBtn, "Up_BitBtn", {190, 130, 28, 28}},
        {Down_BitBtn, "Down_BitBtn", {190, 170, 28, 28}},
        {Label2, "Label2", {228, 8, 200, 20}},
        {TablesName_Edit, "TablesName_Edit", {228, 30, 200, 24}},
        {Label3, "Label3", {228, 62, 200, 20}},
        {Expression_Memo, "Expression_Memo", {228, 84, 320, 120}},
        {Label4, "Label4", {228, 212, 200, 20}},
        {Condition_Memo, "Condition_Memo", {228, 234, 320, 106}},
        {Append_Button, "Append_Button", {440, 8, 108, 24}},
        {Expression_Button, "Expression_Button", {440, 34, 108, 24}},
        {Delete_Button, "Delete_Button", {12, 352, 84, 28}},
        {Condition_Button, "Condition_Button", {104, 352, 84, 28}},
        {Ok_Button, "Ok_Button", {360, 352, 84, 28}},
        {Cancel_Button, "Cancel_Button", {456, 352, 84, 28}},
    });
}

void TForm_TablesExpression_Manager::FormActivate()
{
    setWindowTitle(QStringLiteral("数据公式管理器-[当前表名：") + Unit_Initialize::CurTableName + u']');
    // A table without formulas may hold one empty entry: it is no formula.
    Unit_DM::TablesExpression &list = Unit_Initialize::ExpressionList;
    // Both texts must be empty; an entry with only a target or only an expression stays. This runs
    // before the box is filled, otherwise its rows and the entries would be out of step.
    std::erase_if(list, [](const Unit_DM::TablesExpressionList &entry) {
        return entry.TargetField.isEmpty() && entry.Expression.isEmpty();
    });
    renumber(list);
    // Clearing first keeps a repeated activation from listing the formulas twice.
    Column_ListBox->clear();
    for (const Unit_DM::TablesExpressionList &entry : list)
        Column_ListBox->addItem(entry.TargetField);
    if (Column_ListBox->count() > 0) {
        Column_ListBox->setCurrentRow(0);
        Get_Expression();
    }
}

void TForm_TablesExpression_Manager::Get_Expression()
{
    const int k = Column_ListBox->currentRow();
    const Unit_DM::TablesExpression &list = Unit_Initialize::ExpressionList;
    // With no selection, or a row beyond the list, the three displays are emptied so that they do
    // not go on showing a formula that is no longer selected.
    if (k < 0 || size_t(k) >= list.size()) {
        Expression_Memo->clear();
        Condition_Memo->clear();
        TablesName_Edit->clear();
        return;
    }
    const Unit_DM::TablesExpressionList &entry = list[size_t(k)];
    // The target is put in front for display only: target A with expression B+1 shows as
    // "[A]=B+1", while the entry keeps the two apart.
    Expression_Memo->setPlainText(u'[' + entry.TargetField + QStringLiteral("]=") + entry.Expression);
    Condition_Memo->setPlainText(entry.Condition);
    TablesName_Edit->setText(entry.TableName);
}

// Whole entries are swapped, so a condition moves with its formula, and only the numbers are dealt
// out again. With A, B, C, moving row 2 up calls exchange(2, 1) and gives A, C, B with row 1
// selected. Both indexes must be valid; the two button handlers see to that.
void TForm_TablesExpression_Manager::exchange(int first, int second)
{
    Unit_DM::TablesExpression &list = Unit_Initialize::ExpressionList;
    std::swap(list[size_t(first)], list[size_t(second)]);
    renumber(list);
    QListWidgetItem *a = Column_ListBox->item(first);
    QListWidgetItem *b = Column_ListBox->item(second);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    // The selection follows the moved formula, so repeated clicks carry the same one further.
    Column_ListBox->setCurrentRow(second);
    Get_Expression();
}

void TForm_TablesExpression_Manager::Up_BitBtnClick()
{
    const int k = Column_ListBox->currentRow();
    // This rules out the top row and also -1, the row when nothing is selected.
    if (k > 0)
        exchange(k, k - 1);
}

void TForm_TablesExpression_Manager::Down_BitBtnClick()
{
    const int k = Column_ListBox->currentRow();
    // The first test is needed because -1 + 1 is 0, which would pass the second one in any box
    // that is not empty.
    if (k >= 0 && k + 1 < Column_ListBox->count())
        exchange(k, k + 1);
}

void TForm_TablesExpression_Manager::Append_ButtonClick()
{
    Unit_Initialize::ExpressionEditMode = 0;
    // The mode is set and the selection dropped before the editor is built, so no existing row
    // stands as the formula being changed.
    Column_ListBox->setCurrentRow(-1);
    TForm_TablesExpression editor(this);
    ui::execModal(editor);
}

void TForm_TablesExpression_Manager::Expression_ButtonClick()
{
    Unit_Initialize::ExpressionEditMode = 1;
    if (Column_ListBox->currentRow() < 0)
        return;
    TForm_TablesExpression editor(this);
    ui::execModal(editor);
}

void TForm_TablesExpression_Manager::Delete_ButtonClick()
{
    Unit_Initialize::ExpressionEditMode = 2;
    const int k = Column_ListBox->currentRow();
    Unit_DM::TablesExpression &list = Unit_Initialize::ExpressionList;
    if (k < 0 || size_t(k) >= list.size())
        return;
    // The entry and its row go in the same call. takeItem only detaches the item and hands over
    // its ownership, hence the delete.
    list.erase(list.begin() + k);
    renumber(list);
    delete Column_ListBox->takeItem(k);
    // The formula that moved up into row k is selected, or the new last one: deleting row 2 of
    // three gives min(2, 1) = 1. When the box is now empty the result is -1, and Get_Expression
    // clears the displays.
    Column_ListBox->setCurrentRow(std::min(k, Column_ListBox->count() - 1));
    Get_Expression();
}

void TForm_TablesExpression_Manager::Condition_ButtonClick()
{
    Unit_Initialize::ExpressionEditMode = 3;
    if (Column_ListBox->currentRow() < 0)
        return;
    TForm_TablesExpression_Condition conditionDialog(this);
    ui::execModal(conditionDialog);
    // The condition dialog writes straight into the entry, so the display is read again; after a
    // cancel it shows the same text.
    Get_Expression();
}

void TForm_TablesExpression_Manager::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    // Storing comes first: if it throws, the list is still whole and the dialog has not been
    // accepted.
    formulas::StoreFormulas(ExpressionList);
    // The old contents are dropped but their number is kept, so three formulas leave three blank
    // entries when the loader starts. Accepting afterwards makes done leave the list alone.
    ExpressionList.assign(size_t(Column_ListBox->count()), {});
    QuerThrd::Create(DataConnStr, CurSystemNumber, CurTableNumber);
    accept();
}

void TForm_TablesExpression_Manager::done(int result)
{
    // The list is put back before the base class ends the dialog, so code running after the close
    // already finds the restored formulas.
    if (result != QDialog::Accepted)
        Unit_Initialize::ExpressionList = original;
    OpeningDialog::done(result);
}
