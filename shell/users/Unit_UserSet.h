// The users dialog "用户设置": lists every user and lets a super user add,
// delete and rename users, set their passwords and open the rights editor
// for one of them. Everything stays pending (UserSetState) until 确定
// writes it; 取消 and the close box write nothing.
//
// Promises: a refused button shows its message ("提示信息") and changes
// nothing; the list rows are always the pending rows, in order; a store's
// error at 确定 is shown and the dialog stays open with its pending state,
// so 确定 may be pressed again. The dialog never shows a password: the one
// typed for a user is echoed as "*".
#pragma once

#include "shell/OpeningDialog.h"
#include "shell/users/UserSetState.h"

class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;

class TForm_UserSet : public OpeningDialog, public UserSetState {
    Q_OBJECT

public:
    // The rights editor offers the items of `menuBar` (the main window's).
    explicit TForm_UserSet(const QMenuBar &menuBar, QWidget *parent = nullptr);

    // Loads the pending state and selects the first row; warns once for
    // each system whose store cannot be read.
    void FormActivate() override;

    void Add_ButtonClick();
    void Delete_ButtonClick();
    void ReName_ButtonClick();
    void Pass_ButtonClick();
    void Oper_ButtonClick();
    // Writes everything and closes accepted.
    void Ok_ButtonClick();

    // The selected row, -1 when none.
    int selectedRow() const;

    QLabel *UserList_Label;
    QListWidget *User_ListBox;
    QLabel *Password_Label;
    QPushButton *Add_Button;
    QPushButton *Delete_Button;
    QPushButton *Oper_Button;
    QPushButton *Pass_Button;
    QPushButton *ReName_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    const QMenuBar &menuBar;
};

extern TForm_UserSet *Form_UserSet;
