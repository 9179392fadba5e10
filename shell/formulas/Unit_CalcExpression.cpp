// The table-calculation dialog; see Unit_CalcExpression.h.
#include "shell/formulas/Unit_CalcExpression.h"

#include "TnGrid/DBGridPro.h"
#include "formula/Recalculation.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "shell/FormLook.h"
#include "shell/UNIT_Tablinum.h"
#include "shell/formulas/RunResultWriter.h"
#include "store/Unit_Initialize.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

// Null until a dialog is made; the main window's 数据计算 command passes this pointer to renewDialog
// and runs the result modally.
TForm_CalcExpression *Form_CalcExpression = nullptr;

TForm_CalcExpression::TForm_CalcExpression(TForm_Tablinum *owner)
    : OpeningDialog(owner), display(*this), First_Gauge(formulacommands::gauge(*this, "First_Gauge")),
      MemoTable_Label(new QLabel(QStringLiteral("字段表"), this)),
      Second_Gauge(formulacommands::gauge(*this, "Second_Gauge")),
      Table_Label(new QLabel(QStringLiteral("数据表"), this)), Button1(new QPushButton(QStringLiteral("计算"), this)),
      Button2(new QPushButton(QStringLiteral("返回"), this)), window(*owner)
{
    setObjectName(QStringLiteral("Form_CalcExpression"));
    setWindowTitle(QStringLiteral("数据计算"));
    // Closing deletes the dialog, so it must be created with new and never as a local variable.
    setAttribute(Qt::WA_DeleteOnClose);
    FormLook::setFormFont(*this, 12);
    FormLook::keepOnlyCloseBox(*this);
    MemoTable_Label->setObjectName(QStringLiteral("MemoTable_Label"));
    Table_Label->setObjectName(QStringLiteral("Table_Label"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // The signal follows the current row, so moving by keyboard updates the display as a click
    // does.
    connect(display.Column_ListBox, &QListWidget::currentRowChanged, this, ui::guarded([this] { Column_ListBoxClick(); }));
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ui::guarded([this] { Button2Click(); }));

    auto *form = new QGridLayout(this);
    // The display takes the upper rows of the grid, so the gauges and buttons start at row 7.
    display.place(*form);
    form->addWidget(MemoTable_Label, 7, 0);
    form->addWidget(First_Gauge, 7, 1, 1, 2);
    form->addWidget(Table_Label, 8, 0);
    form->addWidget(Second_Gauge, 8, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addLayout(buttons, 9, 0, 1, 3);
    resize(520, 360);
    FormLook::centreOnDesktop(*this);
}

// Loads the table's formulas from ExpressionList. The list, the display and the run all work from
// formulas, so what is calculated is what was listed here.
void TForm_CalcExpression::FormActivate()
{
    formulas = Unit_Initialize::ExpressionList;
    display.list(formulas);
    // Without a sub-field target only the data-table gauge has anything to show.
    const bool fieldTables = recalculation::HasSubFieldTarget(formulas);
    First_Gauge->setVisible(fieldTables);
    MemoTable_Label->setVisible(fieldTables);
}

void TForm_CalcExpression::Column_ListBoxClick() { display.show(formulas); }

// Runs the listed formulas over the main grid's query. If the run throws, the closing message and
// accept are skipped, so the dialog does not report success.
void TForm_CalcExpression::Button1Click()
{
    using namespace Unit_Initialize;
    // Both gauges go back to the start, since an earlier run that stopped may have left them part
    // of the way.
    formulacommands::moveGauge(*this, *First_Gauge, 0, 0);
    formulacommands::moveGauge(*this, *Second_Gauge, 0, 0);
    recalculation::TableRun run;
    run.tableName = CurTableName;
    run.dbfConnection = DbfConnStr;
    // The field tables are looked up only when a formula targets a sub-field; otherwise
    // run.fieldTables keeps its initial state.
    if (recalculation::HasSubFieldTarget(formulas))
        run.fieldTables = recalculation::FieldTablesOf(DataConnStr, CurSystemNumber, CurTableNumber);
    // A new writer for each run starts with an empty digit cache, so the column formats are read
    // afresh.
    run.write = formulacommands::runResultWriter(window);
    // The gauges are crossed on purpose: the data table moves Second_Gauge and the field tables
    // move First_Gauge, matching the labels beside them.
    run.tableGauge = [this](int position, int maximum) {
        formulacommands::moveGauge(*this, *Second_Gauge, position, maximum);
    };
    run.fieldTableGauge = [this](int position, int maximum) {
        formulacommands::moveGauge(*this, *First_Gauge, position, maximum);
    };
    // Whatever stops the run, the grid shows what it wrote.
    struct Repaint {
        TDBGridPro &grid;
        // A destructor runs on a normal return and also when an exception leaves the function,
        // which a statement after the run would not.
        ~Repaint() { grid.viewport()->update(); }
    } repaint{*window.Main_DBGrid};
    recalculation::RecalculateTable(*window.GridQuery, formulas, run);
    ui::showMessage(finished, QStringLiteral("提示信息"), ui::Icon::Information, ui::Button::Ok);
    accept();
}

void TForm_CalcExpression::Button2Click() { reject(); }
