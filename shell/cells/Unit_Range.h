// A progress window that is made at start-up with the other forms and never
// shown: one gauge standing at 0.
#pragma once

#include <QDialog>

class QProgressBar;

class TForm_Range : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Range(QWidget *parent = nullptr);

    QProgressBar *Gauge;
};

extern TForm_Range *Form_Range;
