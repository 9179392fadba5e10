// The cascade-rule list: how value fields of the detail tables follow the
// value fields of the table shown in the main grid (the master). Rules are
// added and changed through the rule dialog (Unit_TablesUpdateSetup.h).
//
// Promises: the list is read once, when the dialog opens, into an
// in-memory data set; rules change only there until 确定, which replaces
// the master's RelatingUpdate rows with the list in list order, in one
// transaction: a rule whose texts name no kind of cascade, or a store that
// refuses a statement, leaves the stored rules as they were. 取消 writes
// nothing.
#pragma once

#include "shell/OpeningDialog.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemoryDataSet.h"

#include <memory>

class QPushButton;
class TDBGridPro;

class TForm_TablesUpdate : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_TablesUpdate(QWidget *parent = nullptr);
    ~TForm_TablesUpdate() override;

    void FormActivate() override;
    void Add_ButtonClick();
    void Modify_ButtonClick();
    void Delete_ButtonClick();
    void Button5Click();
    void Button2Click();
    void DBGridPro1Exit();

    // The list's columns, in order.
    static const QStringList &columnNames();

    TDBGridPro *DBGridPro1;
    QPushButton *Add_Button;
    QPushButton *Modify_Button;
    QPushButton *Delete_Button;
    QPushButton *Button5;
    QPushButton *Button2;
    // The rules as listed; made at opening.
    std::unique_ptr<db::MemoryDataSet> ClientDataSet1;
    db::DataSource DataSource1;
    // 0 while a rule is added, 1 while the current one is changed.
    int EditMode = 0;

private:
    void runRuleDialog(const QString &caption);
};

extern TForm_TablesUpdate *Form_TablesUpdate;
