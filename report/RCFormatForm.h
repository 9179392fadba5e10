// The format dialog: the user picks a cell's display format from the
// catalogue, one category at a time, and sees a sample value written by it,
// an example and an explanation. The caller adds the categories it offers
// to Type_ListBox and selects one, sets the caption, puts the cell's format
// into Format_Edit and runs Execute; on 1 (确定) the text of Format_Edit is
// the new format, on 2 (取消) nothing changed. The decimal places only
// change the example; "0 不显示" appends ";;" (blank when zero).
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

class TForm_Format : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Format(QWidget *owner = nullptr);

    // Builds the lists, selects the current format, then runs modally.
    int Execute();
    void FormActivate();
    void FillFormatLists();
    void SelectCurrentFormat();
    void Type_ListBoxClick();
    void Format_ListBoxClick();
    void NoDisplay_CheckBoxClick();
    void Currency_ComboBoxChange();
    static QString SmallTOBig(double amount);
    // Escape and the window's close button cancel like 取消.
    void reject() override { done(2); }

    QListWidget *Type_ListBox;
    QListWidget *Format_ListBox;
    QLineEdit *Format_Edit;
    QSpinBox *Daigl_SpinEdit;
    QCheckBox *NoDisplay_CheckBox;
    QComboBox *Currency_ComboBox;
    QLabel *Explain_Label;
    QLabel *Format_Label;
    QLabel *Example_Label;
    // The moment the date and time samples show (now unless a test sets it).
    QDateTime Now;

private:
    void showExample();
    void fillFormatList(const QString &category);

    std::map<QString, QStringList> lists;
};
