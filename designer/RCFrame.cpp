// The border dialog. Its diagonal buttons act as one group in which all
// may be up, which a plain exclusive group does not allow, so a button
// going down releases the others itself.
#include "designer/RCFrame.h"

#include "designer/RCDialogParts.h"
#include "report/RCReportCell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What each diagonal button stands for, in the order of the buttons.
constexpr std::array<int, 6> diagonalValues = {1, 6, 7, 0x100, 0x600, 0x700};

} // namespace

namespace designer {

// Gives a temporary cell the flags and lets it paint itself into a pixmap, so the icon needs no
// drawing code of its own and changes along with the cell's painting.
QIcon diagonalPicture(int flags)
{
    constexpr int side = 20;
    QPixmap picture(side, side);
    // A new pixmap has undefined content, so it is filled before anything is painted on it.
    picture.fill(Qt::white);
    TRCReportCell cell;
    cell.CellRect = {1, 1, side - 1, side - 1};
    cell.Diagonals = flags;
    QPainter painter(&picture);
    cell.Paint(painter, true);
    return QIcon(picture);
}

} // namespace designer

TForm_Frame::TForm_Frame(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Frame"));
    setWindowTitle(QStringLiteral("边框"));
    auto *layout = new QVBoxLayout(this);
    auto *borders = new QGroupBox(QStringLiteral("边框"), this);
    auto *grid = new QGridLayout(borders);
    // Builds one row of the grid: check box left, width box right. The check box is returned, but
    // the spin box goes out through a reference to the member pointer, so one call sets both
    // members. The name "LeftFrame" yields the object names LeftFrame_CheckBox and
    // LeftFrame_SpinEdit.
    const auto edge = [&](int row, const QString &caption, const QString &name, QSpinBox *&width) {
        auto *box = new QCheckBox(caption, borders);
        box->setObjectName(name + QStringLiteral("_CheckBox"));
        box->setChecked(true);
        grid->addWidget(box, row, 0);
        width = new QSpinBox(borders);
        width->setObjectName(name + QStringLiteral("_SpinEdit"));
        // A new spin box holds 0, so setting this range also moves its starting value to 1.
        width->setRange(1, 2);
        grid->addWidget(width, row, 1);
        return box;
    };
    LeftFrame_CheckBox = edge(0, QStringLiteral("左边框"), QStringLiteral("LeftFrame"), LeftFrame_SpinEdit);
    RightFrame_CheckBox = edge(1, QStringLiteral("右边框"), QStringLiteral("RightFrame"), RightFrame_SpinEdit);
    UpFrame_CheckBox = edge(2, QStringLiteral("上边框"), QStringLiteral("UpFrame"), UpFrame_SpinEdit);
    DownFrame_CheckBox = edge(3, QStringLiteral("下边框"), QStringLiteral("DownFrame"), DownFrame_SpinEdit);
    layout->addWidget(borders);

    auto *lines = new QGroupBox(QStringLiteral("斜线"), this);
    auto *row = new QHBoxLayout(lines);
    const QStringList names = {QStringLiteral("LeftDiagonal1"),  QStringLiteral("LeftDiagonal2"),
                               QStringLiteral("LeftDiagonal3"),  QStringLiteral("RightDiagonal1"),
                               QStringLiteral("RightDiagonal2"), QStringLiteral("RightDiagonal3")};
    // The names, diagonalValues and diagonals run in parallel: one index gives a button its name,
    // picture and flags. Reordering one of them means reordering all three.
    for (size_t i = 0; i < diagonals.size(); ++i) {
        auto *button = new QToolButton(lines);
        button->setObjectName(names[qsizetype(i)] + QStringLiteral("_SpeedButton"));
        button->setCheckable(true);
        button->setIcon(designer::diagonalPicture(diagonalValues[i]));
        // Listens to toggled, not clicked, so setting a button from code releases the others too.
        // Releasing them fires this handler again with down false, and the early return ends it
        // there. Clicking the button that is down just lets it up, leaving none down.
        connect(button, &QToolButton::toggled, this, [this, button](bool down) {
            if (!down)
                return;
            for (QAbstractButton *other : diagonals)
                if (other != button)
                    other->setChecked(false);
        });
        row->addWidget(button);
        diagonals[i] = button;
    }
    // These members point at the same buttons as the array, giving callers names for them; the
    // array serves the loops.
    LeftDiagonal1_SpeedButton = diagonals[0];
    LeftDiagonal2_SpeedButton = diagonals[1];
    LeftDiagonal3_SpeedButton = diagonals[2];
    RightDiagonal1_SpeedButton = diagonals[3];
    RightDiagonal2_SpeedButton = diagonals[4];
    RightDiagonal3_SpeedButton = diagonals[5];
    layout->addWidget(lines);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::Plain);
}

// The toggled handler leaves at most one button down, so the first one found is the answer. With
// the fifth button down, index 4 gives 0x600.
int TForm_Frame::diagonalValue() const
{
    for (size_t i = 0; i < diagonals.size(); ++i)
        if (diagonals[i]->isChecked())
            return diagonalValues[i];
    return 0;
}
