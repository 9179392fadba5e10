// The desk calculator window: the display, the memory indicator, 31 keys
// and the edit and view menus over a CalcMachine.
//
// Promises: each key, menu command and typed display goes through the
// machine; the display the user typed is what the next key reads. A key
// that fails shows the platform's error box (through the command
// dispatcher) and leaves the display and the state as they were. The copy
// command keeps its own buffer and never touches the system clipboard, even
// while the display has the focus.
#pragma once

#include "shell/system/CalcMachine.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

class TForm_Calc : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Calc(QWidget *parent = nullptr);

    // What a click on the key does; errors propagate to the caller.
    void Press(CalcKey key);
    void CopyClick();
    void PasteClick();
    void DigitGroupingClick();

    const CalcMachine &Machine() const { return machine; }
    // The key with that caption ("7", "Sqrt", "+/-"); null when there is none.
    QPushButton *KeyButton(const QString &caption) const;

    QLineEdit *Edit1;
    QLabel *Panel1;
    QMenuBar *MainMenu1;
    QAction *Copy_Item;
    QAction *Paste_Item;
    QAction *Exit_Item;
    QAction *DigitGrouping_Item;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildKeypad(QWidget &keypad);
    void buildMenu();
    // Runs a machine step on the display as typed, then shows the result.
    template <typename Step>
    void run(Step step);

    CalcMachine machine;
};

extern TForm_Calc *Form_Calc;
