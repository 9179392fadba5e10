// The field-table enumeration condition dialog; see Unit_MemoTable_Condition.h.
#include "inputcond/Unit_MemoTable_Condition.h"

#include "inputcond/ConstModule.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/MetadataQuery.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inputcond {
namespace {

// Converts an enumeration condition between the stored text of numbered references and the text of
// field names that the user edits. The constructor builds the window, then makes two passes over
// the condition, one per table, which put names in place of references and fill the two lists with
// the fields left over. Button1Click moves a pair from the lists into the memo. BitBtn1Click
// converts the memo back through StoredCondition and closes the dialog if the result fits its
// column.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// The stored column's size.
constexpr int longestCondition = 255;

// A table's fields in their order, (number, name).
std::vector<metadata::NumberedName> orderedFields(int tableNumber)
{
    return metadata::numberedNames(ConstModule::DataConn,
                                   QStringLiteral("select [FieldNumber], [Field_Name] from [TableField] where "
                                                  "[SystemNumber] = ? and [TableNumber] = ? order by [FieldOrder]"),
                                   {ConstModule::SystemNumber, tableNumber});
}

// Table 5 and field 12 give [5.12]. The closing bracket matters to the searches: without it,
// looking for field 1 would also hit field 12.
QString reference(int table, int field)
{
    return u'[' + QString::number(table) + u'.' + QString::number(field) + u']';
}

// Takes a table's fields used in the stored condition into the dialog's
// form and lists the others.
void takeSide(const QString &stored, QString &shown, int table, QListWidget &unused)
{
    for (const metadata::NumberedName &field : orderedFields(table)) {
        const QString used = reference(table, field.number);
        // Use is judged by the stored text, which stays unchanged, because shown loses its
        // references as they are replaced. When both sides are the same table, the second pass
        // still recognises a field that the first has already turned into a name, and does not
        // list it.
        if (!stored.contains(used))
            unused.addItem(u'[' + field.name + u']');
        else if (shown.contains(used))
            shown = ConstModule::TDM::ReplaceFirst(shown, used, u'[' + field.name + u']');
    }
}

} // namespace

TForm_MemoTable_Condition::TForm_MemoTable_Condition(const QString &storedCondition, int ownerTable, int currentTable,
                                                     QWidget *parent)
    : QDialog(parent), ownerTable(ownerTable), currentTable(currentTable)
{
    setObjectName(QStringLiteral("Form_MemoTable_Condition"));
    setWindowTitle(QStringLiteral("字段表枚举条件"));
    auto *group = named(new QGroupBox(QStringLiteral("数据表关联字段"), this), "GroupBox1");
    Target_ListBox = named(new QListWidget(group), "Target_ListBox");
    Source_ListBox = named(new QListWidget(group), "Source_ListBox");
    Button1 = named(new QPushButton(QStringLiteral("增加"), group), "Button1");
    Table_Memo = named(new QPlainTextEdit(group), "Table_Memo");
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    BitBtn1->setDefault(true);
    auto *lists = new QGridLayout(group);
    lists->addWidget(Target_ListBox, 0, 0);
    lists->addWidget(Button1, 0, 1, Qt::AlignCenter);
    lists->addWidget(Source_ListBox, 0, 2);
    lists->addWidget(Table_Memo, 1, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(520, 360);

    QString shown = storedCondition;
    takeSide(storedCondition, shown, currentTable, *Source_ListBox);
    takeSide(storedCondition, shown, ownerTable, *Target_ListBox);
    Table_Memo->setPlainText(shown);

    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_MemoTable_Condition::Button1Click()
{
    QListWidgetItem *target = Target_ListBox->currentItem();
    QListWidgetItem *source = Source_ListBox->currentItem();
    // A list can have a current entry that is not selected, so both are checked; without a full
    // pair the click does nothing.
    if (!target || !source || !target->isSelected() || !source->isSelected())
        return;
    // Goes in at the caret and replaces text selected in the memo. Both names are read here,
    // before the entries are deleted.
    Table_Memo->insertPlainText(target->text() + u'=' + source->text() + u';');
    Table_Memo->setFocus();
    delete target;
    delete source;
}

// The equals sign tells the sides apart, so a name present in both tables gets the right table
// number on each side. With owner field 7 of table 3 and current field 2 of table 5, [A]=[B];
// becomes [3.7]=[B]; and then [3.7]=[5.2];. The first pass writes the equals sign back because the
// second one searches for it.
QString TForm_MemoTable_Condition::StoredCondition() const
{
    using ConstModule::TDM;
    QString condition = Table_Memo->toPlainText();
    for (const metadata::NumberedName &field : orderedFields(ownerTable))
        if (const QString left = u'[' + field.name + QStringLiteral("]="); condition.contains(left))
            condition = TDM::ReplaceFirst(condition, left, reference(ownerTable, field.number) + u'=');
    for (const metadata::NumberedName &field : orderedFields(currentTable))
        if (const QString right = QStringLiteral("=[") + field.name + u']'; condition.contains(right))
            condition = TDM::ReplaceFirst(condition, right, u'=' + reference(currentTable, field.number));
    return condition;
}

void TForm_MemoTable_Condition::BitBtn1Click()
{
    // Measures the converted text, since names and references differ in length; exactly 255 UTF-16
    // units still pass.
    if (StoredCondition().size() > longestCondition) {
        ui::showMessage(QStringLiteral("字段表枚举条件不能超过255个字符，请检查！"), QStringLiteral("警告信息"),
                        ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    accept();
}

} // namespace inputcond
