// The login dialog: the user picks a name of the manager database and types
// the password; the main window judges it afterwards with CheckLogin and
// shows the dialog up to three times.
//
// Promises: the password is compared only as its digest, both values are
// bound parameters, and a name typed into the box that picks no entry of the
// list counts as no name. The dialog shows no message itself and never
// displays a password.
#pragma once

#include "platform/db/Query.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TForm_Login : public QDialog {
    Q_OBJECT

public:
    // Reads the user names of System.mdb (Unit_Initialize::SysConnStr);
    // an error of the store raises db::Error.
    explicit TForm_Login(QWidget *parent = nullptr);

    QComboBox *UserName_ComboBox = nullptr;
    QLineEdit *Password_Edit = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    db::Query ADOLogin;

    // True when the selected user's password digest matches; then the
    // working state's operator and rights are that user's. Otherwise the
    // message is "密码错误！" and the password box has the focus.
    bool CheckLogin(QString &message);

protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm_Login *Form_Login;
