// The dialog "数据计算": runs the selected table's formulas over every row
// the main grid shows, and over the rows of its field tables when a formula
// has a sub-field target.
//
// Promises: the formulas are the list as it stood when the dialog opened,
// compiled once per 计算; the field-table gauge is shown only when a
// formula has a sub-field target; the run leaves the grid on the row it
// stood on (Recalculation.h) and its changes waiting in the grid's batch,
// to be saved as every change is; the dialog closes after the run's
// message. It frees itself when it closes.
#pragma once

#include "shell/OpeningDialog.h"
#include "shell/formulas/FormulaDisplay.h"
#include "store/Unit_DM.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TForm_Tablinum;

class TForm_CalcExpression : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_CalcExpression(TForm_Tablinum *owner);

    static inline const QString finished = QStringLiteral("数据表计算完毕！");

    void FormActivate() override;
    void Column_ListBoxClick();
    void Button1Click();
    void Button2Click();

    formulacommands::FormulaDisplay display;
    QProgressBar *First_Gauge;
    QLabel *MemoTable_Label;
    QProgressBar *Second_Gauge;
    QLabel *Table_Label;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    TForm_Tablinum &window;
    Unit_DM::TablesExpression formulas;
};

extern TForm_CalcExpression *Form_CalcExpression;
