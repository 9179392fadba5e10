// Rows, cells and columns: where new rows go and in which band, the band
// counts, the bands dropped with their last row, and the column commands.
#include "RowsFixture.h"
#include "tests/support/CaseNames.h"

#include <QFrame>

namespace designertest {
namespace {

// Returns -1 when the sheet has no such band, so that a missing band cannot be mistaken for one
// with a count of 0.
int countOf(const TRCReportControl &sheet, unsigned char kind)
{
    const TRCBand *band = sheet.Band(kind);
    return band ? band->RowCount : -1;
}

// The sheet starts with seven rows, so one more makes eight. The new row takes index 3 and pushes
// the old one to 4. Cell texts name the place a cell was built at, so r3c2 found in row 4 proves
// that the selection followed the old cell.
TEST_F(RowsTest, InsertRowGoesAboveInTheSameBandAndReselectsTheCellOneRowLower)
{
    buildBands(4);
    select(3, 2);
    designer->InsertRowClick();
    ASSERT_EQ(sheet().RowCount(), 8);
    EXPECT_EQ(sheet().GetRow(3)->BandKind, report::DetailBand);
    EXPECT_EQ(sheet().GetRow(4)->BandKind, report::DetailBand);
    EXPECT_EQ(countOf(sheet(), report::DetailBand), 2);
    ASSERT_EQ(sheet().Selection.size(), 1u);
    EXPECT_EQ(sheet().Selection.front(), sheet().GetCell(4, 2));
    EXPECT_EQ(sheet().CurrentCell->Text, QStringLiteral("r3c2"));
    EXPECT_EQ(designer->bandPanel(report::DetailBand)->height(), sheet().RowHeight(3) + sheet().RowHeight(4));
}

// The new row goes to the end of the sheet and not below the selected row 0, so the page footer
// rises from 1 to 2 while the page header stays at 1.
TEST_F(RowsTest, AddRowFromThePageHeaderJoinsTheLastRowsBand)
{
    buildBands(4);
    select(0, 0);
    designer->AddRowClick();
    ASSERT_EQ(sheet().RowCount(), 8);
    EXPECT_EQ(sheet().GetRow(7)->BandKind, report::PageFooterBand);
    EXPECT_EQ(countOf(sheet(), report::PageFooterBand), 2);
    EXPECT_EQ(countOf(sheet(), report::PageHeaderBand), 1);
}

TEST_F(RowsTest, DeletingTheReportHeadersOnlyRowDropsTheBandAndItsPanel)
{
    buildBands(4);
    select(1, 0);
    designer->DeleteRowClick();
    EXPECT_EQ(sheet().RowCount(), 6);
    EXPECT_EQ(sheet().ReportHeader(), nullptr);
    EXPECT_FALSE(designer->bandFlag(report::ReportHeaderBand));
    EXPECT_FALSE(designer->bandPanel(report::ReportHeaderBand)->isVisibleTo(designer.get()));
    // The row below has moved up into the gap, and its first cell, built as r2c0, is now the one
    // selected.
    ASSERT_EQ(sheet().Selection.size(), 1u);
    EXPECT_EQ(sheet().Selection.front()->Text, QStringLiteral("r2c0"));
}

// After the insertion there are eight rows, and the four selected ones leave 4. They are selected
// as 3, 4, 6, 0, not from top to bottom, so the deletion must not be thrown off by indexes that
// shift as rows go.
TEST_F(RowsTest, DeletingRowsOfSeveralBandsLowersEachRowsOwnBand)
{
    buildBands(2);
    select(3, 0);
    designer->InsertRowClick(); // the detail band counts 2
    sheet().ClearSelection();
    sheet().SelectCellAt(3, 0);
    sheet().SelectCellAt(4, 1);
    sheet().SelectCellAt(6, 0); // the report tail
    sheet().SelectCellAt(0, 1); // the page header
    designer->DeleteRowClick();
    EXPECT_EQ(sheet().RowCount(), 4);
    EXPECT_EQ(sheet().DetailGrid(), nullptr);
    EXPECT_EQ(sheet().ReportTail(), nullptr);
    EXPECT_EQ(sheet().PageHeader(), nullptr);
    EXPECT_EQ(countOf(sheet(), report::PageFooterBand), 1);
    for (const auto &row : sheet().Rows)
        EXPECT_NE(row->BandKind, report::DetailBand);
}

// With one cell per row, deleting the cell takes its row along. The first deletion lowers the
// detail band from 2 rows to 1 and the second removes the band and hides its panel: 8, then 7,
// then 6 rows.
TEST_F(RowsTest, TheOnlyCellOfARowGoesWithItsRowAndTheLastOneWithItsBand)
{
    buildBands(1);
    select(3, 0);
    designer->InsertRowClick();
    select(3, 0);
    designer->DeleteCellClick();
    EXPECT_EQ(sheet().RowCount(), 7);
    EXPECT_EQ(countOf(sheet(), report::DetailBand), 1);
    EXPECT_EQ(sheet().GetRow(3)->BandKind, report::DetailBand);
    select(3, 0);
    designer->DeleteCellClick();
    EXPECT_EQ(sheet().RowCount(), 6);
    EXPECT_EQ(sheet().DetailGrid(), nullptr);
    EXPECT_FALSE(designer->bandPanel(report::DetailBand)->isVisibleTo(designer.get()));
}

// Two cells go but they share a row, so the band must be lowered once, from 2 to 1, and not once
// per cell.
TEST_F(RowsTest, DeletingAllCellsOfALongRowLowersItsBandToo)
{
    buildBands(2);
    select(3, 0);
    designer->InsertRowClick();
    select(3, 1);
    sheet().SelectCellAt(3, 0);
    designer->DeleteCellClick();
    EXPECT_EQ(sheet().RowCount(), 7);
    EXPECT_EQ(countOf(sheet(), report::DetailBand), 1);
}

struct ColumnCase {
    const char *name;
    // A pointer to the click handler, so that one test body can run all three column commands.
    void (TForm_LReportDesign::*command)();
    int longRowCells;      // cells of a row of five afterwards
    // The range includes both ends; 0 to -1 is empty, so the loop that checks widths does not run
    // for the delete command.
    int widenedFrom;       // first cell given the current cell's width
    int widenedTo;         // last one
};

void PrintTo(const ColumnCase &command, std::ostream *out) { *out << command.name; }

class ColumnCommands : public RowsTest, public testing::WithParamInterface<ColumnCase> {};

// The current cell is at index 3. The page header has just indexes 0 to 2 and must stay as it is,
// while the rows of five go to six cells or to four.
TEST_P(ColumnCommands, LeaveRowsTooShortForTheColumnAlone)
{
    buildBands(5);
    // The page header keeps three cells, every other row five.
    for (int i = 0; i < 2; ++i) {
        // Index 3 is deleted twice: after the first time the old cell 4 has moved into its place.
        select(0, 3);
        sheet().DeleteCells();
    }
    const QString shortRow = state().front();
    // Just this one cell is made 77 wide, so a 77 found in another row can have come from nowhere
    // but the current cell.
    sheet().GetCell(3, 3)->SetWidth(77);
    select(3, 3);
    (designer.get()->*GetParam().command)();
    EXPECT_EQ(state().front(), shortRow);
    for (int i = 1; i < sheet().RowCount(); ++i) {
        const TRCReportLine &row = *sheet().GetRow(i);
        ASSERT_EQ(row.CellCount(), GetParam().longRowCells) << "row " << i;
        for (int c = GetParam().widenedFrom; c <= GetParam().widenedTo; ++c)
            EXPECT_EQ(row.GetCell(c)->Width, 77) << "row " << i << " cell " << c;
    }
    EXPECT_EQ(sheet().RowCount(), 7);
}

// Inserting puts the new cell at index 3 and the old one at 4, and both end up 77 wide. Adding
// widens index 3 alone.
INSTANTIATE_TEST_SUITE_P(DesignerRows, ColumnCommands,
                         testing::Values(ColumnCase{"InsertColumn", &TForm_LReportDesign::N7Click, 6, 3, 4},
                                         ColumnCase{"AddColumn", &TForm_LReportDesign::N11Click, 6, 3, 3},
                                         ColumnCase{"DeleteColumn", &TForm_LReportDesign::N13Click, 4, 0, -1}),
                         casenames::CaseName());

// Each row loses its single cell and therefore goes, and each band goes with its last row, which
// leaves the sheet empty.
TEST_F(RowsTest, DeletingTheFirstColumnOfOneCellRowsTakesTheirRowsAndBands)
{
    buildBands(1);
    select(0, 0);
    designer->N13Click();
    EXPECT_EQ(sheet().RowCount(), 0);
    // The kind is printed as an int because a stream would write an unsigned char as a character.
    for (unsigned char kind = 1; kind <= report::highestBandKind; ++kind)
        EXPECT_EQ(sheet().Band(kind), nullptr) << int(kind);
}

TEST_F(RowsTest, CommandsWithoutACurrentCellDoNothing)
{
    buildBands(2);
    sheet().ClearSelection();
    // The commands work from CurrentCell, so it is reset by hand as well as the selection.
    sheet().CurrentCell = nullptr;
    const QStringList before = state();
    for (const auto command : {&TForm_LReportDesign::InsertRowClick, &TForm_LReportDesign::AddRowClick,
                               &TForm_LReportDesign::InsertCellClick, &TForm_LReportDesign::AddCellClick,
                               &TForm_LReportDesign::DeleteCellClick, &TForm_LReportDesign::N7Click,
                               &TForm_LReportDesign::N11Click, &TForm_LReportDesign::N13Click})
        (designer.get()->*command)();
    EXPECT_EQ(state(), before);
}

TEST_F(RowsTest, TheTableCommandsAreBound)
{
    buildBands(2);
    select(3, 0);
    // A disabled QAction ignores trigger(), so this is checked first to tell a disabled action
    // from one that is not connected.
    ASSERT_TRUE(designer->AddRow1->isEnabled());
    designer->AddRow1->trigger();
    EXPECT_EQ(sheet().RowCount(), 8);
}

} // namespace
} // namespace designertest
