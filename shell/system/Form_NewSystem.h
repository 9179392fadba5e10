// The new-system dialog: the user names a system and its folder below the
// program folder, and 确定 makes the system.
//
// Promises:
// - Both names pass the checks of SystemNameChecks.h before anything is
//   written; a refusal shows its message ("警告信息"), puts the focus in
//   the edit to blame and changes nothing.
// - A system is made whole or not at all: the folder (unless it existed),
//   the system file with empty lists, the System row and the metadata
//   store Data.mdb with its empty tables. When a step fails, what the
//   earlier steps made is removed again before the error box tells why.
// - Only a system made whole reaches the working state: then name, folder,
//   history name, number, metadata connection and empty name lists are the
//   new system's, and Created is set.
#pragma once

#include "shell/OpeningDialog.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

class TForm_NewSystem : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_NewSystem(QWidget *parent = nullptr);

    void FormActivate() override;
    // Checks, makes the system, and closes the dialog accepted with Created set.
    void Ok_ButtonClick();

    QGroupBox *GroupBox1;
    QLineEdit *System_Edit;
    QLineEdit *SystemPath_Edit;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;
    bool Created = false;

private:
    bool CheckInput();
    void CreateSystem(const QString &systemName, const QString &folderName);
};

extern TForm_NewSystem *Form_NewSystem;
