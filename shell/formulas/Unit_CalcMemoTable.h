// The dialog "字段表计算": runs the formulas of the selected table whose
// targets are sub-fields of one field table over every row of that field
// table that its editor shows.
//
// The field-table editor opens it with the rows its grid shows and the
// name of the field table; the rows of the main grid (positioned on the
// owner row) are the data table's rows of every evaluation.
//
// Promises: it works on the table's complete formula list, loaded when it
// opens if the loader has not handed it over; each 计算 compiles the formulas afresh and leaves the editor's
// rows on the row they stood on, their changes in the editor's data set
// (the editor saves them); the dialog stays open after the run's message.
// A sub-field formula of another field table is never applied. The gauge
// is hidden when the table has no field-table sub-fields at all. It frees
// itself when it closes.
#pragma once

#include "formula/Recalculation.h"
#include "shell/OpeningDialog.h"
#include "shell/formulas/FormulaDisplay.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TForm_Tablinum;
namespace db {
class DataSet;
}

class TForm_CalcMemoTable : public OpeningDialog {
    Q_OBJECT

public:
    // fieldTableRows may be null (an editor without rows to show): 计算
    // then only reports that it is done.
    TForm_CalcMemoTable(QWidget *parent, TForm_Tablinum &window, db::DataSet *fieldTableRows,
                        const QString &fieldTableName);

    void FormActivate() override;
    void Column_ListBoxClick();
    void Button1Click();
    void Button2Click();

    formulacommands::FormulaDisplay display;
    QProgressBar *First_Gauge;
    QLabel *MemoTable_Label;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    TForm_Tablinum &window;
    db::DataSet *fieldTableRows;
    recalculation::FieldTable fieldTable;
    Unit_DM::TablesExpression formulas;
};

extern TForm_CalcMemoTable *Form_CalcMemoTable;
