// The dialog "数据汇总": lists the summaries defined on the shown data table
// and runs the checked ones again, each into its summary table, in list
// order.
//
// Promises: nothing runs unless an entry is checked; a summary's stored
// statement is turned back into names (its quoted values as they were
// typed), so a run gives what a fresh definition gives on the same rows; an
// error ends the run with the summaries before it refreshed and no success
// message. It writes no Collect row. It frees itself when it closes.
#pragma once

#include "formula/CollectStore.h"
#include "shell/OpeningDialog.h"

#include <vector>

class QListWidget;
class QPushButton;

class TForm_SumCalc : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_SumCalc(QWidget *parent);

    static inline const QString noSelection = QStringLiteral("请选择相应的汇总表！");
    static inline const QString finished = QStringLiteral("数据汇总成功！");

    void FormActivate() override;
    void LoadCollectList();
    // 汇总
    void BitBtn1Click();
    bool CheckSelection();

    QListWidget *Sum_CheckListBox;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    std::vector<collect::CollectRow> collects;
};

extern TForm_SumCalc *Form_SumCalc;
