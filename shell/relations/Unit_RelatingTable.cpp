// The key-pair dialog; see Unit_RelatingTable.h.
#include "shell/relations/Unit_RelatingTable.h"

#include "shell/FormLook.h"
#include "shell/relations/RelationStore.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Edits the key pairs of the current master table as rows of an in-memory list. FormActivate fills
// the list and the combo boxes from the metadata store, choosing a detail table loads its fields,
// and the buttons add or remove rows. Confirming checks the rows, turns names back into numbers
// and replaces the stored pairs in one call. The master is read from the Unit_Initialize working
// state at each step, so that state must stay the same while the dialog is open. Row order
// matters: the cascade in Relations.cpp takes its detail table from the first stored pair.
TForm_RelatingTable *Form_RelatingTable = nullptr;

namespace {

// The order is shared by the header labels, the cells built for appendListRow and the messages in
// Ok_ButtonClick. ColumnCount must stay last, since it sizes the table and bounds the loops over a
// row.
enum Column { MasterColumn, MasterFieldColumn, DetailColumn, DetailFieldColumn, ColumnCount };

void warn(const QString &text)
{
    ui::showMessage(text, QStringLiteral("警告信息"), ui::Icon::Error, ui::Button::Ok);
}

QLabel *labelAt(const QString &text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, 80, 22);
    return label;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// GroupBox1 and GroupBox2 must therefore stay declared before the widgets that take them as
// parent, or those would receive an unset pointer.
TForm_RelatingTable::TForm_RelatingTable(const QStringList &masterFields, QWidget *parent)
    : OpeningDialog(parent), RelatingTable_ListView(new QTableWidget(0, ColumnCount, this)),
      GroupBox1(new QGroupBox(QStringLiteral("表间属性"), this)), Master_Label(new QLabel(GroupBox1)),
      Master_Field_ComboBox(new QComboBox(GroupBox1)), Detail_ComboBox(new QComboBox(GroupBox1)),
      Detail_Field_ComboBox(new QComboBox(GroupBox1)), GroupBox2(new QGroupBox(QStringLiteral("更新条件"), this)),
      AutoInsert_CheckBox(
          new QCheckBox(QStringLiteral("当前从表没有相应的关联值，从表同步新增记录。"), GroupBox2)),
      Append_Button(new QPushButton(QStringLiteral("增加"), this)),
      Delete_Button(new QPushButton(QStringLiteral("删除"), this)),
      Save_Button(new QPushButton(QStringLiteral("保存"), this)), Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), masterFieldNames(masterFields)
{
    Form_RelatingTable = this;
    setObjectName(QStringLiteral("Form_RelatingTable"));
    setWindowTitle(QStringLiteral("建立表间关联"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(560, 440);
    FormLook::centreOnDesktop(*this);

    RelatingTable_ListView->setObjectName(QStringLiteral("RelatingTable_ListView"));
    RelatingTable_ListView->setGeometry(8, 8, 544, 180);
    RelatingTable_ListView->setHorizontalHeaderLabels(
        {QStringLiteral("主表"), QStringLiteral("关联列"), QStringLiteral("从表"), QStringLiteral("关列列")});
    RelatingTable_ListView->setShowGrid(true);
    RelatingTable_ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    RelatingTable_ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed into, so the names in a row come from the store or from the label and
    // combo boxes.
    RelatingTable_ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RelatingTable_ListView->verticalHeader()->hide();
    RelatingTable_ListView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 196, 544, 116);
    labelAt(QStringLiteral("主表名称"), GroupBox1, 16, 28);
    Master_Label->setObjectName(QStringLiteral("Master_Label"));
    Master_Label->setGeometry(100, 28, 160, 22);
    labelAt(QStringLiteral("主表关联列"), GroupBox1, 280, 28);
    Master_Field_ComboBox->setObjectName(QStringLiteral("Master_Field_ComboBox"));
    Master_Field_ComboBox->setGeometry(364, 28, 160, 22);
    labelAt(QStringLiteral("从表名称"), GroupBox1, 16, 72);
    Detail_ComboBox->setObjectName(QStringLiteral("Detail_ComboBox"));
    Detail_ComboBox->setGeometry(100, 72, 160, 22);
    labelAt(QStringLiteral("从表关联列"), GroupBox1, 280, 72);
    Detail_Field_ComboBox->setObjectName(QStringLiteral("Detail_Field_ComboBox"));
    Detail_Field_ComboBox->setGeometry(364, 72, 160, 22);

    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 320, 544, 60);
    AutoInsert_CheckBox->setObjectName(QStringLiteral("AutoInsert_CheckBox"));
    AutoInsert_CheckBox->setGeometry(16, 26, 512, 22);

    int x = 92;
    // Five buttons of 80 with gaps of 8 start at 92, 180, 268, 356 and 444, so the last ends at
    // 524 of the 560 wide form.
    for (QPushButton *button : {Append_Button, Delete_Button, Save_Button, Ok_Button, Cancel_Button}) {
        button->setGeometry(x, 396, 80, 28);
        x += 88;
    }
    Append_Button->setObjectName(QStringLiteral("Append_Button"));
    Delete_Button->setObjectName(QStringLiteral("Delete_Button"));
    Save_Button->setObjectName(QStringLiteral("Save_Button"));
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));

    // The activated signal comes from a choice of the user, not from code, so clearing and
    // refilling the box in FormActivate runs no field query.
    connect(Detail_ComboBox, &QComboBox::activated, this, ui::guarded([this] { Detail_ComboBoxClick(); }));
    connect(Append_Button, &QPushButton::clicked, this, ui::guarded([this] { Append_ButtonClick(); }));
    connect(Delete_Button, &QPushButton::clicked, this, ui::guarded([this] { Delete_ButtonClick(); }));
    connect(Save_Button, &QPushButton::clicked, this, ui::guarded([this] { Save_ButtonClick(); }));
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, [this] { Cancel_ButtonClick(); });
}

TForm_RelatingTable::~TForm_RelatingTable()
{
    // The pointer is cleared just when it still names this dialog; a dialog created later has put
    // itself there and must stay reachable.
    if (Form_RelatingTable == this)
        Form_RelatingTable = nullptr;
}

void TForm_RelatingTable::FormActivate()
{
    using namespace Unit_Initialize;
    const TIM im;
    RelatingTable_ListView->setRowCount(0);
    Master_Label->setText(CurTableName);
    Master_Field_ComboBox->clear();
    Master_Field_ComboBox->addItems(masterFieldNames);
    // Filling an empty combo box selects its first item. Index -1 undoes that, so currentText() is
    // empty until the user chooses and an untouched box cannot pass for a choice.
    Master_Field_ComboBox->setCurrentIndex(-1);

    Detail_ComboBox->clear();
    // The statement leaves out the current table by its number, so the master is not offered as
    // its own detail.
    Detail_ComboBox->addItems(readNames(QStringLiteral("select [TableName] from [TableName] where [SystemNumber] = "
                                                       ":SystemNumber and [TableNumber] <> :TableNumber"),
                                        CurTableNumber));
    Detail_ComboBox->setCurrentIndex(-1);
    Detail_Field_ComboBox->clear();

    for (const RelationStore::KeyPair &pair : RelationStore::ReadKeyPairs(DataConnStr, CurSystemNumber, CurTableNumber)) {
        appendListRow({CurTableName, im.GetFieldName(DataConnStr, CurSystemNumber, CurTableNumber, pair.masterField),
                       im.GetTableName(DataConnStr, CurSystemNumber, pair.detailTable),
                       im.GetFieldName(DataConnStr, CurSystemNumber, pair.detailTable, pair.detailField)});
        // One box stands for the whole list. Ok_ButtonClick writes its state into each pair, so
        // pairs saved here agree and it does not matter which of them sets the box last.
        AutoInsert_CheckBox->setChecked(pair.autoInsert);
    }
}

void TForm_RelatingTable::Detail_ComboBoxClick()
{
    using namespace Unit_Initialize;
    // Cleared before the lookups, so that if one of them throws, no fields of the previously
    // chosen table are left to pick.
    Detail_Field_ComboBox->clear();
    const int detail = TIM().GetTableNumber(DataConnStr, Detail_ComboBox->currentText(), CurSystemNumber);
    Detail_Field_ComboBox->addItems(readNames(QStringLiteral("select [Field_Name] from [TableField] where "
                                                             "[SystemNumber] = :SystemNumber and [TableNumber] = :TableNumber"),
                                              detail));
    Detail_Field_ComboBox->setCurrentIndex(-1);
}

QStringList TForm_RelatingTable::readNames(const QString &sql, int tableNumber)
{
    // An earlier run that threw between open and close may have left the shared query open, so it
    // is closed before its connection and statement are replaced.
    ADOQuery1.close();
    ADOQuery1.setConnectionString(Unit_Initialize::DataConnStr);
    ADOQuery1.setSQL(sql);
    // Both parameters are set by name, so a statement passed in must contain :SystemNumber and
    // :TableNumber.
    ADOQuery1.parameter(QStringLiteral("SystemNumber")) = Unit_Initialize::CurSystemNumber;
    ADOQuery1.parameter(QStringLiteral("TableNumber")) = tableNumber;
    ADOQuery1.open();
    QStringList names;
    for (ADOQuery1.first(); !ADOQuery1.eof(); ADOQuery1.next())
        names << ADOQuery1.field(0).asString();
    ADOQuery1.close();
    return names;
}

void TForm_RelatingTable::Append_ButtonClick()
{
    // Adds the row without any check, which is how a key of several fields is entered: two rows
    // with the same pair of tables and different fields form one key. An unchosen box gives an
    // empty cell, which Ok_ButtonClick refuses later.
    appendListRow({Master_Label->text(), Master_Field_ComboBox->currentText(), Detail_ComboBox->currentText(),
                   Detail_Field_ComboBox->currentText()});
}

void TForm_RelatingTable::Delete_ButtonClick()
{
    // currentRow() is -1 when no row is current, for instance in an empty list.
    const int row = RelatingTable_ListView->currentRow();
    if (row >= 0)
        RelatingTable_ListView->removeRow(row);
}

// Adds to the list like Append_ButtonClick but refuses a pair of tables that is already listed,
// whatever its fields. With a row for master A and detail B present, A and B with another field is
// refused here, though Append_ButtonClick takes it. Nothing reaches the store.
void TForm_RelatingTable::Save_ButtonClick()
{
    for (int row = 0; row < RelatingTable_ListView->rowCount(); ++row) {
        const QStringList cells = listRow(row);
        if (cells[MasterColumn] == Master_Label->text() && cells[DetailColumn] == Detail_ComboBox->currentText()) {
            warn(QStringLiteral("主从表名称不能重复输入，请检查！"));
            Master_Field_ComboBox->setFocus();
            return;
        }
    }
    Append_ButtonClick();
}

void TForm_RelatingTable::Ok_ButtonClick()
{
    using namespace Unit_Initialize;
    // Indexed by Column, so the messages must keep the order of the enum.
    static const QString emptyCell[ColumnCount] = {
        QStringLiteral("主表名不可为空，请检查！"), QStringLiteral("主表关联列不可为空，请检查！"),
        QStringLiteral("从表名不可为空，请检查！"), QStringLiteral("从表关联列不可为空，请检查！")};
    // Every row is checked before the first name is looked up. Cells are tested from left to
    // right: a row added with nothing chosen holds the master name and three empty cells, so it
    // reports the missing master field.
    for (int row = 0; row < RelatingTable_ListView->rowCount(); ++row) {
        const QStringList cells = listRow(row);
        for (int column = 0; column < ColumnCount; ++column) {
            if (cells[column].isEmpty()) {
                warn(emptyCell[column]);
                return;
            }
        }
    }
    const TIM im;
    std::vector<RelationStore::KeyPair> pairs;
    for (int row = 0; row < RelatingTable_ListView->rowCount(); ++row) {
        const QStringList cells = listRow(row);
        // The detail number is needed first, because the detail field is looked up within that
        // table.
        const int detail = im.GetTableNumber(DataConnStr, cells[DetailColumn], CurSystemNumber);
        pairs.push_back({im.GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, cells[MasterFieldColumn]),
                         detail, im.GetFieldNumber(DataConnStr, CurSystemNumber, detail, cells[DetailFieldColumn]),
                         AutoInsert_CheckBox->isChecked()});
    }
    // Pairs go out in list order, so the top row becomes the first pair, whose table and
    // autoInsert the cascade goes by. An empty list removes the master's pairs. If the call
    // throws, accept() is not reached and the dialog stays open with its list.
    RelationStore::ReplaceKeyPairs(DataConnStr, CurSystemNumber, CurTableNumber, pairs);
    accept();
}

void TForm_RelatingTable::Cancel_ButtonClick() { reject(); }

void TForm_RelatingTable::appendListRow(const QStringList &cells)
{
    const int row = RelatingTable_ListView->rowCount();
    RelatingTable_ListView->insertRow(row);
    // The table widget takes ownership of the items. value() yields an empty string for an index
    // past the end, so a short list still fills the row.
    for (int column = 0; column < ColumnCount; ++column)
        RelatingTable_ListView->setItem(row, column, new QTableWidgetItem(cells.value(column)));
}

QStringList TForm_RelatingTable::listRow(int row) const
{
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem *item = RelatingTable_ListView->item(row, column);
        // item() is null for a cell that was given no item; it reads as empty and so fails the
        // check in Ok_ButtonClick.
        cells << (item ? item->text() : QString());
    }
    return cells;
}
