// The report-column dialog; see Unit_SumFieldSort.h.
#include "designer/Unit_SumFieldSort.h"

#include "TnGrid/TnStringGrid.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// Lets the user reorder a list of fields and set their widths in a two-column grid. The
// constructor fills the grid from the two lists, the arrow buttons exchange whole rows, and Fields
// and Widths read the rows back in their new order. The grid is the only store and the buttons
// just accept or reject, so the caller has to read both lists after the dialog was accepted.
constexpr int widthColumn = 1;

} // namespace

TForm_SumFieldSort::TForm_SumFieldSort(QWidget *owner, const QStringList &fields, const QStringList &widths)
    : QDialog(owner), Field_StringGrid(new TTnStringGrid(this)),
      Up_BitBtn(new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this)),
      Down_BitBtn(new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this)),
      Ok_BitBtn(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_BitBtn(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_SumFieldSort"));
    setWindowTitle(QStringLiteral("汇总字段"));
    Field_StringGrid->setObjectName(QStringLiteral("Field_StringGrid"));
    TTnStringGrid &grid = *Field_StringGrid;
    grid.SetColCount(2);
    grid.SetDefaultColWidth(80);
    grid.SetDefaultRowHeight(18);
    grid.SetRowCount(int(fields.size()) + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.SetOptions(grid.Options() | TnGrids::goEditing | TnGrids::goAlwaysShowEditor);
    grid.SetCells(0, 0, QStringLiteral("字段名称"));
    grid.SetCells(widthColumn, 0, QStringLiteral("字段宽度"));
    for (int i = 0; i < fields.size(); ++i) {
        grid.SetCells(0, i + 1, fields.at(i));
        // value(i) gives an empty text when widths is shorter than fields, so two widths for three
        // fields leave the third cell empty.
        grid.SetCells(widthColumn, i + 1, widths.value(i));
    }
    TTnColumn &width = *grid.Columns()->GetItem(widthColumn);
    width.CellKind = TTnColumn::UpDownKind;
    width.SetUpDown(1);
    width.UpDown()->Min = 1;
    width.UpDown()->Max = 100;
    width.UpDown()->Increment = 1;
    width.SetReadOnly(true);

    connect(Up_BitBtn, &QPushButton::clicked, this, &TForm_SumFieldSort::Up_BitBtnClick);
    connect(Down_BitBtn, &QPushButton::clicked, this, &TForm_SumFieldSort::Down_BitBtnClick);
    connect(Ok_BitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_BitBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QGridLayout(this);
    form->addWidget(Field_StringGrid, 0, 0, 4, 1);
    form->addWidget(Up_BitBtn, 0, 1);
    form->addWidget(Down_BitBtn, 1, 1);
    form->addWidget(Ok_BitBtn, 2, 1);
    form->addWidget(Cancel_BitBtn, 3, 1);
    resize(260, 300);
}

// Name and width move together, so entry i of Fields keeps matching entry i of Widths. Moving the
// selection along lets repeated clicks carry the same field further.
void TForm_SumFieldSort::swapRows(int row, int other)
{
    TTnStringGrid &grid = *Field_StringGrid;
    for (int col = 0; col < 2; ++col) {
        const QString text = grid.GetCells(col, row);
        grid.SetCells(col, row, grid.GetCells(col, other));
        grid.SetCells(col, other, text);
    }
    grid.SetRow(other);
}

void TForm_SumFieldSort::Up_BitBtnClick()
{
    const int row = Field_StringGrid->Row();
    // The first field stays where it is, because the title row lies above it.
    if (row > Field_StringGrid->FixedRows())
        swapRows(row, row - 1);
}

void TForm_SumFieldSort::Down_BitBtnClick()
{
    const int row = Field_StringGrid->Row();
    // The last row stays too: nothing lies below it to exchange with.
    if (row < Field_StringGrid->RowCount() - 1)
        swapRows(row, row + 1);
}

// Starts below the fixed title row, so three fields give three texts and a grid without fields
// gives an empty list.
QStringList TForm_SumFieldSort::column(int col) const
{
    QStringList texts;
    for (int row = Field_StringGrid->FixedRows(); row < Field_StringGrid->RowCount(); ++row)
        texts << Field_StringGrid->GetCells(col, row);
    return texts;
}

QStringList TForm_SumFieldSort::Fields() const { return column(0); }

QStringList TForm_SumFieldSort::Widths() const { return column(widthColumn); }
