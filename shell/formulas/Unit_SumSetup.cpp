// The summary dialog; see Unit_SumSetup.h.
#include "shell/formulas/Unit_SumSetup.h"

#include "formula/CollectStore.h"
#include "formula/ConditionBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCPrinterInfo.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/cells/Unit_MaskFormat.h"
#include "shell/tables/OpenSystemFile.h"
#include "store/ReportRecords.h"
#include "store/TIM.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Turns choices of grouping, statistic and condition into a summary statement, runs it into a new
// table and stores it so that it can be run again. FormActivate reads the current table's match
// fields and fields into the lists; Choice() later collects what is ticked there. The condition
// lives twice: Memo1 shows it to the user, while the condition object supplies the text and values
// of the statement. GroupOk_ButtonClick ties these together once CheckNames has accepted the
// input.
TForm_SumSetup *Form_SumSetup = nullptr;

namespace {

// Returns the pointer with its own type, so a widget can be created and named within the
// constructor's initialiser list.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void addCheckable(QListWidget &list, const QString &text, bool checked)
{
    // The item is in the list from here on, so the two setters below raise itemChanged. For the
    // group list this calls Group_CheckListBoxClickCheck with an unchecked item, which merely
    // removes a name from GroupOrder.
    auto *item = new QListWidgetItem(text, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Decides which fields are offered for the statistic. A field of another kind can still be grouped
// on or used in a condition.
bool isSummable(db::FieldKind kind)
{
    return kind == db::FieldKind::Integer || kind == db::FieldKind::Float || kind == db::FieldKind::Currency ||
           kind == db::FieldKind::BCD;
}

// Runs parallel to dateMasks: the same index must mean the same format in both. The length of an
// entry is also used, as the number of characters of a full date to keep: 10, 7 or 4.
const QStringList dateFormats = {QStringLiteral("YYYY-MM-DD"), QStringLiteral("YYYY-MM"), QStringLiteral("YYYY")};
const QStringList dateMasks = {TForm_SumSetup::dateMask, QStringLiteral("!9999-99;1;_"), QStringLiteral("!9999;1;_")};

void warn(const QString &text) { ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok); }

} // namespace

// The owner must not be null: it serves as the parent and is also dereferenced for the window
// reference, which has to stay valid as long as the dialog.
TForm_SumSetup::TForm_SumSetup(TForm_Tablinum *owner)
    : OpeningDialog(owner), Group_GroupBox(named(new QGroupBox(QStringLiteral("分组方式"), this), "Group_GroupBox")),
      Group_RadioButton(named(new QRadioButton(QStringLiteral("分组"), this), "Group_RadioButton")),
      NoGroup_RadioButton(named(new QRadioButton(QStringLiteral("不分组"), this), "NoGroup_RadioButton")),
      Group_CheckListBox(named(new QListWidget(this), "Group_CheckListBox")),
      Collect_GroupBox(named(new QGroupBox(QStringLiteral("汇总文件信息"), this), "Collect_GroupBox")),
      Sum_CheckListBox(named(new QListWidget(this), "Sum_CheckListBox")),
      Count_CheckBox(named(new QCheckBox(QStringLiteral("汇总记录数"), this), "Count_CheckBox")),
      Sum_RadioButton(named(new QRadioButton(QStringLiteral("汇总合计值"), this), "Sum_RadioButton")),
      Avg_RadioButton(named(new QRadioButton(QStringLiteral("汇总平均值"), this), "Avg_RadioButton")),
      Min_RadioButton(named(new QRadioButton(QStringLiteral("汇总最小值"), this), "Min_RadioButton")),
      Max_RadioButton(named(new QRadioButton(QStringLiteral("汇总最大值"), this), "Max_RadioButton")),
      AllData_RadioButton(named(new QRadioButton(QStringLiteral("汇总所有数据"), this), "AllData_RadioButton")),
      Custom_RadioButton(named(new QRadioButton(QStringLiteral("自定义数据汇总条件"), this), "Custom_RadioButton")),
      Condition_GroupBox(named(new QGroupBox(QStringLiteral("自定义数据汇总条件"), this), "Condition_GroupBox")),
      addField_RadioButton(named(new QRadioButton(QStringLiteral("添加字段表达式"), this), "addField_RadioButton")),
      AddQueto_RadioButton(named(new QRadioButton(QStringLiteral("添加符号"), this), "AddQueto_RadioButton")),
      Field_ComboBox(named(new QComboBox(this), "Field_ComboBox")),
      Condition_ComboBox(named(new QComboBox(this), "Condition_ComboBox")),
      Content_MaskEdit(named(new ui::MaskEdit(this), "Content_MaskEdit")),
      Content_ComboBox(named(new QComboBox(this), "Content_ComboBox")),
      Connect_ComboBox(named(new QComboBox(this), "Connect_ComboBox")),
      Format_Button(named(new QPushButton(QStringLiteral("格式"), this), "Format_Button")),
      Queto_ComboBox(named(new QComboBox(this), "Queto_ComboBox")), Memo1(named(new QPlainTextEdit(this), "Memo1")),
      Append_Button(named(new QPushButton(QStringLiteral("增加"), this), "Append_Button")),
      Modify_Button(named(new QPushButton(QStringLiteral("清除"), this), "Modify_Button")),
      Paper_ComboBox(named(new QComboBox(this), "Paper_ComboBox")),
      Landscape_CheckBox(named(new QCheckBox(QStringLiteral("纸张横排："), this), "Landscape_CheckBox")),
      AutoReport_CheckBox(named(new QCheckBox(QStringLiteral("自动生成报表"), this), "AutoReport_CheckBox")),
      ReportName_Edit(named(new QLineEdit(this), "ReportName_Edit")),
      CollectName_Edit(named(new QLineEdit(this), "CollectName_Edit")),
      GroupOk_Button(named(new QPushButton(QStringLiteral("报表汇总"), this), "GroupOk_Button")),
      PrintPreview_Button(named(new QPushButton(QStringLiteral("打印预览"), this), "PrintPreview_Button")),
      Adujst_Button(named(new QPushButton(QStringLiteral("调整报表属性"), this), "Adujst_Button")),
      Cancel_Button(named(new QPushButton(QStringLiteral("返回"), this), "Cancel_Button")), window(*owner)
{
    setObjectName(QStringLiteral("Form_SumSetup"));
    setWindowTitle(QStringLiteral("设置汇总模式"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    // Each set of choices is exclusive on its own, not with the others.
    const std::initializer_list<std::initializer_list<QRadioButton *>> choiceSets = {
        {Group_RadioButton, NoGroup_RadioButton},
        {Sum_RadioButton, Avg_RadioButton, Min_RadioButton, Max_RadioButton},
        {AllData_RadioButton, Custom_RadioButton},
        {addField_RadioButton, AddQueto_RadioButton}};
    for (const auto &choices : choiceSets) {
        auto *set = new QButtonGroup(this);
        for (QRadioButton *choice : choices)
            set->addButton(choice);
    }
    // At this point the radio buttons all still have the dialog as parent, because layOut has not
    // yet moved them into their boxes. Without the button groups made above, Qt would treat them
    // as one exclusive set, and each of these four calls would uncheck the button before it.
    Group_RadioButton->setChecked(true);
    Sum_RadioButton->setChecked(true);
    AllData_RadioButton->setChecked(true);
    addField_RadioButton->setChecked(true);
    Memo1->setReadOnly(true);
    Content_ComboBox->hide();
    PrintPreview_Button->setEnabled(false);
    // Matches the empty report name at the start. The textChanged connection below takes over once
    // the name changes, and turns the button off again when the name is emptied.
    Adujst_Button->setEnabled(false);
    connect(Group_CheckListBox, &QListWidget::itemChanged, this,
            ui::guarded([this](QListWidgetItem *item) { Group_CheckListBoxClickCheck(item); }));
    // This signal also fires when code clears or fills the combo box, so the handler has to cope
    // with a text that names no field.
    connect(Field_ComboBox, &QComboBox::currentTextChanged, this, ui::guarded([this] { Field_ComboBoxChange(); }));
    connect(Format_Button, &QPushButton::clicked, this, ui::guarded([this] { Format_ButtonClick(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Modify_Button, &QPushButton::clicked, this, ui::guarded([this] { Modify_ButtonClick(); }));
    // One connection covers both modes: the two buttons exclude each other, so choosing either one
    // toggles this one.
    connect(AllData_RadioButton, &QRadioButton::toggled, this, ui::guarded([this] { ConditionModeClick(); }));
    connect(GroupOk_Button, &QPushButton::clicked, this, ui::guarded([this] { GroupOk_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintPreview_Button, &QPushButton::clicked, this, ui::guarded([this] { PrintPreview_ButtonClick(); }));
    connect(Adujst_Button, &QPushButton::clicked, this, ui::guarded([this] { Adujst_ButtonClick(); }));
    connect(ReportName_Edit, &QLineEdit::textChanged, this,
            [this](const QString &name) { Adujst_Button->setEnabled(!name.isEmpty()); });
    // textEdited fires for typing but not for setText. LastEditText thus keeps what the user last
    // typed, even after Format_ButtonClick has put a shortened date into the edit.
    connect(Content_MaskEdit, &QLineEdit::textEdited, this, [this] { LastEditText = Content_MaskEdit->text(); });
    layOut();
    // Has to follow layOut: it looks for the children of Condition_GroupBox, and the controls
    // become its children when they are added to its layout. No toggled signal has done this yet,
    // as the mode was set before the signal was connected.
    ConditionModeClick();
    Paper_Initialize();
}

void TForm_SumSetup::layOut()
{
    auto *grouping = new QGridLayout(Group_GroupBox);
    grouping->addWidget(Group_RadioButton, 0, 0);
    grouping->addWidget(NoGroup_RadioButton, 0, 1);
    grouping->addWidget(Group_CheckListBox, 1, 0, 1, 2);

    auto *summing = new QGridLayout(Collect_GroupBox);
    summing->addWidget(Sum_CheckListBox, 0, 0, 5, 1);
    summing->addWidget(Count_CheckBox, 0, 1);
    summing->addWidget(Sum_RadioButton, 1, 1);
    summing->addWidget(Avg_RadioButton, 2, 1);
    summing->addWidget(Min_RadioButton, 3, 1);
    summing->addWidget(Max_RadioButton, 4, 1);

    auto *building = new QGridLayout(Condition_GroupBox);
    building->addWidget(addField_RadioButton, 0, 0, 1, 2);
    building->addWidget(AddQueto_RadioButton, 0, 2, 1, 2);
    building->addWidget(new QLabel(QStringLiteral("字段"), this), 1, 0);
    building->addWidget(Field_ComboBox, 1, 1);
    building->addWidget(new QLabel(QStringLiteral("条件"), this), 1, 2);
    building->addWidget(Condition_ComboBox, 1, 3);
    building->addWidget(new QLabel(QStringLiteral("内容"), this), 2, 0);
    building->addWidget(Content_MaskEdit, 2, 1);
    // Shares the cell of Content_MaskEdit. Field_ComboBoxChange shows one of the two and hides the
    // other, so they do not overlap.
    building->addWidget(Content_ComboBox, 2, 1);
    building->addWidget(Format_Button, 2, 2);
    building->addWidget(new QLabel(QStringLiteral("连接"), this), 3, 0);
    building->addWidget(Connect_ComboBox, 3, 1);
    building->addWidget(new QLabel(QStringLiteral("符号"), this), 3, 2);
    building->addWidget(Queto_ComboBox, 3, 3);
    building->addWidget(Memo1, 4, 0, 1, 4);
    building->addWidget(Append_Button, 5, 2);
    building->addWidget(Modify_Button, 5, 3);

    auto *report = new QGridLayout;
    report->addWidget(new QLabel(QStringLiteral("纸张类型"), this), 0, 0);
    report->addWidget(Paper_ComboBox, 0, 1);
    report->addWidget(Landscape_CheckBox, 0, 2);
    report->addWidget(AutoReport_CheckBox, 1, 0);
    report->addWidget(new QLabel(QStringLiteral("报表文件名称"), this), 1, 1);
    report->addWidget(ReportName_Edit, 1, 2);
    report->addWidget(new QLabel(QStringLiteral("汇总数据文件名称"), this), 2, 0);
    report->addWidget(CollectName_Edit, 2, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {GroupOk_Button, PrintPreview_Button, Adujst_Button, Cancel_Button})
        buttons->addWidget(button);

    auto *form = new QGridLayout(this);
    form->addWidget(Group_GroupBox, 0, 0, 3, 1);
    form->addWidget(Collect_GroupBox, 0, 1);
    auto *modes = new QHBoxLayout;
    modes->addWidget(AllData_RadioButton);
    modes->addWidget(Custom_RadioButton);
    form->addLayout(modes, 1, 1);
    form->addWidget(Condition_GroupBox, 2, 1);
    form->addLayout(report, 3, 0, 1, 2);
    form->addLayout(buttons, 4, 0, 1, 2);
    resize(760, 620);
    FormLook::centreOnDesktop(*this);
}

void TForm_SumSetup::FormActivate()
{
    // Comes before LoadFieldLists, which puts the match fields into the group list.
    readMatchFields();
    LoadFieldLists();
    using namespace Unit_Initialize;
    // The own fields are the shown table's: a field of another table of the
    // system is reached through its match field only.
    OwnFields.clear();
    // Longest names first, so a name that contains another comes ahead of it: AmountDue before
    // Amount. A search that walks the list in order then does not take the short name for part of
    // the long one.
    for (const auto &row : db::Connection(DataConnStr)
                               .query(QStringLiteral("select Field_Name from TableField where SystemNumber = ? and "
                                                     "TableNumber = ? order by len(Field_Name) desc"),
                                      {CurSystemNumber, CurTableNumber})
                               .rows)
        OwnFields << text::asciiLower(db::valueText(row.at(0)));
}

void TForm_SumSetup::readMatchFields()
{
    using namespace Unit_Initialize;
    // Both lists are rebuilt from nothing, so activating the dialog again does not add the same
    // matches twice.
    MatchFields.clear();
    MatchTables.clear();
    const db::ResultSet rows = db::Connection(DataConnStr)
                                   .query(QStringLiteral("select FieldNumber, MatchTID, MatchFID, MatchRFID from "
                                                         "TableInput where SystemNumber = ? and TableNumber = ? and "
                                                         "IsMatch = True"),
                                          {CurSystemNumber, CurTableNumber});
    for (const auto &row : rows.rows) {
        const int matchTable = row.at(1).toInt();
        // The first name is looked up in the current table, the other two in the matched table,
        // because field numbers are resolved within a table.
        MatchFields.push_back({IM->GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, row.at(0).toInt()),
                               IM->GetFieldName(DataConnStr, CurSystemNumber, matchTable, row.at(2).toInt()),
                               IM->GetFieldName(DataConnStr, CurSystemNumber, matchTable, row.at(3).toInt()),
                               matchTable});
        // Several fields may match into the same table. Matches into tables 4, 7 and 4 give three
        // entries in MatchFields but just "4" and "7" here.
        if (!MatchTables.contains(QString::number(matchTable)))
            MatchTables << QString::number(matchTable);
    }
}

void TForm_SumSetup::LoadFieldLists()
{
    using namespace Unit_Initialize;
    Group_CheckListBox->clear();
    Sum_CheckListBox->clear();
    Field_ComboBox->clear();
    const db::ResultSet fields = db::Connection(DataConnStr)
                                     .query(QStringLiteral("select Field_Name from TableField where SystemNumber = ? "
                                                           "and TableNumber = ? order by FieldOrder"),
                                            {CurSystemNumber, CurTableNumber});
    for (const auto &row : fields.rows) {
        const QString name = db::valueText(row.at(0));
        addCheckable(*Group_CheckListBox, name, false);
        // A match field's shown name directly follows the table's own field in the list, and the
        // two can be ticked independently. A field with several matches gets an entry for each.
        for (const collect::MatchField &match : MatchFields)
            if (text::equalsIgnoringAsciiCase(match.ownField, name))
                addCheckable(*Group_CheckListBox, match.shownField, false);
        // The kind comes from the grid's open query rather than from TableField. A field the grid
        // does not have gives null and is left out of the sums, though it remains in the other two
        // lists.
        const db::Field *column = window.GridQuery->findField(name);
        if (column && isSummable(column->kind()))
            addCheckable(*Sum_CheckListBox, name, true);
        Field_ComboBox->addItem(name);
    }
    // Adding the first item to an empty combo box selects it, so the choice is taken back here and
    // the user has to pick a field. The empty text this produces is ignored by
    // Field_ComboBoxChange.
    Field_ComboBox->setCurrentIndex(-1);
    Connect_ComboBox->clear();
    Connect_ComboBox->addItems(condition::connectors());
    Connect_ComboBox->setCurrentIndex(0);
    Queto_ComboBox->clear();
    // No double-quote symbol: the pieces bring their own quotes, and a lone
    // one would put the next typed value outside them, into the statement.
    Queto_ComboBox->addItems({QStringLiteral("("), QStringLiteral(")")});
    Memo1->clear();
    GroupOrder.clear();
}

void TForm_SumSetup::Group_CheckListBoxClickCheck(QListWidgetItem *item)
{
    // Keeps the names in the order they were ticked. The contains test is needed because
    // itemChanged can fire again for an item that is already ticked; unticking and ticking again
    // moves a name to the end.
    if (item->checkState() == Qt::Checked) {
        if (!GroupOrder.contains(item->text()))
            GroupOrder << item->text();
    } else {
        GroupOrder.removeAll(item->text());
    }
}

void TForm_SumSetup::Field_ComboBoxChange()
{
    const QString name = Field_ComboBox->currentText();
    // The text must be an entry of the list before the query is asked for it. With no selection
    // the method returns and leaves the content and comparison controls as they were.
    const db::Field *field = Field_ComboBox->findText(name) < 0 ? nullptr : window.GridQuery->findField(name);
    if (!field)
        return;
    const db::FieldCategory kind = db::categoryOf(field->kind());
    const bool logical = kind == db::FieldCategory::Logical;
    Content_ComboBox->setVisible(logical);
    Content_MaskEdit->setVisible(!logical);
    Content_ComboBox->clear();
    if (logical) {
        Content_ComboBox->addItems(condition::logicalValues());
        Content_ComboBox->setCurrentIndex(0);
    } else if (kind == db::FieldCategory::Date) {
        // The mask is set before the text, so that today's date is entered under the mask it has
        // to fit.
        Content_MaskEdit->setEditMask(dateMask);
        Content_MaskEdit->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // setText does not raise textEdited, so the date is recorded by hand. Otherwise
        // Format_ButtonClick would shorten an older text, or none.
        LastEditText = Content_MaskEdit->text();
    } else {
        Content_MaskEdit->setEditMask(QString());
    }
    // The comparisons depend on the field's category. Refilling the list keeps an operator of the
    // previous field from being used with this one.
    Condition_ComboBox->clear();
    Condition_ComboBox->addItems(condition::comparisonsFor(kind));
    Condition_ComboBox->setCurrentIndex(0);
}

void TForm_SumSetup::Format_ButtonClick()
{
    TForm_MaskFormat chooser(this);
    chooser.DateTime_ListBox->addItems(dateFormats);
    // Gives -1 when the edit holds none of the three date masks, as with a text field; the chooser
    // then opens without a preselected row.
    const int current = int(dateMasks.indexOf(Content_MaskEdit->editMask()));
    if (current >= 0)
        chooser.DateTime_ListBox->setCurrentRow(current);
    if (ui::execModal(chooser) != QDialog::Accepted)
        return;
    // A format that is not in the list ends here, before the index is used on dateMasks.
    const int chosen = int(dateFormats.indexOf(chooser.SelectedFormat()));
    if (chosen < 0)
        return;
    Content_MaskEdit->setEditMask(dateMasks.at(chosen));
    // Cuts from LastEditText, not from the text on display: YYYY-MM keeps 7 characters and YYYY
    // keeps 4. Going from YYYY back to YYYY-MM-DD therefore brings the month and day back.
    Content_MaskEdit->setText(LastEditText.left(dateFormats.at(chosen).size()));
}

// Inserts at the caret and replaces a selection if there is one. Memo1 is read-only for the user,
// but that does not stop edits made through its cursor.
void TForm_SumSetup::insertIntoMemo(const QString &piece) { Memo1->textCursor().insertText(piece); }

void TForm_SumSetup::Append_ButtonClick()
{
    const QString name = Field_ComboBox->currentText();
    // Without a chosen field there is no category to read below, so the method ends with an error.
    // This applies to symbols too, since addSymbol is also given the current value.
    if (Field_ComboBox->findText(name) < 0)
        throw db::Error(QStringLiteral("找不到字段“%1”").arg(name));
    const db::FieldCategory kind = db::categoryOf(window.GridQuery->fieldByName(name).kind());
    // Reads the control that Field_ComboBoxChange made visible for this category; the hidden one
    // may hold a value from an earlier field.
    const QString value =
        kind == db::FieldCategory::Logical ? Content_ComboBox->currentText() : Content_MaskEdit->maskedText();
    if (AddQueto_RadioButton->isChecked()) {
        const QString symbol = Queto_ComboBox->currentText();
        // Checked before either the condition or the memo is touched, so a refused symbol leaves
        // both as they were.
        if (!CheckExpression(symbol))
            return;
        condition.addSymbol(symbol, value);
        insertIntoMemo(symbol);
        return;
    }
    QString memoPiece;
    // addComparison learns from the empty memo whether this is the first piece, and hands back the
    // text to show in memoPiece. On the two refusals the method returns before the memo is
    // changed.
    switch (condition.addComparison({name, kind, Condition_ComboBox->currentText(), value, Connect_ComboBox->currentText()},
                                    Memo1->toPlainText().isEmpty(), memoPiece)) {
    case collect::CollectCondition::Outcome::QuoteInText: warn(quoteInValue); return;
    case collect::CollectCondition::Outcome::NotANumber: warn(notANumber); return;
    case collect::CollectCondition::Outcome::Added: break;
    }
    insertIntoMemo(memoPiece);
}

bool TForm_SumSetup::CheckExpression(const QString &symbol)
{
    const int caret = Memo1->textCursor().position();
    // The test below reads the character two places before the caret, so it needs at least two
    // characters there. With fewer, the symbol is accepted unchecked.
    if (caret < 2)
        return true;
    const QChar before = Memo1->toPlainText().at(caret - 2);
    const QString allowed = symbol == QStringLiteral("(") ? QStringLiteral(")><= ")
                            : symbol == QStringLiteral(")") ? QStringLiteral("><=(")
                                                            : QString();
    // An empty list of allowed characters means the symbol has no rule. For "(" with the caret at
    // the end of "abcd", the character read is "c", which is not in the list, so the symbol is
    // refused.
    if (allowed.isEmpty() || allowed.contains(before))
        return true;
    warn(badExpression);
    return false;
}

QStringList TForm_SumSetup::CheckedTexts(const QListWidget &list)
{
    // Texts come out from top to bottom of the list, whatever order they were ticked in.
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            texts << list.item(i)->text();
    return texts;
}

void TForm_SumSetup::Modify_ButtonClick()
{
    // Memo1 is just the display; the statement is built from the condition object. Clearing the
    // memo alone would leave the old condition in the next summary.
    Memo1->clear();
    condition.clear();
}

void TForm_SumSetup::ConditionModeClick()
{
    const bool building = Custom_RadioButton->isChecked();
    // A child that was disabled by itself stays disabled when its parent is enabled again. The
    // loop therefore has to run in both directions, not just when switching off.
    for (QWidget *control : Condition_GroupBox->findChildren<QWidget *>())
        control->setEnabled(building);
    Condition_GroupBox->setEnabled(building);
}

bool TForm_SumSetup::nameIsUsable(const QString &name)
{
    using namespace Unit_Initialize;
    // A refusal arrives as db::Error and is turned into a warning here, so that the focus can go
    // back to the name. Other exceptions pass through.
    try {
        tablenames::CheckTableName(name);
    } catch (const db::Error &refusal) {
        warn(refusal.message());
        CollectName_Edit->setFocus();
        return false;
    }
    const db::Connection store(DataConnStr);
    // Compares in code rather than in the query, ignoring ASCII case: an existing "Sales" also
    // blocks "sales". The lambda hides the named template above within this method.
    const auto named = [&](const QString &sql) {
        for (const auto &row : store.query(sql, {CurSystemNumber}).rows)
            if (text::equalsIgnoringAsciiCase(db::valueText(row.at(0)), name))
                return true;
        return false;
    };
    // Data tables and field tables of the system are both searched, so a summary cannot take the
    // name of either. The second query runs only if the first finds nothing.
    if (named(QStringLiteral("select TableName from TableName where SystemNumber = ?")) ||
        named(QStringLiteral("select MemoTableName from MemoTableName where SystemNumber = ?"))) {
        warn(tableName);
        CollectName_Edit->setFocus();
        return false;
    }
    return true;
}

// Stops at the first problem, so the user sees one warning at a time. Checks on the controls come
// first and the one that queries the table names last; the report checks apply only when a report
// is wanted.
bool TForm_SumSetup::CheckNames()
{
    if (Group_RadioButton->isChecked() && CheckedTexts(*Group_CheckListBox).isEmpty()) {
        warn(noGroupField);
        return false;
    }
    if (CollectName_Edit->text().isEmpty()) {
        warn(noName);
        CollectName_Edit->setFocus();
        return false;
    }
    if (AutoReport_CheckBox->isChecked() && ReportName_Edit->text().isEmpty()) {
        warn(noReportName);
        ReportName_Edit->setFocus();
        return false;
    }
    if (AutoReport_CheckBox->isChecked() && !RCReport::PrinterInstalled()) {
        ui::showMessage(noPrinter, QStringLiteral("警告"), ui::Icon::Warning, ui::Button::Ok);
        return false;
    }
    if (AutoReport_CheckBox->isChecked()) {
        // The problem comes back as text to show; an empty text means the name can be used.
        const QString problem = ReportRecords::ReportNameProblem(ReportName_Edit->text());
        if (!problem.isEmpty()) {
            warn(problem);
            ReportName_Edit->setFocus();
            return false;
        }
    }
    return nameIsUsable(CollectName_Edit->text());
}

collect::SummaryChoice TForm_SumSetup::Choice() const
{
    collect::SummaryChoice choice;
    choice.grouped = Group_RadioButton->isChecked();
    // Filled even when grouping is off, so whoever reads the choice must look at grouped first.
    choice.groupFields = CheckedTexts(*Group_CheckListBox);
    choice.summedFields = CheckedTexts(*Sum_CheckListBox);
    choice.countRecords = Count_CheckBox->isChecked();
    // Sum is the fallback when none of the other three buttons is checked, so a new statistic
    // needs its own test ahead of it.
    choice.statistic = Avg_RadioButton->isChecked()   ? collect::Statistic::Average
                       : Max_RadioButton->isChecked() ? collect::Statistic::Maximum
                       : Min_RadioButton->isChecked() ? collect::Statistic::Minimum
                                                      : collect::Statistic::Sum;
    choice.ownFields = OwnFields;
    choice.matchFields = MatchFields;
    choice.matchTables = MatchTables;
    return choice;
}

QString TForm_SumSetup::BuildCollectSql(const QString &connection, const QString &tableName,
                                        const QString &condition) const
{
    // The parameter condition hides the member of the same name, so the text the caller passes is
    // used here and not the condition object.
    return collect::BuildCollectSql(connection, tableName, condition, Choice());
}

void TForm_SumSetup::GroupOk_ButtonClick()
{
    using namespace Unit_Initialize;
    if (!CheckNames())
        return;
    const QString name = CollectName_Edit->text();
    // Drawn before anything is created: without a position the method ends with no table and no
    // stored row.
    const std::optional<int> position = collect::DrawPosition(DataConnStr, CurSystemNumber, name);
    if (!position) {
        warn(noPosition);
        return;
    }
    const QString where = collect::CollectCondition::RewriteWords(condition.WhereCondition());
    // Lower-casing and the change to numbers happen while the typed values are still to be put in.
    // PutValuesIn adds them to both forms afterwards, so a value "ABC" keeps its capitals and a
    // value spelt like a field name is not turned into a number.
    const QString namesForm = text::asciiLower(BuildCollectSql(DataConnStr, CurTableName, where));
    const QString numberForm = IM->FieldNamesToNumbersInSql(namesForm, CurTableNumber);
    // Runs before the row is stored. If the statement fails, the exception leaves the method, and
    // neither a Collect row nor a tree node is made for a summary that could not be built.
    collect::RunIntoSummaryTable(DbfConnStr, condition.PutValuesIn(namesForm), name);
    // Stores the form with field numbers, which is what the recalculation dialog turns back into
    // names; the form with names was needed just for the run above.
    collect::StoreCollectRow(DataConnStr, CurSystemNumber,
                             {CurTableNumber, name, condition.PutValuesIn(numberForm), *position});
    IM->AddCollectNode(name);
    RewriteOpenSystemFile(TForm_Tablinum::GetFileVersionString());
    // Comes last, when the table, the stored row and the node exist, so an error in the report
    // does not undo the summary.
    if (AutoReport_CheckBox->isChecked())
        CreateCollectReport();
    // AddCollectNode has put the node into the tree. Building the tree
    // anew would leave the shown table (asking to save it) while the dialog
    // stays open for further summaries, which read that table's fields.
    ui::showInformation(finished);
}
