// The password dialog "密码设置": the logged-in user changes his own
// password after giving the old one.
//
// Promises: passwords are compared and stored only as their digests
// (passwordDigest), never shown (every character echoes as "#"); the
// operator's row is found by Unit_Initialize::OperatorName, a bound
// parameter, and the operator himself is never changed. A wrong old
// password or a confirmation that differs stores nothing and keeps the
// dialog open; an operator without a row in SysUser has no old password
// that matches, so nothing is ever stored for him.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TForm_SetPassw : public QDialog {
    Q_OBJECT

public:
    explicit TForm_SetPassw(QWidget *parent = nullptr);

    QLineEdit *Old_Edit;
    QLineEdit *New_Edit;
    QLineEdit *Affirm_Edit;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

    // Reads the operator's stored digest, checks the texts and, when they
    // pass, stores the new digest and closes the dialog accepted.
    void Ok_ButtonClick();
    // The refusals: "原密码不正确！" (focus to Old_Edit), then
    // "确认新密码不正确！" (focus to Affirm_Edit); true when both checks pass.
    bool VerifyPasswords();

protected:
    // Enter in an edit moves on: Old -> New -> Affirm -> 确定.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TForm_SetPassw *Form_SetPassw;

namespace Unit_SetPassW {

// The operator's digest as stored when 确定 was last pressed.
extern QString StoredDigest;

} // namespace Unit_SetPassW
