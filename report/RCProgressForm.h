// The progress of a page-by-page export: which page of how many, the
// progress within the page and over all pages. It reaches the screen only
// through ui::reportProgress and closes itself after its last page.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFromProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFromProgress(QWidget *owner = nullptr);

    // The page count and the bars' range; set before the window is shown.
    void SetTotalPages(int pages);
    void StartPage(int page, int rows);
    void SetPagePosition(int position);
    void ShowProgress();
    // Closes a shown window whose last page was not the report's last one.
    void FinishProgress();

    QLabel *Label1 = nullptr;
    QProgressBar *PrgBarPg = nullptr;
    QProgressBar *PrgBarAll = nullptr;
    QLabel *CntLab = nullptr;
    QPushButton *Abort_Button = nullptr;

private:
    void moved(const QProgressBar &gauge);
    int totalPages = 0;
    bool shown = false;
};
