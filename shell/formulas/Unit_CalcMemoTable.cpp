// The field-table calculation dialog; see Unit_CalcMemoTable.h.
#include "shell/formulas/Unit_CalcMemoTable.h"

#include "formula/unit_QuerThrd.h"
#include "platform/db/DataSet.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/RunResultWriter.h"
#include "shell/formulas/Unit_CalcExpression.h"
#include "store/MetadataQuery.h"
#include "store/Unit_Initialize.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// Applies a table's formulas to the rows of one field table that an editor passes in. The
// constructor builds the controls and finds the field table's description by name; FormActivate
// then copies the loaded formula list, which the display and the run both read. Button1Click packs
// the description, the main grid's query, a result writer and a gauge callback into one run for
// the recalculation code. Activation has to come before a run, since formulas is filled nowhere
// else here.
TForm_CalcMemoTable *Form_CalcMemoTable = nullptr;

namespace {

// Whether the table has any field-table sub-field.
bool hasSubFields(const QString &connection, int system, int table)
{
    return metadata::firstValue(connection,
                                QStringLiteral("select count(*) from MemoTableField where SystemNumber = ? "
                                               "and TableNumber = ?"),
                                {system, table})
               .toInt() > 0;
}

} // namespace

// The window is kept by reference and fieldTableRows as a bare pointer. The dialog owns neither,
// so both must outlive it.
TForm_CalcMemoTable::TForm_CalcMemoTable(QWidget *parent, TForm_Tablinum &window, db::DataSet *fieldTableRows,
                                         const QString &fieldTableName)
    : OpeningDialog(parent), display(*this), First_Gauge(formulacommands::gauge(*this, "First_Gauge")),
      MemoTable_Label(new QLabel(QStringLiteral("字段表"), this)),
      Button1(new QPushButton(QStringLiteral("计算"), this)), Button2(new QPushButton(QStringLiteral("返回"), this)),
      window(window), fieldTableRows(fieldTableRows)
{
    setObjectName(QStringLiteral("Form_CalcMemoTable"));
    setWindowTitle(QStringLiteral("字段表计算"));
    // Closing deletes the object, so it must be created with new and its pointer dropped
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    MemoTable_Label->setObjectName(QStringLiteral("MemoTable_Label"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(display.Column_ListBox, &QListWidget::currentRowChanged, this, ui::guarded([this] { Column_ListBoxClick(); }));
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ui::guarded([this] { Button2Click(); }));

    using namespace Unit_Initialize;
    // Set first so that the name survives when the loop finds no match; a match replaces the whole
    // record.
    fieldTable.name = fieldTableName;
    for (const recalculation::FieldTable &table : recalculation::FieldTablesOf(DataConnStr, CurSystemNumber, CurTableNumber))
        if (table.name == fieldTableName)
            fieldTable = table;

    auto *form = new QGridLayout(this);
    display.place(*form);
    form->addWidget(MemoTable_Label, 7, 0);
    form->addWidget(First_Gauge, 7, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addLayout(buttons, 8, 0, 1, 3);
    resize(520, 330);
    FormLook::centreOnDesktop(*this);
}

void TForm_CalcMemoTable::FormActivate()
{
    using namespace Unit_Initialize;
    QuerThrd::EnsureCurrentList();
    // Must follow EnsureCurrentList, which can load the list, and precede display.list: filling
    // the list box can change its current row and so call Column_ListBoxClick, which reads
    // formulas.
    formulas = ExpressionList;
    display.list(formulas);
    const bool subFields = hasSubFields(DataConnStr, CurSystemNumber, CurTableNumber);
    First_Gauge->setVisible(subFields);
    MemoTable_Label->setVisible(subFields);
}

void TForm_CalcMemoTable::Column_ListBoxClick() { display.show(formulas); }

void TForm_CalcMemoTable::Button1Click()
{
    // Null or inactive rows skip the run but still reach the message below.
    if (fieldTableRows && fieldTableRows->isActive()) {
        recalculation::FieldTableRun run;
        run.fieldTable = fieldTable;
        run.tableRows = window.GridQuery.get();
        run.write = formulacommands::runResultWriter(window);
        run.gauge = [this](int position, int maximum) {
            formulacommands::moveGauge(*this, *First_Gauge, position, maximum);
        };
        // An exception from here leaves the method, so the completion message does not appear
        // after a failed run.
        recalculation::RecalculateFieldTable(*fieldTableRows, formulas, run);
    }
    ui::showMessage(TForm_CalcExpression::finished, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
}

void TForm_CalcMemoTable::Button2Click() { reject(); }
