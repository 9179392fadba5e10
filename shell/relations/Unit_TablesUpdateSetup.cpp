// The rule dialog; see Unit_TablesUpdateSetup.h.
#include "shell/relations/Unit_TablesUpdateSetup.h"

#include "shell/FormLook.h"
#include "shell/relations/RelationRules.h"
#include "shell/relations/RelationStore.h"
#include "shell/relations/Unit_TablesUpdate.h"

#include "platform/text/AsciiCase.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

// Positions of a rule's texts in a row of ClientDataSet1, used by currentRowText through
// field(column). The order must stay that of TForm_TablesUpdate::columnNames() and of the cells
// OK_ButtonClick writes, or a text is read from the wrong column.
enum Column { Master, MasterField, Detail, DetailField, UpdateType, UpdateText, DeleteText };

// Names as stored and as listed may differ in the case of Latin letters.
void selectName(QComboBox &box, const QString &name)
{
    // Stays -1 when no item matches, which leaves the box empty instead of showing another name.
    // The first match ends the loop: a stored "price" selects the item "Price".
    int found = -1;
    for (int index = 0; index < box.count() && found < 0; ++index) {
        if (text::equalsIgnoringAsciiCase(box.itemText(index), name))
            found = index;
    }
    box.setCurrentIndex(found);
}

QComboBox *boxAt(QWidget *parent, const char *name, int y)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(112, y, 200, 22);
    return box;
}

} // namespace

// Each edit is created inside its group box, so GroupBox1 and GroupBox2 must stay declared before
// ModifyResult_Edit and DeleteResult_Edit in the class: members are initialised in declaration
// order, not in the order written here.
TForm_TablesUpdateSetup::TForm_TablesUpdateSetup(TForm_TablesUpdate &owner)
    : OpeningDialog(&owner), MasterTable_Label(new QLabel(this)),
      MasterField_ComboBox(boxAt(this, "MasterField_ComboBox", 48)),
      DetailTable_ComboBox(boxAt(this, "DetailTable_ComboBox", 80)),
      DetailField_ComboBox(boxAt(this, "DetailField_ComboBox", 112)),
      DataUpdateType_ComboBox(boxAt(this, "DataUpdateType_ComboBox", 144)),
      GroupBox1(new QGroupBox(QStringLiteral("主表更新操作"), this)), ModifyResult_Edit(new QLineEdit(GroupBox1)),
      GroupBox2(new QGroupBox(QStringLiteral("主表删除操作"), this)), DeleteResult_Edit(new QLineEdit(GroupBox2)),
      OK_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this)), list(&owner)
{
    setObjectName(QStringLiteral("Form_TablesUpdateSetup"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 12);
    setFixedSize(420, 380);
    FormLook::centreOnDesktop(*this);

    // The captions land at y = 16, 48, 80, 112 and 144. The step of 32 has to match the heights
    // passed to boxAt and the 16 of MasterTable_Label, or captions and boxes no longer line up.
    int y = 16;
    for (const QString &caption : {QStringLiteral("主表"), QStringLiteral("主表字段"), QStringLiteral("从表"),
                                   QStringLiteral("从表字段"), QStringLiteral("数据更新类型")}) {
        auto *label = new QLabel(caption, this);
        label->setGeometry(16, y, 90, 22);
        y += 32;
    }
    MasterTable_Label->setObjectName(QStringLiteral("MasterTable_Label"));
    MasterTable_Label->setGeometry(112, 16, 200, 22);

    // Only the texts of the three kinds can stand here, so a stored rule
    // always reads back as the kind it was made as.
    DataUpdateType_ComboBox->setEditable(false);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 180, 388, 60);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(16, 248, 388, 60);
    for (auto [edit, name] : {std::pair{ModifyResult_Edit, "ModifyResult_Edit"}, std::pair{DeleteResult_Edit, "DeleteResult_Edit"}}) {
        auto *label = new QLabel(QStringLiteral("从表执行结果"), edit->parentWidget());
        label->setGeometry(12, 26, 84, 22);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(100, 26, 276, 22);
        // The kind of a stored rule is found again from its update text (kindOfUpdateText), so the
        // texts are shown but cannot be typed over.
        edit->setReadOnly(true);
    }

    OK_Button->setObjectName(QStringLiteral("OK_Button"));
    OK_Button->setGeometry(232, 328, 80, 28);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(324, 328, 80, 28);

    // Qt emits currentIndexChanged for changes made by code as well as by the user, so the filling
    // and selecting in FormActivate runs both of these handlers too.
    connect(DetailTable_ComboBox, &QComboBox::currentIndexChanged, this,
            ui::guarded([this] { DetailTable_ComboBoxChange(); }));
    connect(DataUpdateType_ComboBox, &QComboBox::currentIndexChanged, this,
            ui::guarded([this] { DataUpdateType_ComboBoxChange(); }));
    connect(OK_Button, &QPushButton::clicked, this, ui::guarded([this] { OK_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, [this] { Cancel_ButtonClick(); });
}

// Offers the choices that fit the current master table, then, for a change, selects what the rule
// holds. EditMode and the list's current row are read here, so both must be set before the dialog
// is activated.
void TForm_TablesUpdateSetup::FormActivate()
{
    using namespace Unit_Initialize;
    MasterTable_Label->setText(CurTableName);
    MasterField_ComboBox->clear();
    MasterField_ComboBox->addItems(fieldNames(CurTableNumber));
    // Filling an empty combo box makes Qt select its first item; going back to -1 keeps that item
    // from being taken as the user's choice.
    MasterField_ComboBox->setCurrentIndex(-1);

    QStringList details;
    const TIM im;
    // A detail table met in several key pairs is offered once, and a pair whose table number
    // yields no name is left out.
    for (const RelationStore::KeyPair &pair : RelationStore::ReadKeyPairs(DataConnStr, CurSystemNumber, CurTableNumber)) {
        const QString name = im.GetTableName(DataConnStr, CurSystemNumber, pair.detailTable);
        if (!name.isEmpty() && !details.contains(name))
            details << name;
    }
    DetailTable_ComboBox->clear();
    DetailTable_ComboBox->addItems(details);
    DetailTable_ComboBox->setCurrentIndex(-1);

    DataUpdateType_ComboBox->clear();
    DataUpdateType_ComboBox->addItems(RelationRules::typeChoices());
    const RelationRules::CascadeKind *kind = RelationRules::kindOfUpdateText(currentRowText(UpdateText));
    // The distance from the start of cascadeKinds() serves as the box index, so typeChoices() must
    // list the kinds in the same order: the third kind gives 2. This runs in both modes, so a new
    // rule starts with the kind of the list's current row, if it has one.
    DataUpdateType_ComboBox->setCurrentIndex(kind ? static_cast<int>(kind - RelationRules::cascadeKinds().data()) : -1);

    if (list->EditMode == 1) {
        selectName(*MasterField_ComboBox, currentRowText(MasterField));
        // Must precede the selection of the detail field: changing the table runs
        // DetailTable_ComboBoxChange, which refills DetailField_ComboBox and resets it to -1.
        selectName(*DetailTable_ComboBox, currentRowText(Detail));
        selectName(*DetailField_ComboBox, currentRowText(DetailField));
        // Comes after the kind was selected, because that selection writes its own texts here; the
        // stored texts then stand as they are, even when they name no kind.
        ModifyResult_Edit->setText(currentRowText(UpdateText));
        DeleteResult_Edit->setText(currentRowText(DeleteText));
    }
}

void TForm_TablesUpdateSetup::DetailTable_ComboBoxChange()
{
    using namespace Unit_Initialize;
    // Also reached when the box is cleared or set to -1; without a table name there is no table
    // number to look fields up by.
    if (DetailTable_ComboBox->currentText().isEmpty())
        return;
    DetailField_ComboBox->clear();
    DetailField_ComboBox->addItems(
        fieldNames(TIM().GetTableNumber(DataConnStr, DetailTable_ComboBox->currentText(), CurSystemNumber)));
    DetailField_ComboBox->setCurrentIndex(-1);
}

// Derives both result texts from the chosen kind. With no kind selected the lookup gives null and
// both texts are emptied.
void TForm_TablesUpdateSetup::DataUpdateType_ComboBoxChange()
{
    const RelationRules::CascadeKind *kind = RelationRules::kindOfTypeChoice(DataUpdateType_ComboBox->currentText());
    ModifyResult_Edit->setText(kind ? kind->updateText : QString());
    DeleteResult_Edit->setText(kind ? kind->deleteText : QString());
}

// Writes the dialog's values to the in-memory list as one row and closes with accept. The kind is
// checked before append or edit, so a refused 确定 leaves no half-made row behind.
void TForm_TablesUpdateSetup::OK_ButtonClick()
{
    if (DataUpdateType_ComboBox->currentText().isEmpty()) {
        ui::showMessage(QStringLiteral("数据更新类型不能为空！"), QStringLiteral("警告信息"), ui::Icon::Error,
                        ui::Button::Ok);
        return;
    }
    db::DataSet &rules = *list->ClientDataSet1;
    if (list->EditMode == 0)
        rules.append();
    else
        rules.edit();
    const QStringList &names = TForm_TablesUpdate::columnNames();
    // Paired with columnNames() by position. The loop runs over the names, so a column added there
    // needs its cell here at the same place, or cells[column] runs past the end.
    const QStringList cells{MasterTable_Label->text(),           MasterField_ComboBox->currentText(),
                            DetailTable_ComboBox->currentText(), DetailField_ComboBox->currentText(),
                            DataUpdateType_ComboBox->currentText(), ModifyResult_Edit->text(),
                            DeleteResult_Edit->text()};
    for (int column = 0; column < names.size(); ++column)
        rules.fieldByName(names[column]).setAsString(cells[column]);
    rules.post();
    accept();
}

void TForm_TablesUpdateSetup::Cancel_ButtonClick() { reject(); }

// Reuses the one ADOQuery1 for master and detail tables alike, closing it before the new statement
// is set and again after reading. A table number without rows in TableField gives an empty list.
QStringList TForm_TablesUpdateSetup::fieldNames(int tableNumber)
{
    using namespace Unit_Initialize;
    ADOQuery1.close();
    ADOQuery1.setConnectionString(DataConnStr);
    ADOQuery1.setSQL(QStringLiteral("select [Field_Name] from [TableField] where [SystemNumber] = :SystemNumber "
                                    "and [TableNumber] = :TableNumber order by [FieldOrder]"));
    ADOQuery1.parameter(QStringLiteral("SystemNumber")) = CurSystemNumber;
    ADOQuery1.parameter(QStringLiteral("TableNumber")) = tableNumber;
    ADOQuery1.open();
    QStringList names;
    for (ADOQuery1.first(); !ADOQuery1.eof(); ADOQuery1.next())
        names << ADOQuery1.field(0).asString();
    ADOQuery1.close();
    return names;
}

// Reads from the row the list stands on, whichever mode the dialog is in. An empty list has no
// such row, so the answer is an empty string.
QString TForm_TablesUpdateSetup::currentRowText(int column) const
{
    const db::DataSet &rules = *list->ClientDataSet1;
    if (rules.isEmpty())
        return {};
    return rules.field(column).asString();
}
