// The table-parameters dialog; see Unit_TablePara.h.
#include "shell/tables/Unit_TablePara.h"

#include "shell/FormLook.h"

#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <memory>

// Points at the dialog while ExecuteTablePara runs, and is set back to null when that ends.
TForm_TablePara *Form_TablePara = nullptr;

// Members are initialised in the order the class declares them, so TabSheet1 must stay declared
// ahead of the combo box and check boxes that take it as their parent. It is created without a
// parent of its own until addTab places it in the tab widget.
TForm_TablePara::TForm_TablePara(QWidget *parent)
    : QDialog(parent), PageControl1(new QTabWidget(this)), TabSheet1(new QWidget),
      TableName_ComboBox(new QComboBox(TabSheet1)),
      AutoCalcSum_CheckBox(new QCheckBox(QStringLiteral("在表尾自动添加合计功能"), TabSheet1)),
      DenyWrite_CheckBox(new QCheckBox(QStringLiteral("禁止修改本表"), TabSheet1)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_TablePara"));
    setWindowTitle(QStringLiteral("数据表参数设置"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(360, 230);
    // Comes after setFixedSize, so the dialog already has its final size when it is centred.
    FormLook::centreOnDesktop(*this);

    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 344, 172);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // From here the tab widget is the page's parent, so the page and the controls on it are
    // destroyed with the dialog.
    PageControl1->addTab(TabSheet1, QStringLiteral("数据表参数"));
    auto *tableLabel = new QLabel(QStringLiteral("请选择数据表："), TabSheet1);
    tableLabel->setGeometry(16, 16, 100, 24);
    TableName_ComboBox->setObjectName(QStringLiteral("TableName_ComboBox"));
    TableName_ComboBox->setGeometry(116, 16, 200, 24);
    AutoCalcSum_CheckBox->setObjectName(QStringLiteral("AutoCalcSum_CheckBox"));
    AutoCalcSum_CheckBox->setGeometry(16, 60, 300, 24);
    DenyWrite_CheckBox->setObjectName(QStringLiteral("DenyWrite_CheckBox"));
    DenyWrite_CheckBox->setGeometry(16, 96, 300, 24);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(180, 192, 80, 28);
    Ok_Button->setDefault(true);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(272, 192, 80, 28);
    // The buttons only end the modal run with a result; the writing is left to ExecuteTablePara,
    // which looks at that result.
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the controls from the working state and the store; ExecuteTablePara calls it before the
// dialog is shown, so the user starts from the stored switches.
void TForm_TablePara::ReadParameters()
{
    TableName_ComboBox->clear();
    TableName_ComboBox->addItems(Unit_Initialize::TableList);
    // A current table that isn't in the list gives index -1, which leaves the drop-down with
    // nothing selected. The query below goes by the numbers and doesn't depend on this.
    TableName_ComboBox->setCurrentIndex(int(Unit_Initialize::TableList.indexOf(Unit_Initialize::CurTableName)));

    // The one query object serves both reading and writing, so each use closes it first and sets
    // its connection, text and parameters anew.
    ADOQuery.close();
    ADOQuery.setConnectionString(Unit_Initialize::DataConnStr);
    ADOQuery.setSQL(QStringLiteral("Select AutoCalcSum, DenyWrite From TableName "
                                   "Where SystemNumber = :SystemNumber And TableNumber = :TableNumber"));
    ADOQuery.parameter(QStringLiteral("SystemNumber")) = Unit_Initialize::CurSystemNumber;
    ADOQuery.parameter(QStringLiteral("TableNumber")) = Unit_Initialize::CurTableNumber;
    ADOQuery.open();
    // When the table has no row the boxes keep their state, which is unticked in a newly made
    // dialog.
    if (!ADOQuery.isEmpty()) {
        AutoCalcSum_CheckBox->setChecked(ADOQuery.fieldByName(QStringLiteral("AutoCalcSum")).asBoolean());
        DenyWrite_CheckBox->setChecked(ADOQuery.fieldByName(QStringLiteral("DenyWrite")).asBoolean());
    }
    ADOQuery.close();
}

// Reads the boxes once and uses the same values for the statement and the result, so the caller
// applies to the grid what was sent to the store.
TableParameters TForm_TablePara::WriteParameters()
{
    const TableParameters values{AutoCalcSum_CheckBox->isChecked(), DenyWrite_CheckBox->isChecked()};
    ADOQuery.close();
    ADOQuery.setConnectionString(Unit_Initialize::DataConnStr);
    ADOQuery.setSQL(QStringLiteral("Update TableName Set AutoCalcSum = :AutoCalcSum, DenyWrite = :DenyWrite "
                                   "Where SystemNumber = :SystemNumber And TableNumber = :TableNumber"));
    // A ticked box is sent as -1, not 1: with only the totals box ticked, the parameters are -1
    // and 0.
    ADOQuery.parameter(QStringLiteral("AutoCalcSum")) = values.AutoCalcSum ? -1 : 0;
    ADOQuery.parameter(QStringLiteral("DenyWrite")) = values.DenyWrite ? -1 : 0;
    ADOQuery.parameter(QStringLiteral("SystemNumber")) = Unit_Initialize::CurSystemNumber;
    ADOQuery.parameter(QStringLiteral("TableNumber")) = Unit_Initialize::CurTableNumber;
    ADOQuery.execSQL();
    return values;
}

std::optional<TableParameters> ExecuteTablePara(QWidget *owner)
{
    // Held by a unique_ptr although it may have an owner widget: it is freed on every way out of
    // this function, and its destructor takes it off the owner's list of children.
    const auto dialog = std::make_unique<TForm_TablePara>(owner);
    Form_TablePara = dialog.get();
    // Declared after the dialog and so run before it is destroyed, also when reading or writing
    // throws; the global pointer never refers to a deleted dialog.
    const auto forget = qScopeGuard([] { Form_TablePara = nullptr; });
    dialog->ReadParameters();
    if (ui::execModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog->WriteParameters();
}
