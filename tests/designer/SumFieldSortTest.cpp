// The report-column dialog: its grid, the width column's arrows and limits,
// and moves that stop at the first and the last row.
#include "designer/Unit_SumFieldSort.h"
#include "TnGrid/TnStringGrid.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

// The two lists run in parallel: widths[i] belongs to fields[i], so a move in the dialog has to
// shift the same pair in both or a column ends up with its neighbour's width.
const QStringList fields{"部门", "工资", "奖金"};
const QStringList widths{"10", "8", "6"};

TEST(SumFieldSort, ShowsTheColumnsWithWidthsChangedOnlyByArrowsWithinOneToHundred)
{
    TForm_SumFieldSort dialog(nullptr, fields, widths);
    // GetCells takes the column first and the row second. Row 0 is the fixed header, so three
    // fields make four rows, and cell (1, 2) is the width of the second field, 8.
    TTnStringGrid &grid = *dialog.Field_StringGrid;
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.GetCells(0, 0), QStringLiteral("字段名称"));
    EXPECT_EQ(grid.GetCells(1, 0), QStringLiteral("字段宽度"));
    EXPECT_EQ(grid.GetCells(1, 2), QStringLiteral("8"));
    const TTnColumn &width = *grid.Columns()->GetItem(1);
    EXPECT_EQ(width.CellKind, TTnColumn::UpDownKind);
    EXPECT_TRUE(width.GetReadOnly());
    EXPECT_EQ(width.UpDown()->Min, 1);
    EXPECT_EQ(width.UpDown()->Max, 100);
    EXPECT_EQ(dialog.Fields(), fields);
    EXPECT_EQ(dialog.Widths(), widths);
}

struct MoveCase {
    const char *name;
    // A grid row, not a list index: 1 is the first field because row 0 holds the headings.
    int row;
    bool up;
    QStringList fields;
    QStringList widths;
    int selected;
};
void PrintTo(const MoveCase &c, std::ostream *out) { *out << c.name; }

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, SwapNameAndWidthWithTheNeighbourAndFollowTheRow)
{
    TForm_SumFieldSort dialog(nullptr, fields, widths);
    // The row has to be set before the click, because the buttons take no argument and move the
    // current row.
    dialog.Field_StringGrid->SetRow(GetParam().row);
    GetParam().up ? dialog.Up_BitBtnClick() : dialog.Down_BitBtnClick();
    EXPECT_EQ(dialog.Fields(), GetParam().fields);
    EXPECT_EQ(dialog.Widths(), GetParam().widths);
    EXPECT_EQ(dialog.Field_StringGrid->Row(), GetParam().selected);
}

// In "up", row 2 holds 工资 with width 8; swapping it with row 1 puts 工资 before 部门, turns the widths
// 10, 8 into 8, 10, and the selection follows to row 1. The two edge cases expect both lists and
// the selected row unchanged, so row 1 never trades places with the header.
INSTANTIATE_TEST_SUITE_P(
    Table, Moves,
    ::testing::Values(MoveCase{"up", 2, true, {"工资", "部门", "奖金"}, {"8", "10", "6"}, 1},
                      MoveCase{"down", 2, false, {"部门", "奖金", "工资"}, {"10", "6", "8"}, 3},
                      MoveCase{"up from the first row", 1, true, fields, widths, 1},
                      MoveCase{"down from the last row", 3, false, fields, widths, 3}),
    casenames::CaseName());

} // namespace
