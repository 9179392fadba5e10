// A dialog that loads what it shows when it opens.
//
// FormActivate runs once each time the dialog is shown (not when the user
// comes back to it from another window, so unsaved changes stay), through
// the command dispatcher: when it fails the user has seen the error box, and
// the dialog closes again rejected, which ends the command that opened it.
// A test that plays the dialog through ui::ModalScript is the showing: it
// calls FormActivate itself.
#pragma once

#include <QDialog>

class OpeningDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    virtual void FormActivate() = 0;

protected:
    void showEvent(QShowEvent *event) override;
};
