// The import wizard's condition list: what the staging rows must meet to
// be appended, or to update the shown table's rows.
#include "shell/exchange/Unit_DataInput.h"

#include "platform/db/Error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Keeps the import's conditions as rows of a tree widget, which is their only store here.
// Append_ButtonClick adds a row once ValidateCondition has accepted the entries, and conditions()
// later turns the rows into the form that the statement builder takes. Rows hold column names, not
// positions, so each name is looked up in the source table again when the list is read. The enum
// values number the tree's columns.
enum ListColumn { NameColumn, OperatorColumn, ContentColumn, ConnectorColumn };

// Returns false in every case, so that ValidateCondition can warn, move the focus and fail in one
// return statement.
bool refuse(const QString &text, QWidget *offending)
{
    TForm_DataInput::Warn(text);
    offending->setFocus();
    return false;
}

} // namespace

void TForm_DataInput::QueryCondition_initialize()
{
    // Conditions already listed are dropped too, since they name columns of the source chosen
    // before.
    Field_ListView->clear();
    Field_ComboBox->clear();
    Field_ComboBox->addItems(sourceColumnNames());
    Condition_ComboBox->clear();
    Condition_ComboBox->addItems(ImportStatements::operators());
    Condition_ComboBox->setCurrentIndex(0);
    Connect_ComboBox->clear();
    Connect_ComboBox->addItems(ImportStatements::connectors());
    Connect_ComboBox->setCurrentIndex(0);
}

bool TForm_DataInput::ValidateCondition()
{
    const QString name = Field_ComboBox->currentText().trimmed();
    const QString content = Content_Edit->text();
    const QString op = Condition_ComboBox->currentText().trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("字段名称不可为空，请检查！"), Field_ComboBox);
    if (content.trimmed().isEmpty())
        return refuse(QStringLiteral("查询内容不可为空，请检查！"), Content_Edit);
    if (op.isEmpty())
        return refuse(QStringLiteral("查询条件不可为空，请检查！"), Condition_ComboBox);
    for (int row = 0; row < Field_ListView->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = Field_ListView->topLevelItem(row);
        // The operator is not compared: once a field is listed with "> 5", the same field with "<
        // 5" is refused as a repeat. Content is compared untrimmed, as it is stored.
        if (item->text(NameColumn) == name && item->text(ContentColumn) == content)
            return refuse(QStringLiteral("查询内容不能重复，请检查！"), Content_Edit);
    }
    const int position = sourcePosition(name);
    if (position < 0)
        return refuse(QStringLiteral("字段名称不是来源表的字段，请检查！"), Field_ComboBox);
    if (!ImportStatements::operators().contains(op))
        return refuse(QStringLiteral("查询条件不能使用，请检查！"), Condition_ComboBox);
    // sourceKind needs a valid position, so this check has to stay behind the one for a negative
    // position.
    if (!ImportStatements::conditionValue(sourceKind(position), content))
        return refuse(QStringLiteral("查询内容与字段的类型不符，请检查！"), Content_Edit);
    return true;
}

void TForm_DataInput::Append_ButtonClick()
{
    if (!ValidateCondition())
        return;
    auto *item = new QTreeWidgetItem(Field_ListView);
    item->setText(NameColumn, Field_ComboBox->currentText().trimmed());
    item->setText(OperatorColumn, Condition_ComboBox->currentText().trimmed());
    item->setText(ContentColumn, Content_Edit->text());
    item->setText(ConnectorColumn, Connect_ComboBox->currentText());
    item->setTextAlignment(OperatorColumn, Qt::AlignCenter);
    item->setTextAlignment(ContentColumn, Qt::AlignCenter);
}

// Deleting an item also takes it out of the tree, and with no current item this deletes a null
// pointer, which does nothing.
void TForm_DataInput::Delete_ButtonClick() { delete Field_ListView->currentItem(); }

std::vector<ImportStatements::Condition> TForm_DataInput::conditions() const
{
    std::vector<ImportStatements::Condition> list;
    for (int row = 0; row < Field_ListView->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = Field_ListView->topLevelItem(row);
        const int position = sourcePosition(item->text(NameColumn));
        if (position < 0)
            throw db::Error(QStringLiteral("字段名称不是来源表的字段，请检查！"));
        list.push_back({position, sourceKind(position), item->text(OperatorColumn), item->text(ContentColumn),
                        item->text(ConnectorColumn)});
    }
    return list;
}
