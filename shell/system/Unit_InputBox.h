// The one-line input dialog: a prompt, a text and 确定/取消. The caller sets
// the caption, the prompt, the starting text and DigitsOnly, shows it
// modally and reads InputBox_Edit on 确定.
//
// Typed characters that would break a name of a file, table or report
// ( ( ) [ ] { } < > + - * / , . ; : % # ! ~ @ and the double quote) are
// dropped; with DigitsOnly only the digits pass. The filter acts on typed
// keys only: callers check pasted text as they check any name.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm_InputBox : public QDialog {
    Q_OBJECT

public:
    explicit TForm_InputBox(QWidget *parent = nullptr);

    QLabel *Title_Label = nullptr;
    QLineEdit *InputBox_Edit = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    bool DigitsOnly = false;

    // Whether a typed character is kept.
    bool AcceptsCharacter(QChar character) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TForm_InputBox *Form_InputBox;
