// The copier's progress window for a series of tables: the tables done of
// the series above, the rows copied of the current table below.
#pragma once

#include "store/ProgressWindow.h"

class QProgressBar;

class TFrmDoublegauge : public ProgressWindow {
    Q_OBJECT

public:
    explicit TFrmDoublegauge(QWidget *parent = nullptr);

    QProgressBar *FileCount_Gauge;
    QProgressBar *Gauge;
};
