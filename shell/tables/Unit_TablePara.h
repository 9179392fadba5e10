// The table-parameters dialog: the two switches of the current data table
// (a footer row of totals, no changes allowed), kept in its TableName row.
//
// Promises: the values read and written are always those of the current
// table of the working state (system and table number); the drop-down only
// shows which table that is. Reading changes nothing; only 确定 writes,
// both values in one statement; 取消 or closing writes nothing.
#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QWidget;

struct TableParameters {
    bool AutoCalcSum = false;
    bool DenyWrite = false;
};

class TForm_TablePara : public QDialog {
    Q_OBJECT

public:
    explicit TForm_TablePara(QWidget *parent = nullptr);

    // Lists the system's tables, selects the current one and shows its switches.
    void ReadParameters();
    // Writes both switches into the current table's row (as -1 or 0).
    TableParameters WriteParameters();

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QComboBox *TableName_ComboBox;
    QCheckBox *AutoCalcSum_CheckBox;
    QCheckBox *DenyWrite_CheckBox;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;
    db::Query ADOQuery;
};

extern TForm_TablePara *Form_TablePara;

// The whole exchange: the dialog over `owner`, read, shown modally and, on
// 确定, written. Gives the values written; nothing when the user cancelled.
// The caller then applies them to the grid (footer row, read-only state).
std::optional<TableParameters> ExecuteTablePara(QWidget *owner);
