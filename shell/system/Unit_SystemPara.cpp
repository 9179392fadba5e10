// The system-parameters dialog; see Unit_SystemPara.h.
#include "shell/system/Unit_SystemPara.h"

#include "shell/FormLook.h"

#include "platform/ui/CommandDispatcher.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

// Edits the settings kept in the SystemPara table on a dialog with tabs. FormActivate reads the
// stored values into the controls, and Ok_ButtonClick writes them back and then accepts the
// dialog; cancelling writes nothing. Both use ADOQuery1 and set its connection and SQL anew, so
// neither relies on what the other left in it.
TForm_SystemPara *Form_SystemPara = nullptr;

namespace {

// The position of TabSheet3 in the order of the addTab calls, counted from 0. A page inserted
// before it means a new number here.
constexpr int reportPage = 2;

} // namespace

// Members are initialised in the order of their declaration, not of this list, so the sheets must
// be declared before the check boxes and the spin box that name them as parents.
TForm_SystemPara::TForm_SystemPara(QWidget *parent)
    : OpeningDialog(parent), PageControl1(new QTabWidget(this)), TabSheet1(new QWidget), TabSheet2(new QWidget),
      TabSheet3(new QWidget),
      AutoSaveTable_CheckBox(new QCheckBox(QStringLiteral("自动保存数据表，不弹出\"存盘提示\"提示."), TabSheet1)),
      HistoryDays_SpinEdit(new QSpinBox(TabSheet1)),
      DisplayFirstTable_CheckBox(new QCheckBox(QStringLiteral("自动显示第一个数据表。"), TabSheet2)),
      CheckBox1(new QCheckBox(QStringLiteral("报表记录集显示与数据表显示同步"), TabSheet3)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_SystemPara"));
    setWindowTitle(QStringLiteral("系统参数"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(524, 342);
    FormLook::centreOnDesktop(*this);

    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 508, 282);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    // The sheets were created without a parent; adding them hands them to the tab widget, which
    // deletes them with itself.
    PageControl1->addTab(TabSheet1, QStringLiteral("保存系统"));
    PageControl1->addTab(TabSheet2, QStringLiteral("数据表"));
    PageControl1->addTab(TabSheet3, QStringLiteral("报表"));

    AutoSaveTable_CheckBox->setObjectName(QStringLiteral("AutoSaveTable_CheckBox"));
    AutoSaveTable_CheckBox->setGeometry(24, 24, 440, 24);
    auto *keepLabel = new QLabel(QStringLiteral("历史库最多保留"), TabSheet1);
    keepLabel->setGeometry(24, 64, 100, 24);
    // Despite the name, the two labels around this box present its value as a number of items to
    // keep, not of days.
    HistoryDays_SpinEdit->setObjectName(QStringLiteral("HistoryDays_SpinEdit"));
    // The spin box forces every later value into this range, so a stored 45 would show as 30 and a
    // stored 0 as 1. The value set next is what remains when the table has no row.
    HistoryDays_SpinEdit->setRange(1, 30);
    HistoryDays_SpinEdit->setValue(30);
    HistoryDays_SpinEdit->setGeometry(126, 64, 60, 24);
    auto *itemsLabel = new QLabel(QStringLiteral("个数据项。"), TabSheet1);
    itemsLabel->setGeometry(192, 64, 100, 24);

    DisplayFirstTable_CheckBox->setObjectName(QStringLiteral("DisplayFirstTable_CheckBox"));
    DisplayFirstTable_CheckBox->setGeometry(24, 24, 440, 24);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(24, 24, 440, 24);

    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    Ok_Button->setGeometry(336, 302, 80, 28);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setGeometry(428, 302, 80, 28);
    // Saving can throw, so this click goes through the guard; cancelling does no database work and
    // connects directly.
    connect(Ok_Button, &QPushButton::clicked, this, ui::guarded([this] { Ok_ButtonClick(); }));
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SystemPara::FormActivate()
{
    // Hiding the page keeps it in the tab widget, so the indexes of the pages do not shift and the
    // call can be repeated at every opening.
    PageControl1->setTabVisible(reportPage, false);
    ADOQuery1.close();
    ADOQuery1.setConnectionString(Unit_Initialize::SysConnStr);
    ADOQuery1.setSQL(QStringLiteral("Select AutoSaveTable, DisplayFirstTable, HistoryDays From SystemPara"));
    ADOQuery1.open();
    // With an empty table the controls keep what they already show. Otherwise the first row
    // supplies the values.
    if (!ADOQuery1.isEmpty()) {
        AutoSaveTable_CheckBox->setChecked(ADOQuery1.fieldByName(QStringLiteral("AutoSaveTable")).asBoolean());
        DisplayFirstTable_CheckBox->setChecked(ADOQuery1.fieldByName(QStringLiteral("DisplayFirstTable")).asBoolean());
        HistoryDays_SpinEdit->setValue(static_cast<int>(ADOQuery1.fieldByName(QStringLiteral("HistoryDays")).asInteger()));
    }
    ADOQuery1.close();
}

void TForm_SystemPara::Ok_ButtonClick()
{
    ADOQuery1.close();
    ADOQuery1.setConnectionString(Unit_Initialize::SysConnStr);
    // There is no Where clause: the three values go into every row of the table, so no key has to
    // be remembered from the reading.
    ADOQuery1.setSQL(QStringLiteral("Update SystemPara Set AutoSaveTable = :AutoSaveTable, "
                                    "DisplayFirstTable = :DisplayFirstTable, HistoryDays = :HistoryDays"));
    ADOQuery1.parameter(QStringLiteral("AutoSaveTable")) = AutoSaveTable_CheckBox->isChecked();
    ADOQuery1.parameter(QStringLiteral("DisplayFirstTable")) = DisplayFirstTable_CheckBox->isChecked();
    // The range of the spin box holds here as well, so the number written lies between 1 and 30.
    ADOQuery1.parameter(QStringLiteral("HistoryDays")) = qint64(HistoryDays_SpinEdit->value());
    ADOQuery1.execSQL();
    // Reached only when the update did not throw; after an error the dialog stays open with the
    // user's choices still in the controls.
    accept();
}
