// The dialog that asks how many cells the rows of a new report get.
#pragma once

#include <QDialog>

class QSpinBox;

class TForm_RCSetColumnCount : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RCSetColumnCount(QWidget *owner = nullptr);
    // 1 to 999, 8 at first.
    QSpinBox *ColumnCount_SpinEdit = nullptr;
};
