// The freeze dialog: how many leading columns of a grid stop scrolling. The
// main window's 冻结列 and the field-table editor show it over their grids,
// and both read its answer through FixedCols().
//
// Promises: the entry holds digits only, typed or pasted. Opening the
// dialog empties and focuses the entry and makes the grid's frozen colour
// yellow. FixedCols() never asks the grid for more than it can freeze.
#pragma once

#include "shell/OpeningDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TCustomDBGridTn;

class TForm_FrozenCol : public OpeningDialog {
    Q_OBJECT

public:
    TForm_FrozenCol(QWidget *owner, TCustomDBGridTn &grid);

    void FormActivate() override;

    // The grid's FixedCols the entry asks for (the indicator counts as one):
    // 0, meaning "leave the grid as it is", for an empty entry or 0; every
    // column but the grid's last for a number beyond them, however long.
    int FixedCols() const;

    QLabel *Label1;
    QLineEdit *Frozen_Edit;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    TCustomDBGridTn &grid;
};
