// The backup dialog: copies the open system's folder into the history copy
// of today.
//
// Promises:
// - Without an open system (no System row of its number) the button does
//   nothing and the dialog stays.
// - The shown table's changes are saved (or asked about) first; a save
//   that cannot write stops the backup.
// - A copy of today is replaced only after the user agreed; answering No
//   copies nothing and says nothing. A backup that fails leaves the copies
//   as they were and ends in the error box that names the file
//   (HistoryBackup.h); success is told only when every file was copied.
// - After a copy was made, and after No, the history node is rebuilt and
//   the dialog closes.
#pragma once

#include <QDialog>

class HistoryWindow;
class QPushButton;

class TForm_DataBackupHistory : public QDialog {
    Q_OBJECT

public:
    TForm_DataBackupHistory(QWidget *parent, HistoryWindow &window);

    // 备份系统数据
    void Ok_ButtonClick();

    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    HistoryWindow &window;
};

extern TForm_DataBackupHistory *Form_DataBackupHistory;
