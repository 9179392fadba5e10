// The dialog that asks for the height of the selected row in pixels.
#pragma once

#include <QDialog>

class QSpinBox;

class TForm_SetRowHeight : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SetRowHeight(QWidget *owner = nullptr);
    // 1 to 999 pixels; the designer loads the row's height.
    QSpinBox *RowHeight_SpinEdit = nullptr;
};
