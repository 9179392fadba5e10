// The formula editor; see Unit_TablesExpression.h.
#include "shell/formulas/Unit_TablesExpression.h"

#include "TnGrid/DBGridPro.h"
#include "formula/FormulaCheck.h"
#include "formula/FormulaTargets.h"
#include "formula/TDMF.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/Unit_TablesExpression_Manager.h"
#include "shell/query/WidgetPlaces.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <numeric>

namespace {

// Composes one formula for one target field from typing, a key pad, a function list and a column
// list, with clicked pieces going through InsertAtCaret. FormActivate loads the lists and,
// depending on ExpressionEditMode, starts a new formula or loads the one selected in the manager.
// Ok_ButtonClick stores only what CheckExpression accepted and left in checkedFormula. The result
// goes into ExpressionList, whose positions must match the rows of the manager's Column_ListBox,
// since each entry's ExpressionID is its row number as text.
const QString statisticsClass = QStringLiteral("统计");

} // namespace

// The table is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid. Its order matters: position k here describes button k in Keypad and also
// decides where that button stands.
const std::vector<TForm_TablesExpression::Key> &TForm_TablesExpression::Keys()
{
    static const std::vector<Key> keys = [] {
        std::vector<Key> made;
        const char *names[] = {"Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9"};
        for (int digit = 0; digit < 10; ++digit)
            made.push_back({names[digit], QString::number(digit), QString::number(digit)});
        // Each key has an object name, a caption and the text it inserts, and the last two can
        // differ. The full-width comma inserts a plain one, the key captioned with braces inserts
        // square brackets, and And, Or and Not bring blanks with them so that they do not run into
        // the neighbouring words.
        made.insert(made.end(), {
                                    {"KeyPoint", QStringLiteral("."), QStringLiteral(".")},
                                    {"KeyPlus", QStringLiteral("+"), QStringLiteral("+")},
                                    {"KeyMinus", QStringLiteral("-"), QStringLiteral("-")},
                                    {"KeyTimes", QStringLiteral("*"), QStringLiteral("*")},
                                    {"KeyDivide", QStringLiteral("/"), QStringLiteral("/")},
                                    {"KeyEqual", QStringLiteral("="), QStringLiteral("=")},
                                    {"KeyGreater", QStringLiteral(">"), QStringLiteral(">")},
                                    {"KeyLess", QStringLiteral("<"), QStringLiteral("<")},
                                    {"KeyGreaterEqual", QStringLiteral(">="), QStringLiteral(">=")},
                                    {"KeyLessEqual", QStringLiteral("<="), QStringLiteral("<=")},
                                    {"KeyUnequal", QStringLiteral("<>"), QStringLiteral("<>")},
                                    {"KeyComma", QStringLiteral("，"), QStringLiteral(",")},
                                    {"KeyPower", QStringLiteral("^"), QStringLiteral("^")},
                                    {"KeyPercent", QStringLiteral("%"), QStringLiteral("%")},
                                    {"KeyParentheses", QStringLiteral("()"), QStringLiteral("()")},
                                    {"KeyBrackets", QStringLiteral("{}"), QStringLiteral("[]")},
                                    {"KeyQuotes", QStringLiteral("\"\""), QStringLiteral("\"\"")},
                                    {"KeyAnd", QStringLiteral("And"), QStringLiteral(" And ")},
                                    {"KeyOr", QStringLiteral("Or"), QStringLiteral(" Or ")},
                                    {"KeyNot", QStringLiteral("Not"), QStringLiteral(" Not ")},
                                });
        return made;
    }();
    return keys;
}

// The manager is the Qt parent and is also kept as a reference, together with its main window, so
// both must outlive this dialog.
TForm_TablesExpression::TForm_TablesExpression(TForm_TablesExpression_Manager *owner)
    : OpeningDialog(owner), Label1(new QLabel(QStringLiteral("目标字段："), this)),
      Expression_ComboBox(new QComboBox(this)), Label2(new QLabel(QStringLiteral("计算公式："), this)),
      Expression_Memo(new QPlainTextEdit(this)), Label3(new QLabel(QStringLiteral("函数类别："), this)),
      FunctionClass_ListBox(new QListWidget(this)), Label4(new QLabel(QStringLiteral("函数："), this)),
      FunctionList_ListBox(new QListWidget(this)), Explain_RichEdit(new QTextEdit(this)),
      Label5(new QLabel(QStringLiteral("数据表："), this)), TableName_ComboBox(new QComboBox(this)),
      Col_ListBox(new QListWidget(this)), Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), manager(*owner), window(owner->Window())
{
    setObjectName(QStringLiteral("Form_TablesExpression"));
    setWindowTitle(QStringLiteral("数据公式生成器"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(660, 470);
    FormLook::centreOnDesktop(*this);
    // The buttons must exist before layOut, which names and places them by their position in
    // Keypad.
    for (const Key &key : Keys())
        Keypad.push_back(new QPushButton(key.caption, this));
    layOut();
    Expression_Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Sends the memo's key presses through eventFilter first, which holds back Enter.
    Expression_Memo->installEventFilter(this);
    Explain_RichEdit->setReadOnly(true);
    // Without mouse tracking itemEntered would be emitted only while a mouse button is held down.
    Col_ListBox->setMouseTracking(true);

    connect(FunctionClass_ListBox, &QListWidget::itemClicked, this, ui::guarded([this] { FunctionClass_ListBoxClick(); }));
    connect(FunctionList_ListBox, &QListWidget::itemClicked, this, ui::guarded([this] { FunctionList_ListBoxClick(); }));
    connect(FunctionList_ListBox, &QListWidget::itemDoubleClicked, this,
            ui::guarded([this] { FunctionList_ListBoxDblClick(); }));
    connect(TableName_ComboBox, &QComboBox::currentTextChanged, this, ui::guarded([this] { TableName_ComboBoxChange(); }));
    connect(Col_ListBox, &QListWidget::itemDoubleClicked, this, ui::guarded([this] { Col_ListBoxDblClick(); }));
    connect(Col_ListBox, &QListWidget::itemEntered, this, ui::guarded([this] { Col_ListBoxMouseMove(); }));
    // The lambda copies k, so each button keeps its own position in Keys() after the loop has
    // moved on.
    for (size_t k = 0; k < Keypad.size(); ++k)
        connect(Keypad[k], &QPushButton::clicked, this, ui::guarded([this, k] { InsertAtCaret(Keys()[k].inserts); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    // Cancelling bypasses Ok_ButtonClick, so ExpressionList stays as it was.
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_TablesExpression::layOut()
{
    QueryForms::placeWidgets({
        {Label1, "Label1", {12, 10, 70, 20}},
        {Expression_ComboBox, "Expression_ComboBox", {84, 8, 220, 24}},
        {Label2, "Label2", {12, 40, 100, 20}},
        {Expression_Memo, "Expression_Memo", {12, 62, 636, 90}},
        {Label3, "Label3", {12, 160, 100, 20}},
        {FunctionClass_ListBox, "FunctionClass_ListBox", {12, 182, 96, 110}},
        {Label4, "Label4", {116, 160, 100, 20}},
        {FunctionList_ListBox, "FunctionList_ListBox", {116, 182, 150, 110}},
        {Explain_RichEdit, "Explain_RichEdit", {12, 300, 254, 120}},
        {Label5, "Label5", {276, 160, 60, 20}},
        {TableName_ComboBox, "TableName_ComboBox", {336, 158, 140, 24}},
        {Col_ListBox, "Col_ListBox", {276, 188, 200, 232}},
        {Ok_Button, "Ok_Button", {456, 432, 84, 28}},
        {Cancel_Button, "Cancel_Button", {564, 432, 84, 28}},
    });
    // Five keys a row, beside the column list.
    for (size_t k = 0; k < Keypad.size(); ++k) {
        Keypad[k]->setObjectName(QLatin1String(Keys()[k].name));
        // Key 7, for example, falls in column 2 of row 1 and so stands at x = 486 + 2 * 33 = 552
        // and y = 160 + 40 = 200.
        Keypad[k]->setGeometry(486 + int(k % 5) * 33, 160 + int(k / 5) * 40, 31, 34);
    }
}

// Reloads every list from the current table. The edit mode must be set before this runs, because
// it decides whether the memo receives a stored formula and whether the target field can be
// chosen.
void TForm_TablesExpression::FormActivate()
{
    using namespace Unit_Initialize;
    setWindowTitle(QStringLiteral("数据公式生成器-[当前表名：") + CurTableName + u']');
    QStringList columnFields;
    const TDBGridTnColumns &columns = window.Main_DBGrid->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        columnFields << columns[i].FieldName();
    Expression_ComboBox->clear();
    Expression_ComboBox->addItems(formulas::targetFields(DataConnStr, CurSystemNumber, CurTableNumber, columnFields));
    Expression_ComboBox->setEnabled(true);
    // -1 stands for no entry being edited. If the search below finds none, it stays so and
    // Ok_ButtonClick changes no entry in edit mode.
    EditIndex = -1;
    if (ExpressionEditMode == 1) {
        const QListWidgetItem *selected = manager.Column_ListBox->currentItem();
        const QString id = QString::number(manager.Column_ListBox->currentRow());
        // Field name and row number must both agree, so two formulas for the same target field are
        // told apart: the one in row 2 has the ID "2". With no row selected nothing matches.
        const auto entry = std::find_if(ExpressionList.begin(), ExpressionList.end(), [&](const auto &candidate) {
            return selected && candidate.TargetField == selected->text() && candidate.ExpressionID == id;
        });
        if (entry != ExpressionList.end()) {
            EditIndex = int(entry - ExpressionList.begin());
            Expression_Memo->setPlainText(entry->Expression);
            Expression_ComboBox->setCurrentIndex(Expression_ComboBox->findText(entry->TargetField));
            // The target is locked while editing, so the entry keeps agreeing with the field name
            // shown in the manager's row.
            Expression_ComboBox->setEnabled(false);
        }
    } else {
        // With no target fields the index is -1 and the text empty, which stops Ok_ButtonClick
        // before it checks or stores anything.
        Expression_ComboBox->setCurrentIndex(Expression_ComboBox->count() > 0 ? 0 : -1);
    }

    FunctionClass_ListBox->clear();
    QStringList classes = TDMF::GetFunctionCategories();
    // Functions of this category are not offered in this editor.
    classes.removeAll(statisticsClass);
    FunctionClass_ListBox->addItems(classes);
    FunctionClass_ListBox->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, so the function list has to be filled by a direct
    // call.
    FunctionClass_ListBoxClick();

    TableName_ComboBox->clear();
    TableName_ComboBox->addItems(TableList);
    TableName_ComboBox->setCurrentIndex(TableName_ComboBox->findText(CurTableName));
    // The signal comes only when the text changes; the direct call fills the column list in either
    // case.
    TableName_ComboBoxChange();

    // With the whole text selected, the first key typed or piece inserted replaces the loaded
    // formula unless the user moves the caret first.
    Expression_Memo->selectAll();
    Expression_Memo->setFocus();
}

// Fills the list box sorted by name and puts the entries in the same order, so that a row number
// in the box is also the index of its entry.
void TForm_TablesExpression::FillFunctionList(const QString &functionClass, QListWidget &listBox, QStringList &entries)
{
    const QStringList names = TDMF::GetFunctionNames(functionClass);
    const QStringList catalogue = TDMF::GetFunctionEntries(functionClass);
    // Positions are sorted instead of names, because names and catalogue are parallel lists that
    // must move together. If the second name sorts before the first, order becomes 1, 0 and both
    // lists are read in that order.
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    // The sort ignores case and is stable, so names that differ only in case keep their catalogue
    // order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return names[a].compare(names[b], Qt::CaseInsensitive) < 0;
    });
    listBox.clear();
    entries.clear();
    for (const qsizetype k : order) {
        listBox.addItem(names[k]);
        // value gives an empty string where the catalogue is shorter than the names, so the two
        // outputs still have equal length.
        entries << catalogue.value(k);
    }
}

void TForm_TablesExpression::FunctionClass_ListBoxClick()
{
    if (const QListWidgetItem *item = FunctionClass_ListBox->currentItem())
        FillFunctionList(item->text(), *FunctionList_ListBox, functionEntries);
    // The old explanation belonged to a function of the previous list, and no function of the new
    // one has been clicked yet.
    Explain_RichEdit->clear();
}

void TForm_TablesExpression::FunctionList_ListBoxClick()
{
    const int k = FunctionList_ListBox->currentRow();
    if (k < 0)
        return;
    // The row works as an index because FillFunctionList sorted both lists alike.
    const QString entry = functionEntries.value(k);
    // The entry is split at its first bar only: "a|b|c" gives the syntax line "a" and the
    // explanation "b|c", so further bars remain in the explanation.
    Explain_RichEdit->setPlainText(QStringList{FunctionList_ListBox->item(k)->text(), QStringLiteral("语法："),
                                               entry.section(u'|', 0, 0), entry.section(u'|', 1)}
                                       .join(u'\n'));
}

void TForm_TablesExpression::FunctionList_ListBoxDblClick()
{
    const QListWidgetItem *item = FunctionList_ListBox->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    // These two functions take a bracketed list, so their brackets are inserted as well. The caret
    // goes back two places to stand between "([" and "])"; for the others it goes back one, to
    // stand between the parentheses.
    const bool takesList = name.compare(QLatin1String("TableFor"), Qt::CaseInsensitive) == 0 ||
                           name.compare(QLatin1String("FieldTableFor"), Qt::CaseInsensitive) == 0;
    if (takesList)
        InsertAtCaret(name + QStringLiteral("([])"), 2);
    else
        InsertAtCaret(name + QStringLiteral("()"), 1);
}

// The columns follow the table chosen in the combo box, which may differ from the current table
// whose fields are offered as targets.
void TForm_TablesExpression::TableName_ComboBoxChange()
{
    Col_ListBox->clear();
    Col_ListBox->addItems(formulas::columnEntries(Unit_Initialize::DataConnStr, Unit_Initialize::CurSystemNumber,
                                                  TableName_ComboBox->currentText()));
}

void TForm_TablesExpression::Col_ListBoxDblClick()
{
    if (const QListWidgetItem *item = Col_ListBox->currentItem())
        InsertAtCaret(item->text());
}

void TForm_TablesExpression::Col_ListBoxMouseMove()
{
    const QListWidgetItem *item = Col_ListBox->currentItem();
    Col_ListBox->setToolTip(item ? item->text() : QString());
}

// Puts the text at the caret, replacing a selection if there is one, then moves the caret back by
// caretBack characters so that typing can go on inside inserted brackets.
void TForm_TablesExpression::InsertAtCaret(const QString &text, int caretBack)
{
    // textCursor returns a copy, so the moved caret takes effect only when it is set back below.
    QTextCursor caret = Expression_Memo->textCursor();
    caret.insertText(text);
    caret.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, caretBack);
    Expression_Memo->setTextCursor(caret);
    // A click on a key or a list takes the focus away; returning it lets the user type on at once.
    Expression_Memo->setFocus();
}

// Lines are joined with nothing between them: "1+" above "2" becomes "1+2".
QString TForm_TablesExpression::memoFormula() const { return Expression_Memo->toPlainText().remove(u'\n'); }

bool TForm_TablesExpression::CheckExpression()
{
    using namespace Unit_Initialize;
    // The brackets are taken off before the check, and this same converted text is what gets
    // stored, not the memo's own text.
    const QString formula = IM->RemoveReferenceBrackets(DataConnStr, DbfConnStr, memoFormula());
    // The formula is judged together with its target field and the main grid's data set; an empty
    // answer means no fault.
    const QString fault = formulas::formulaFault(formula, Expression_ComboBox->currentText(), *window.Main_DBGrid->DataSet());
    if (!fault.isEmpty()) {
        ui::showMessage(fault, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
        return false;
    }
    // Set only after the check has passed, so Ok_ButtonClick may use it only when this method
    // returned true.
    checkedFormula = formula;
    return true;
}

void TForm_TablesExpression::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    const QString target = Expression_ComboBox->currentText();
    // The target is tested first, so without one no check runs and no message appears. In both
    // cases the dialog stays open.
    if (target.isEmpty() || !CheckExpression())
        return;
    if (ExpressionEditMode == 0) {
        // Brings the list to the manager's row count so that the new entry lands at the index of
        // its new row. With 3 rows it is cut or filled up to 3 entries, and the new one gets index
        // 3 and the ID "3".
        ExpressionList.resize(size_t(manager.Column_ListBox->count()));
        Unit_DM::TablesExpressionList entry;
        entry.TargetField = target;
        entry.TableName = TableName_ComboBox->currentText();
        entry.Expression = entry.EvalExpression = checkedFormula;
        // Must be read before addItem below, which raises the count by one.
        entry.ExpressionID = QString::number(manager.Column_ListBox->count());
        ExpressionList.push_back(entry);
        manager.Column_ListBox->addItem(target);
        manager.Column_ListBox->setCurrentRow(manager.Column_ListBox->count() - 1);
    } else if (EditIndex >= 0 && size_t(EditIndex) < ExpressionList.size()) {
        // The ExpressionID is left alone, because the entry keeps its row and FormActivate finds
        // it again by that number.
        Unit_DM::TablesExpressionList &entry = ExpressionList[size_t(EditIndex)];
        entry.TargetField = target;
        entry.TableName = TableName_ComboBox->currentText();
        entry.Expression = entry.EvalExpression = checkedFormula;
    }
    // Called only after the list and the manager's selected row are up to date, for a new formula
    // as for a changed one.
    manager.Get_Expression();
    // Asks for a repaint of the visible grid, which Qt carries out later from the event loop.
    window.Main_DBGrid->viewport()->update();
    accept();
}

// Keeps the formula on one line while typing. Returning true stops Return and the keypad's Enter
// before the memo sees them; other events go on to the base class. Line breaks can still come in
// by pasting, and memoFormula takes those out.
bool TForm_TablesExpression::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Expression_Memo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return OpeningDialog::eventFilter(watched, event);
}
