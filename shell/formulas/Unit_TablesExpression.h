// The formula editor "数据公式生成器": one formula of the shown data table
// written with the help of its targets, the function catalogue, the columns
// of the system's tables and a keypad, checked and tried on the grid's
// current row before the formula manager's list takes it.
//
// Promises:
// - Only what passed the check reaches the list, and what reaches it is the
//   text that was checked (the brackets around references removed); a
//   refused formula leaves the dialog open with the memo as it was.
// - Nothing is stored here: the manager's 确定 stores the list.
#pragma once

#include "shell/OpeningDialog.h"

#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class TForm_TablesExpression_Manager;
class TForm_Tablinum;

class TForm_TablesExpression : public OpeningDialog {
    Q_OBJECT

public:
    // Opened by the manager for Unit_Initialize::ExpressionEditMode 0 (a
    // new formula) or 1 (the manager's selected formula).
    explicit TForm_TablesExpression(TForm_TablesExpression_Manager *manager);

    // The keypad: what each button's caption inserts.
    struct Key {
        const char *name;
        QString caption;
        QString inserts;
    };
    static const std::vector<Key> &Keys();

    void FormActivate() override;
    void Ok_ButtonClick();
    // The names of the class's functions in name order into the list box,
    // and their catalogue entries, in the same order, into entries.
    static void FillFunctionList(const QString &functionClass, QListWidget &listBox, QStringList &entries);
    // The checks and the trial run; false (after the warning) when the
    // memo's formula may not be taken.
    bool CheckExpression();
    void FunctionClass_ListBoxClick();
    void FunctionList_ListBoxClick();
    void FunctionList_ListBoxDblClick();
    void TableName_ComboBoxChange();
    void Col_ListBoxDblClick();
    void Col_ListBoxMouseMove();
    // Inserts the text at the memo's caret, the caret then standing back
    // from the text's end by the given number of characters.
    void InsertAtCaret(const QString &text, int caretBack = 0);

    // The index of the formula being changed; -1 for a new one.
    int EditIndex = -1;

    QLabel *Label1;
    QComboBox *Expression_ComboBox;
    QLabel *Label2;
    QPlainTextEdit *Expression_Memo;
    QLabel *Label3;
    QListWidget *FunctionClass_ListBox;
    QLabel *Label4;
    QListWidget *FunctionList_ListBox;
    QTextEdit *Explain_RichEdit;
    QLabel *Label5;
    QComboBox *TableName_ComboBox;
    QListWidget *Col_ListBox;
    std::vector<QPushButton *> Keypad;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

protected:
    // Return does not break the formula's line.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    QString memoFormula() const;

    TForm_TablesExpression_Manager &manager;
    TForm_Tablinum &window;
    QStringList functionEntries;
    QString checkedFormula;
};
