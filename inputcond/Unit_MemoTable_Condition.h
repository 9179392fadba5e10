// The dialog in which the condition of a field-table enumeration is built
// (caption 字段表枚举条件): pairs of a field of the field table's owner
// table (left) and a field of the current data table (right).
//
// The dialog is opened on the condition in stored form ([O.f]=[T.g];...)
// and shows it in its own form ([F]=[G];...), offering only the fields not
// used yet; 增加 puts the pair of the two selected entries at the memo's
// caret. 确定 turns the memo back into stored form, each field's name at
// its first occurrence on its side; a name that matches no field stays as
// it is. A condition longer than its stored column (255 characters) is
// refused with a message and the dialog stays open.
#pragma once

#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace inputcond {

class TForm_MemoTable_Condition : public QDialog {
    Q_OBJECT

public:
    // The condition as stored; the owner table O and the current table T.
    TForm_MemoTable_Condition(const QString &storedCondition, int ownerTable, int currentTable, QWidget *parent);

    // The memo's text in stored form.
    QString StoredCondition() const;

    void Button1Click();
    void BitBtn1Click();

    QListWidget *Target_ListBox;
    QListWidget *Source_ListBox;
    QPushButton *Button1;
    QPlainTextEdit *Table_Memo;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    int ownerTable;
    int currentTable;
};

} // namespace inputcond
