// The key-pair dialog: which fields relate the table shown in the main
// grid (the master) to other data tables of the system (its details), and
// whether a master row without a detail row adds one.
//
// Promises: the list is read once, when the dialog opens, and changed only
// in memory until 确定; 确定 checks every list row first (the first faulty
// row keeps the dialog open with its message) and then replaces the
// master's RelatingTable rows with the list in one transaction, so a store
// that refuses the write keeps the rows it had. 取消 writes nothing. The
// dialog is freed by whoever opened it, when it closes.
#pragma once

#include "shell/OpeningDialog.h"

#include "platform/db/Query.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TForm_RelatingTable : public OpeningDialog {
    Q_OBJECT

public:
    // masterFields: the field names of the main grid's columns, in column
    // order. The master is the working state's current table.
    explicit TForm_RelatingTable(const QStringList &masterFields, QWidget *parent = nullptr);
    ~TForm_RelatingTable() override;

    void FormActivate() override;
    void Detail_ComboBoxClick();
    void Append_ButtonClick();
    void Delete_ButtonClick();
    void Save_ButtonClick();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();

    QTableWidget *RelatingTable_ListView;
    QGroupBox *GroupBox1;
    QLabel *Master_Label;
    QComboBox *Master_Field_ComboBox;
    QComboBox *Detail_ComboBox;
    QComboBox *Detail_Field_ComboBox;
    QGroupBox *GroupBox2;
    QCheckBox *AutoInsert_CheckBox;
    QPushButton *Append_Button;
    QPushButton *Delete_Button;
    QPushButton *Save_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;
    db::Query ADOQuery1;

private:
    void appendListRow(const QStringList &cells);
    // The first column of the statement through ADOQuery1, for the current
    // system and the given table number.
    QStringList readNames(const QString &sql, int tableNumber);
    QStringList listRow(int row) const;

    QStringList masterFieldNames;
};

extern TForm_RelatingTable *Form_RelatingTable;
