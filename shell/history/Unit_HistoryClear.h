// The clearing dialog: chosen history copies of the open system deleted.
//
// Promises:
// - Only copies of the open system's history folder are ever deleted,
//   newest row first, each with everything in it; a copy whose table the
//   grid shows is taken out of the grid before its folder goes.
// - A copy whose folder went loses its row and its node; one whose folder
//   could not be wholly removed keeps both and is named, and success is
//   told (and the dialog closes) only when every chosen copy went.
#pragma once

#include "shell/OpeningDialog.h"

class HistoryWindow;
class QLabel;
class QListWidget;
class QPushButton;

class TForm_HistoryClear : public OpeningDialog {
    Q_OBJECT

public:
    TForm_HistoryClear(QWidget *parent, HistoryWindow &window);

    // Shows the system's name and lists its copies.
    void FormActivate() override;
    // ">", ">>", "<<", "<": rows between the two lists.
    void Button5Click();
    void Button1Click();
    void Button2Click();
    void Button6Click();
    // 删除备份
    void Button3Click();

    QLabel *SystemName_Label;
    QListWidget *BackDate_ListBox;
    QListWidget *Delete_ListBox;
    QPushButton *Button5;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button6;
    QPushButton *Button3;
    QPushButton *Button4;

private:
    HistoryWindow &window;
};

extern TForm_HistoryClear *Form_HistoryClear;
