// The field-table designer; see Unit_MemoTableSetup.h.
#include "shell/fieldtables/Unit_MemoTableSetup.h"

#include "shell/FormLook.h"
#include "shell/fieldtables/Unit_AppendMemoTable.h"
#include "shell/system/Unit_InputBox.h"

#include "formula/unit_QuerThrd.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "store/FieldTableAlteration.h"
#include "store/FieldTableCreation.h"
#include "store/FieldTableKinds.h"
#include "store/TIM.h"
#include "store/TableNames.h"
#include "store/Unit_Initialize.h"
#include "store/UsableTableNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

void refuse(const QString &message)
{
    ui::showMessage(message, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
}

} // namespace

TForm_MemoTableSetup::TForm_MemoTableSetup(QWidget *parent, int fieldNumber)
    : OpeningDialog(parent), Field_ListView(new QTreeWidget(this)), Up_BitBtn(new QPushButton(this)),
      Down_BitBtn(new QPushButton(this)), Button1(new QPushButton(QStringLiteral("增加"), this)),
      Modify_Button(new QPushButton(QStringLiteral("修改"), this)),
      Button2(new QPushButton(QStringLiteral("删除"), this)), BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)), fieldNumber(fieldNumber)
{
    // Every control is made with the dialog as its parent, so Qt deletes them all with it. Their
    // places are fixed pixels inside the fixed 456 by 332 window, with no layout behind them, so a
    // control added here needs its own geometry.
    setObjectName(QStringLiteral("Form_MemoTableSetup"));
    setWindowTitle(QStringLiteral("设计字段表"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(456, 332);
    FormLook::centreOnDesktop(*this);

    Field_ListView->setObjectName(QStringLiteral("Field_ListView"));
    Field_ListView->setGeometry(8, 8, 360, 316);
    Field_ListView->setColumnCount(4);
    Field_ListView->setHeaderLabels(
        {QStringLiteral("字段名称"), QStringLiteral("字段类型"), QStringLiteral("长度"), QStringLiteral("小数位数")});
    Field_ListView->setColumnWidth(NameColumn, 110);
    Field_ListView->setColumnWidth(KindColumn, 80);
    Field_ListView->setColumnWidth(WidthColumn, 60);
    Field_ListView->setRootIsDecorated(false);
    Field_ListView->setItemsExpandable(false);
    // SelectedRow takes the first selected item as the whole selection, which holds only while a
    // single row can be selected.
    Field_ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    Field_ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place. A caption typed straight into the list would no longer
    // match the NewName of its record, and RecordIndexOf would not find it.
    Field_ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Up_BitBtn->setObjectName(QStringLiteral("Up_BitBtn"));
    Up_BitBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    Up_BitBtn->setToolTip(QStringLiteral("上移"));
    Up_BitBtn->setGeometry(376, 8, 72, 28);
    Down_BitBtn->setObjectName(QStringLiteral("Down_BitBtn"));
    Down_BitBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Down_BitBtn->setToolTip(QStringLiteral("下移"));
    Down_BitBtn->setGeometry(376, 44, 72, 28);
    const std::pair<QPushButton *, const char *> buttons[] = {
        {Button1, "Button1"}, {Modify_Button, "Modify_Button"}, {Button2, "Button2"},
        {BitBtn1, "BitBtn1"}, {BitBtn2, "BitBtn2"}};
    // The five buttons stand 36 pixels apart, except for a gap of 84 after Button2 that sets 确定
    // and 取消 apart. The tops are 104, 140, 176, 260 and 296, so the last button ends at 324, level
    // with the bottom of the list.
    int y = 104;
    for (const auto &[button, name] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setGeometry(376, y, 72, 28);
        y += button == Button2 ? 84 : 36;
    }
    BitBtn1->setDefault(true);

    connect(Up_BitBtn, &QPushButton::clicked, this, [this] { Up_BitBtnClick(); });
    connect(Down_BitBtn, &QPushButton::clicked, this, [this] { Down_BitBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Modify_Button, &QPushButton::clicked, this, ui::guarded([this] { Modify_ButtonClick(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // 确定 closes the designer whatever its save did: a failed save has
    // told the user why and left everything as it was.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        ui::runCommand([this] { BitBtn1Click(); });
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the list and the pending records from the store. The list and the records are emptied
// first, so no row or record of an earlier opening remains. A field that owns no field table
// leaves both empty and sets IsNewTable to 1, which later sends BitBtn1Click to saveNewTable.
void TForm_MemoTableSetup::FormActivate()
{
    using namespace Unit_Initialize;
    const fieldtables::FieldTableOwner owner = fieldtables::FieldTableOwner::OfCurrentTable(fieldNumber);
    Field_ListView->clear();
    FieldTableFields.Fields.clear();
    const std::vector<fieldtables::StoredFieldTable> owned = fieldtables::FieldTablesOf(owner);
    if (owned.empty()) {
        IsNewTable = 1;
        FieldTableFields.TableName.clear();
        setWindowTitle(QStringLiteral("建立字段表"));
        return;
    }
    // The designer works on the first field table found for the owner.
    const fieldtables::StoredFieldTable &table = owned.front();
    const QString path = fieldtables::FieldTablePath(owner, table.name);
    if (path.isEmpty()) {
        refuse(QStringLiteral("字段表文件“%1.dbf”不存在，请检查！").arg(table.name));
        // The throw comes before IsNewTable and the table names are set and before a record is
        // loaded, so nothing of the table without a file enters the shared state.
        throw db::Abort();
    }
    IsNewTable = 0;
    CurFieldTableName = FieldTableFields.TableName = table.name;
    setWindowTitle(QStringLiteral("修改字段表"));
    const std::vector<fieldtables::StoredSubField> subFields = fieldtables::SubFieldsOf(owner, table.number);
    if (subFields.empty())
        return;
    // The file's columns are read once, then searched by name for each sub-field.
    const std::vector<dbf::Column> columns = dbf::Table(path).columns();
    for (const fieldtables::StoredSubField &subField : subFields) {
        const int column = dbf::findColumn(columns, subField.name);
        Unit_DM::Field_NameList record;
        // Old and new values start out equal, so a later difference between them is a change made
        // in the designer.
        record.OldName = record.NewName = subField.name;
        // The kind is taken from the column in the file, while width and decimals come from the
        // stored sub-field. A sub-field without a column of its name gets noKind instead of an
        // index of -1 into the columns.
        record.OldType = record.NewType =
            column < 0 ? fieldtables::noKind : fieldtables::KindOfColumn(columns[std::size_t(column)]);
        record.OldWidth = record.NewWidth = subField.width;
        record.OldDigits = record.NewDigits = subField.decimals;
        FieldTableFields.Fields.push_back(record);
        AddRow(record.NewName, record.NewType, record.NewWidth, record.NewDigits);
    }
}

// Adds to the list only. Whoever calls it must also add the record to FieldTableFields, as
// FormActivate does, or listedRecords will throw for the row. Making the item with the list as its
// parent appends it and gives the list ownership.
void TForm_MemoTableSetup::AddRow(const QString &name, int kind, int width, int decimals)
{
    new QTreeWidgetItem(Field_ListView, {name, Unit_Initialize::IM->FieldTypeName(kind), QString::number(width),
                                         QString::number(decimals)});
}

QTreeWidgetItem *TForm_MemoTableSetup::SelectedRow() const
{
    const QList<QTreeWidgetItem *> rows = Field_ListView->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

QStringList TForm_MemoTableSetup::Captions() const
{
    QStringList captions;
    for (int i = 0; i < Field_ListView->topLevelItemCount(); ++i)
        captions << Field_ListView->topLevelItem(i)->text(NameColumn);
    return captions;
}

// Deleted records are passed over so that a name can be used again: with a deleted record "A" at 0
// and a newer "A" at 1, the result is 1. The comparison is case-sensitive.
int TForm_MemoTableSetup::RecordIndexOf(const QString &caption)
{
    const std::vector<Unit_DM::Field_NameList> &records = Unit_Initialize::FieldTableFields.Fields;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Deleted == 0 && records[i].NewName == caption)
            return int(i);
    return -1;
}

// The dialog gets no mode argument; the mode goes into the shared OperationMode, before the dialog
// is built. It is 3 from 增加 and 4 from 修改.
void TForm_MemoTableSetup::openSubFieldDialog(quint8 mode)
{
    Unit_Initialize::OperationMode = mode;
    TForm_AppendMemoTable dialog(*this);
    ui::execModal(dialog);
}

void TForm_MemoTableSetup::Button1Click() { openSubFieldDialog(3); }

void TForm_MemoTableSetup::Modify_ButtonClick()
{
    if (SelectedRow())
        openSubFieldDialog(4);
}

void TForm_MemoTableSetup::Button2Click()
{
    QTreeWidgetItem *row = SelectedRow();
    if (!row)
        return;
    // The record is looked up by the row's caption, so it must be marked before the row is
    // deleted. It stays in the vector, which keeps the indexes of the other records unchanged.
    if (const int index = RecordIndexOf(row->text(NameColumn)); index >= 0)
        Unit_Initialize::FieldTableFields.Fields[std::size_t(index)].Deleted = 1;
    delete row;
}

// Moves the row by step places, -1 for up and 1 for down; a move past either end does nothing. The
// records keep their order, since a save takes the order from the list.
void TForm_MemoTableSetup::moveSelectedRow(int step)
{
    QTreeWidgetItem *row = SelectedRow();
    if (!row)
        return;
    const int from = Field_ListView->indexOfTopLevelItem(row);
    const int to = from + step;
    if (to < 0 || to >= Field_ListView->topLevelItemCount())
        return;
    // The row is taken out before it is inserted, so the target index counts in the shortened
    // list. Moving row 1 of three down gives 2: two rows remain, and inserting at 2 puts it last.
    Field_ListView->insertTopLevelItem(to, Field_ListView->takeTopLevelItem(from));
    // Taking a row out drops its selection; selecting it again lets the user press the same button
    // repeatedly.
    Field_ListView->setCurrentItem(row);
}

void TForm_MemoTableSetup::Up_BitBtnClick() { moveSelectedRow(-1); }
void TForm_MemoTableSetup::Down_BitBtnClick() { moveSelectedRow(1); }

// Joins the two halves of the design: the order comes from the list, the contents from the
// records. Deleted sub-fields have no row and so drop out. A row without a record stops the save,
// so that no sub-field is lost silently.
std::vector<Unit_DM::Field_NameList> TForm_MemoTableSetup::listedRecords() const
{
    std::vector<Unit_DM::Field_NameList> listed;
    for (const QString &caption : Captions()) {
        const int index = RecordIndexOf(caption);
        if (index < 0)
            throw db::Error(QStringLiteral("字段“%1”没有相应的记录。").arg(caption));
        listed.push_back(Unit_Initialize::FieldTableFields.Fields[std::size_t(index)]);
    }
    return listed;
}

void TForm_MemoTableSetup::BitBtn1Click()
{
    using namespace Unit_Initialize;
    // Reset first, so that a save that throws does not leave the true of an earlier one.
    FieldRenamed = false;
    if (IsNewTable == 1) {
        saveNewTable();
        return;
    }
    FieldRenamed = fieldtables::AlterFieldTable(fieldtables::FieldTableOwner::OfCurrentTable(fieldNumber), listedRecords());
    // After a rename the table's formulas are opened again, and then the loader is started for the
    // current system and table. Other changes skip both steps.
    if (FieldRenamed) {
        IM->OpenTableFormulas();
        QuerThrd::Create(DataConnStr, CurSystemNumber, CurTableNumber);
    }
}

// Asks for the name and tests it step by step: usable as a name, no file of that name for this
// owner, not taken in the system. Each refusal returns before CreateFieldTable, so nothing has
// been created by then.
void TForm_MemoTableSetup::saveNewTable()
{
    using namespace Unit_Initialize;
    TForm_InputBox box(this);
    box.setWindowTitle(QStringLiteral("Tablinum"));
    box.Title_Label->setText(QStringLiteral("请输入文件名：      "));
    box.InputBox_Edit->clear();
    box.DigitsOnly = false;
    // Cancelling gives an empty name, so it ends the save in the same way as an empty entry,
    // without a message.
    NewTableName = ui::execModal(box) == QDialog::Accepted ? box.InputBox_Edit->text() : QString();
    if (NewTableName.isEmpty())
        return;
    if (const QString problem = usablenames::ProblemOf(NewTableName); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    const fieldtables::FieldTableOwner owner = fieldtables::FieldTableOwner::OfCurrentTable(fieldNumber);
    if (!fieldtables::FieldTablePath(owner, NewTableName).isEmpty()) {
        refuse(QStringLiteral("文件已经存在，请检查！"));
        return;
    }
    // A taken name is reported by an exception, unlike the two tests above. It is caught here so
    // that it is shown in the same warning box as the other refusals.
    try {
        tablenames::CheckTableNameIsFree(DataConnStr, DbfConnStr, CurSystemNumber, NewTableName);
    } catch (const db::Error &taken) {
        refuse(taken.message());
        return;
    }
    std::vector<TableFieldDefinition> subFields;
    // Only the new values are passed on, because a new table has no stored state to compare them
    // with.
    for (const Unit_DM::Field_NameList &record : listedRecords())
        subFields.emplace_back(record.NewName, record.NewType, record.NewWidth, record.NewDigits);
    fieldtables::CreateFieldTable(owner, NewTableName, subFields);
}

void TForm_MemoTableSetup::FormClose()
{
    // The records live in Unit_Initialize and not in the dialog, so they would outlive it if they
    // were not cleared here.
    Unit_Initialize::FieldTableFields.Fields.clear();
    Unit_Initialize::FieldTableFields.TableName.clear();
}
