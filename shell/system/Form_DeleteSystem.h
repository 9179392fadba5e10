// The delete-system dialog: lists the systems of the manager database and
// deletes the selected one after the user confirms.
//
// Promises:
// - The open system is never deleted.
// - Deleting removes the system's System row and its own folder with all
//   it holds, and nothing else: a folder that holds the program folder, its
//   "System" or "History" folder or another system's folder, or that is no
//   absolute path, is kept (the user is told), and the history copies and
//   the users' menu rights stay.
// - The label always shows the folder of the selected row, and 删除 acts
//   on exactly that row, however it was selected.
#pragma once

#include "shell/OpeningDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TForm_DeleteSystem : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_DeleteSystem(QWidget *parent = nullptr);

    // Lists the systems and selects the first.
    void FormActivate() override;
    // Deletes the selected system after the question; nothing without a selection.
    void Button1Click();

    QTreeWidget *System_ListView;
    QLabel *System_Label;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    QTreeWidgetItem *selectedRow() const;
    void showSelectedFolder();
};

extern TForm_DeleteSystem *Form_DeleteSystem;
