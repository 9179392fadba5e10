// The formula manager "数据公式管理器": the ordered formula list of the
// shown data table, where formulas are added and changed (through the
// formula editor), moved, deleted and given calculation conditions (through
// the condition dialog), and which 确定 stores and has loaded again.
//
// Promises:
// - Item k of the list box shows entry k of Unit_Initialize::ExpressionList,
//   and entry k always carries ExpressionID k: moving and deleting change
//   what the entries hold, never their order numbers.
// - The list is edited in memory only; 确定 replaces the stored formulas in
//   one transaction, and every other way out (取消, the close box) puts the
//   list back as it was when the dialog opened, so a formula nobody stored
//   is never calculated.
#pragma once

#include "shell/OpeningDialog.h"
#include "store/Unit_DM.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TForm_Tablinum;

class TForm_TablesExpression_Manager : public OpeningDialog {
    Q_OBJECT

public:
    // The list to manage is Unit_Initialize::ExpressionList as it stands now.
    explicit TForm_TablesExpression_Manager(TForm_Tablinum *owner);

    void FormActivate() override;
    // Shows the selected formula, its condition and its table.
    void Get_Expression();
    void Up_BitBtnClick();
    void Down_BitBtnClick();
    void Append_ButtonClick();
    void Expression_ButtonClick();
    void Delete_ButtonClick();
    void Condition_ButtonClick();
    // Stores the list, starts its loading and closes the dialog.
    void Ok_ButtonClick();

    TForm_Tablinum &Window() const { return window; }

    QLabel *Label1;
    QListWidget *Column_ListBox;
    QPushButton *Up_BitBtn;
    QPushButton *Down_BitBtn;
    QLabel *Label2;
    QLineEdit *TablesName_Edit;
    QLabel *Label3;
    QPlainTextEdit *Expression_Memo;
    QLabel *Label4;
    QPlainTextEdit *Condition_Memo;
    QPushButton *Append_Button;
    QPushButton *Expression_Button;
    QPushButton *Delete_Button;
    QPushButton *Condition_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

protected:
    void done(int result) override;

private:
    void exchange(int first, int second);
    void layOut();

    TForm_Tablinum &window;
    const Unit_DM::TablesExpression original;
};

extern TForm_TablesExpression_Manager *Form_TablesExpression_Manager;
