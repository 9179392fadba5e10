// The system-parameters dialog: the single SystemPara row of the manager
// database (save without asking, show the first table when a system opens,
// the number of history copies kept).
//
// Promises: opening reads the row on Unit_Initialize::SysConnStr and
// changes nothing; only 确定 writes, all three values in one statement, so
// a store that refuses the write keeps its old row whole. Without a row the
// dialog shows its initial states and 确定 changes nothing. The page "报表"
// is hidden and its box never reaches the store.
#pragma once

#include "shell/OpeningDialog.h"

#include "platform/db/Query.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

class TForm_SystemPara : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_SystemPara(QWidget *parent = nullptr);

    void FormActivate() override;
    // Writes the three values, then closes the dialog accepted.
    void Ok_ButtonClick();

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    QCheckBox *AutoSaveTable_CheckBox;
    QSpinBox *HistoryDays_SpinEdit;
    QCheckBox *DisplayFirstTable_CheckBox;
    QCheckBox *CheckBox1;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;
    db::Query ADOQuery1;
};

extern TForm_SystemPara *Form_SystemPara;
