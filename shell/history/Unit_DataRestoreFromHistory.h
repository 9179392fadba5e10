// The restore dialog: the open system's data tables, and on request its
// collect tables and reports, brought back from a history copy, after
// which the system opens anew.
//
// Promises:
// - Choosing a copy reads its system file and store and lists its tables;
//   a copy that cannot be read leaves the list empty, so nothing of
//   another copy is ever restored under its date.
// - 确定 refuses when no table is selected; otherwise the shown table's
//   changes are saved (or asked about) first, and the restore covers every
//   listed table (HistoryRestore.h). A restore that fails changes neither
//   the system nor the window and ends in the error box; one that succeeds
//   names the tables it could not bring back, reopens the system and says
//   so, and the dialog closes.
#pragma once

#include "shell/OpeningDialog.h"
#include "shell/history/HistoryCopyContents.h"

#include <optional>

class HistoryWindow;
class QCheckBox;
class QListWidget;
class QPushButton;

class TForm_DataRestoreFromHistory : public OpeningDialog {
    Q_OBJECT

public:
    TForm_DataRestoreFromHistory(QWidget *parent, HistoryWindow &window);

    // Lists the copies of the open system's history folder.
    void FormActivate() override;
    // Reads the selected copy and lists its tables.
    void HistoryDir_ListBoxClick();
    void SelectAll_CheckBoxClick();
    // 确定
    void Ok_ButtonClick();

    QListWidget *HistoryDir_ListBox;
    QListWidget *TableName_ListBox;
    QCheckBox *SelectAll_CheckBox;
    QCheckBox *Restore_CheckBox;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    HistoryWindow &window;
    QString historyFolder;
    QString copyFolder;
    // The selected copy as read.
    std::optional<HistoryCopyContents> copy;
};

extern TForm_DataRestoreFromHistory *Form_DataRestoreFromHistory;
