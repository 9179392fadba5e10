// The dialog that asks into how many cells side by side the selected cell
// is split.
#pragma once

#include <QDialog>

class QSpinBox;

class TForm_VSplit : public QDialog {
    Q_OBJECT
public:
    explicit TForm_VSplit(QWidget *owner = nullptr);
    // 2 to 50, 2 at first: a split always yields at least two cells.
    QSpinBox *VSplitCount = nullptr;
};
