// What the copier's progress windows share: appearing once, moving a gauge,
// and telling the progress service (platform/ui/ProgressSeam.h) of each,
// so tests see the steps without a window on the screen.
//
// A gauge moves, and the move is passed on, only when the part of the gauge
// that is filled changes by a whole percent (or the gauge is full), so
// copying many rows costs the screen a hundred refreshes, not one per row,
// and the copy no gauge update per row (each costs more than a row of
// cells).
#pragma once

#include <QDialog>

class QProgressBar;

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    // A window that was shown reports that it goes.
    ~ProgressWindow() override;

    // Centred on the desktop the first time; later calls do nothing.
    void showProgress();
    void setGaugeMaximum(QProgressBar &gauge, int maximum);
    void moveGauge(QProgressBar &gauge, int position);

private:
    bool shown = false;
};
