// The border dialog: which of the four borders a cell has and how wide
// each is, and one choice of diagonal lines. The designer loads the
// current cell into it and applies what it gives back.
#pragma once

#include <QDialog>

#include <array>

class QAbstractButton;
class QCheckBox;
class QIcon;
class QSpinBox;

class TForm_Frame : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Frame(QWidget *owner = nullptr);

    // The diagonal flags of the button that is down: 1, 6 or 7 for the
    // left-diagonal buttons, 0x100, 0x600 or 0x700 for the right ones, 0
    // when none is down.
    int diagonalValue() const;

    // Checked at first; the widths run from 1 to 2.
    QCheckBox *LeftFrame_CheckBox = nullptr;
    QCheckBox *RightFrame_CheckBox = nullptr;
    QCheckBox *UpFrame_CheckBox = nullptr;
    QCheckBox *DownFrame_CheckBox = nullptr;
    QSpinBox *LeftFrame_SpinEdit = nullptr;
    QSpinBox *RightFrame_SpinEdit = nullptr;
    QSpinBox *UpFrame_SpinEdit = nullptr;
    QSpinBox *DownFrame_SpinEdit = nullptr;
    // One group: pressing one releases the others, and all may be up.
    QAbstractButton *LeftDiagonal1_SpeedButton = nullptr;
    QAbstractButton *LeftDiagonal2_SpeedButton = nullptr;
    QAbstractButton *LeftDiagonal3_SpeedButton = nullptr;
    QAbstractButton *RightDiagonal1_SpeedButton = nullptr;
    QAbstractButton *RightDiagonal2_SpeedButton = nullptr;
    QAbstractButton *RightDiagonal3_SpeedButton = nullptr;

private:
    std::array<QAbstractButton *, 6> diagonals{};
};

namespace designer {

// A small picture of a bordered cell with the diagonal lines of `flags`,
// drawn as the sheet draws them.
QIcon diagonalPicture(int flags);

} // namespace designer
