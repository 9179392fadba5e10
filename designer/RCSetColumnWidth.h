// The dialog that asks for a cell width in pixels and whether it goes to
// the cell of that column in every row.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

class TForm_SetColumnWidth : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SetColumnWidth(QWidget *owner = nullptr);
    // 1 to 999 pixels; the designer loads the current cell's width.
    QSpinBox *ColumnWidth_SpinEdit = nullptr;
    // "应用到所有行", unchecked at first.
    QCheckBox *AllRows_CheckBox = nullptr;
};
