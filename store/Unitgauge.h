// The copier's progress window: one gauge, the rows copied of the rows to copy.
#pragma once

#include "store/ProgressWindow.h"

class QProgressBar;

class TFrmgauge : public ProgressWindow {
    Q_OBJECT

public:
    explicit TFrmgauge(QWidget *parent = nullptr);

    QProgressBar *Gauge;
};
