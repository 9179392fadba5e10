// The sheet's editing commands on a selection: the clipboard, adding,
// inserting and deleting cells and rows, dissolving blocks, the looks of
// cells, pictures, and the undo steps they record.
#include "ReportFixture.h"

#include "platform/db/Error.h"
#include "report/RCVar.h"
#include "tests/support/CaseNames.h"

#include <QImage>

namespace {

using reporttest::SheetTest;

std::vector<QString> texts(const TRCReportControl &sheet, int row)
{
    std::vector<QString> out;
    for (const auto &cell : sheet.GetRow(row)->Cells)
        out.push_back(cell->Text);
    return out;
}

// Each text is the row digit followed by the column digit, so 21 is row 2, column 1 and a moved
// cell can be traced to its origin.
void writeTexts(TRCReportControl &sheet)
{
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.GetRow(r)->CellCount(); ++c)
            sheet.GetCell(r, c)->SetText(QStringLiteral("%1%2").arg(r).arg(c));
}

TEST_F(SheetTest, PasteKeepsTheArrangementAndTakesFormatsNotFonts)
{
    reporttest::fillDetail(*sheet, 4, 3);
    writeTexts(*sheet);
    sheet->GetCell(0, 1)->SetDisplayFormat(QStringLiteral("#,###"));
    sheet->GetCell(0, 1)->GetFont().Bold = true;
    sheet->SelectRange(0, 0, 1, 1);
    sheet->CopyCells();
    // SelectCellAt adds to the selection, so the copied cells have to be dropped first or they
    // would still be part of the paste target.
    sheet->ClearSelection();
    sheet->SelectCellAt(2, 1);
    sheet->PasteCells();
    // The block lands with its top left cell on the selected one: 00 goes to row 2, column 1 and
    // 11 to row 3, column 2. Column 0 is left alone.
    EXPECT_EQ(texts(*sheet, 2), (std::vector<QString>{"20", "00", "01"}));
    EXPECT_EQ(texts(*sheet, 3), (std::vector<QString>{"30", "10", "11"}));
    EXPECT_EQ(sheet->GetCell(2, 2)->DisplayFormat, QStringLiteral("#,###"));
    EXPECT_FALSE(sheet->GetCell(2, 2)->Font->Bold);
    EXPECT_TRUE(sheet->Selection.empty());
    EXPECT_EQ(sheet->Clipboard.size(), 4u);
}

TEST_F(SheetTest, PasteSkipsWhatFallsOffTheSheet)
{
    reporttest::fillDetail(*sheet, 2, 3);
    writeTexts(*sheet);
    sheet->SelectRange(0, 0, 0, 2);
    sheet->CopyCells();
    sheet->ClearSelection();
    sheet->SelectCellAt(1, 1);
    sheet->PasteCells();
    // Starting at column 1, the three copied cells need columns 1 to 3, but the row ends at 2, so
    // 02 is dropped without widening the row.
    EXPECT_EQ(texts(*sheet, 1), (std::vector<QString>{"10", "00", "01"}));
}

TEST_F(SheetTest, CutEmptiesTheCellsAndPasteGivesTheTextsBack)
{
    reporttest::fillDetail(*sheet, 2, 2);
    writeTexts(*sheet);
    sheet->GetCell(0, 0)->SetText(QStringLiteral("#金额#"));
    sheet->GetCell(0, 0)->SetDisplayFormat(QStringLiteral("#.##"));
    sheet->SelectRange(0, 0, 0, 1);
    sheet->CutCells();
    EXPECT_EQ(texts(*sheet, 0), (std::vector<QString>{"", ""}));
    // An emptied field cell turns into a text cell and loses its format. The pasted text #金额#
    // makes the target a field cell again.
    EXPECT_EQ(sheet->GetCell(0, 0)->Kind, TRCReportCell::TextKind);
    EXPECT_TRUE(sheet->GetCell(0, 0)->DisplayFormat.isEmpty());
    sheet->SelectCellAt(1, 0);
    sheet->PasteCells();
    EXPECT_EQ(texts(*sheet, 1), (std::vector<QString>{"#金额#", "01"}));
    EXPECT_EQ(sheet->GetCell(1, 0)->Kind, TRCReportCell::FieldKind);
    // Neither cutting nor pasting records an undo step.
    EXPECT_EQ(sheet->UndoPosition, 0);
}

TEST_F(SheetTest, DeletingRowsUnlinksBlocksAndRecordsEveryRow)
{
    reporttest::fillDetail(*sheet, 4, 2);
    sheet->SelectRange(0, 0, 2, 0);
    sheet->MergeCells();
    // Row 0 is not deleted, so this pointer stays valid through the first deletion. The block
    // covers rows 0 to 2; losing row 1 leaves one slave, now in row 1.
    TRCReportCell *owner = sheet->GetCell(0, 0);
    sheet->ClearSelection();
    sheet->SelectCellAt(1, 1);
    sheet->SelectCellAt(3, 1);
    sheet->DeleteRows();
    ASSERT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(owner->SlaveCount(), 1);
    EXPECT_EQ(sheet->GetCell(1, 0)->MergeOwner, owner);
    const TRCUndoRec &step = sheet->UndoBuffer[0];
    EXPECT_EQ(step.Kind, 2);
    EXPECT_EQ(step.Flag, 1);
    ASSERT_EQ(step.RowCount(), 2);
    // The step keeps the row number from before the deletion: 3, although deleting row 1 would
    // already have moved that row to 2. Two rows of two cells give four cells.
    EXPECT_EQ(step.Rows[1].RowIndex, 3);
    EXPECT_EQ(step.CellCount(), 4);
    EXPECT_EQ(sheet->RedoBuffer[0].CellCount(), 4);

    sheet->SelectCellAt(0, 1);
    sheet->DeleteRows();
    ASSERT_EQ(sheet->RowCount(), 1);
    // Once the owner's row is gone, the surviving slave must not keep a pointer to it, and its row
    // is renumbered from 1 to 0.
    EXPECT_EQ(sheet->GetCell(0, 0)->MergeOwner, nullptr);
    EXPECT_EQ(sheet->GetRow(0)->Index, 0);
}

TEST_F(SheetTest, DeletingCellsClosesTheGapAndTakesBlocksAndEmptyRows)
{
    reporttest::fillDetail(*sheet, 3, 2);
    writeTexts(*sheet);
    sheet->SelectRange(0, 0, 1, 0);
    sheet->MergeCells();
    sheet->DeleteCells();
    EXPECT_EQ(texts(*sheet, 0), (std::vector<QString>{"01"}));
    EXPECT_EQ(texts(*sheet, 1), (std::vector<QString>{"11"}));
    EXPECT_EQ(sheet->GetCell(0, 0)->Left, sheet->LeftMargin);
    EXPECT_EQ(sheet->UndoBuffer[0].Kind, 2);
    EXPECT_EQ(sheet->UndoBuffer[0].RowCount(), 1);
    sheet->SelectCellAt(0, 0);
    // This cell is the last in its row, so the row goes as well, and the rows below move up and
    // get new numbers and tops.
    sheet->DeleteCells();
    ASSERT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(texts(*sheet, 0), (std::vector<QString>{"11"}));
    EXPECT_EQ(sheet->GetRow(1)->Top, sheet->RowTop(0) + sheet->RowHeight(0));
}

// The second merge absorbs the cell that owned the block in column 1. It leaves row 0, which drops
// from three cells to two, so a link to it from row 1 would point to a destroyed cell. The loop
// checks that remaining links lead to the new owner and that slaves lie in row 1.
TEST_F(SheetTest, MergingOverABlocksOwnerLeavesNoLinkToTheAbsorbed)
{
    reporttest::fillDetail(*sheet, 2, 3);
    sheet->SelectRange(0, 1, 1, 1);
    sheet->MergeCells();
    sheet->ClearSelection();
    sheet->SelectCellAt(0, 0);
    sheet->SelectCellAt(0, 1);
    sheet->SelectCellAt(1, 0);
    sheet->MergeCells();
    TRCReportCell *owner = sheet->GetCell(0, 0);
    ASSERT_EQ(sheet->GetRow(0)->CellCount(), 2);
    ASSERT_EQ(owner->SlaveCount(), 1);
    for (int r = 0; r < 2; ++r)
        for (const auto &cell : sheet->GetRow(r)->Cells) {
            EXPECT_TRUE(!cell->MergeOwner || cell->MergeOwner == owner);
            for (const TRCReportCell *slave : cell->Slaves)
                EXPECT_EQ(slave->Line, sheet->GetRow(1));
        }
}

TEST_F(SheetTest, AddAndInsertCellWidenTheRowAndRecordSteps)
{
    reporttest::fillDetail(*sheet, 1, 2);
    TRCReportCell *second = sheet->GetCell(0, 1);
    const int right = second->Left + second->Width;
    sheet->SelectCell(second);
    sheet->AddCell();
    ASSERT_EQ(sheet->GetRow(0)->CellCount(), 3);
    EXPECT_EQ(sheet->GetCell(0, 2)->Left, right);
    sheet->InsertCell();
    ASSERT_EQ(sheet->GetRow(0)->CellCount(), 4);
    // InsertCell puts the new cell in front of the selected one: second moves from index 1 to 2,
    // and the cell added before ends at 3.
    EXPECT_EQ(sheet->GetCell(0, 2), second);
    EXPECT_EQ(sheet->UndoPosition, 2);
    EXPECT_EQ(sheet->UndoBuffer[0].Kind, 0);
    EXPECT_EQ(sheet->UndoBuffer[1].Kind, 1);
    EXPECT_EQ(sheet->UndoBuffer[1].RowCount(), 1);
    sheet->SelectCellAt(0, 0);
    sheet->AddCell();
    EXPECT_EQ(sheet->GetRow(0)->CellCount(), 4);
}

TEST_F(SheetTest, UnmergeGivesTheSlavesBackEmpty)
{
    reporttest::fillDetail(*sheet, 2, 1);
    writeTexts(*sheet);
    sheet->SelectRange(0, 0, 1, 0);
    EXPECT_FALSE(sheet->CanUnmerge());
    sheet->MergeCells();
    ASSERT_TRUE(sheet->CanUnmerge());
    sheet->UnmergeCell();
    EXPECT_EQ(sheet->GetCell(0, 0)->SlaveCount(), 0);
    EXPECT_EQ(sheet->GetCell(1, 0)->MergeOwner, nullptr);
    // Merging joined 00 and 10 into the owner's text. Dissolving does not split it again: the
    // owner keeps 0010 and the slave comes back empty.
    EXPECT_EQ(texts(*sheet, 0), (std::vector<QString>{"0010"}));
    EXPECT_EQ(texts(*sheet, 1), (std::vector<QString>{""}));
    EXPECT_EQ(sheet->GetCell(1, 0)->CellRect.Top, sheet->RowTop(1));
}

TEST_F(SheetTest, FontOfTheSelectionTakesStylesButNotTheColour)
{
    reporttest::fillDetail(*sheet, 1, 2);
    TRCReportCell *cell = sheet->GetCell(0, 0);
    cell->GetFont().Bold = true;
    cell->GetFont().Color = 0xFF;
    sheet->SelectCell(cell);
    QFont font(QStringLiteral("黑体"));
    // 11.6 points is rounded to 12. A QFont has no colour, so the cell keeps its own, while bold
    // is overwritten because this font is not bold.
    font.setPointSizeF(11.6);
    font.setItalic(true);
    sheet->SetCellFont(font);
    EXPECT_FALSE(cell->Font->Bold);
    EXPECT_TRUE(cell->Font->Italic);
    EXPECT_EQ(cell->Font->Size, 12);
    EXPECT_EQ(cell->Font->Name, QStringLiteral("黑体"));
    EXPECT_EQ(cell->Font->Color, 0xFF);
    EXPECT_FALSE(sheet->GetCell(0, 1)->Font->Italic);
    // Both buffers use the same index for one step: the undo entry holds the cell before the
    // change, the redo entry after it.
    const TRCUndoRec &before = sheet->UndoBuffer[0];
    EXPECT_EQ(before.Kind, 3);
    EXPECT_TRUE(before.Cells.at(0).Font.Bold);
    EXPECT_TRUE(sheet->RedoBuffer[0].Cells.at(0).Font.Italic);
}

TEST_F(SheetTest, AlignmentAndBordersRecordOneStepEach)
{
    reporttest::fillDetail(*sheet, 1, 2);
    sheet->SelectRange(0, 0, 0, 1);
    sheet->SetAlignment(2, 0);
    // Four flags are followed by four widths, left before top: the top line is on with width 3,
    // and the left one is off.
    sheet->SetBorders(false, true, false, true, 1, 3, 1, 2);
    for (const auto &cell : sheet->GetRow(0)->Cells) {
        EXPECT_EQ(cell->HAlign, 2);
        EXPECT_EQ(cell->VAlign, 0);
        EXPECT_FALSE(cell->LeftBorder);
        EXPECT_EQ(cell->TopBorderWidth, 3);
    }
    EXPECT_EQ(sheet->UndoPosition, 2);
    EXPECT_EQ(sheet->UndoBuffer[0].Cells.at(1).HAlign, 0);
    EXPECT_EQ(sheet->RedoBuffer[1].Cells.at(1).TopBorderWidth, 3);
    EXPECT_TRUE(sheet->UndoBuffer[1].Cells.at(1).LeftBorder);
}

TEST_F(SheetTest, NothingIsRecordedWhileRecordingIsOff)
{
    reporttest::fillDetail(*sheet, 2, 2);
    RCVar::UndoRecording = false;
    sheet->SelectCellAt(0, 0);
    sheet->SetAlignment(1, 1);
    sheet->AddCell();
    sheet->DeleteRows();
    // The switch is global, so it goes back on before the checks; later tests in the same process
    // would otherwise record nothing.
    RCVar::UndoRecording = true;
    EXPECT_EQ(sheet->RowCount(), 1);
    EXPECT_EQ(sheet->UndoPosition, 0);
    EXPECT_TRUE(sheet->UndoBuffer[0].isEmpty());
}

TEST_F(SheetTest, PictureMakesAPictureCellAndAnUnreadableFileChangesNothing)
{
    reporttest::fillDetail(*sheet, 1, 1);
    TRCReportCell *cell = sheet->GetCell(0, 0);
    QTemporaryDir folder;
    const QString png = folder.filePath(QStringLiteral("图.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    QFile bad(folder.filePath(QStringLiteral("图.wmf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The space after \x9a ends the hex escape, which would otherwise take in following hex
    // digits. This existing but unreadable file and the missing one must fail alike.
    bad.write("\xd7\xcd\xc6\x9a not a picture");
    bad.close();
    for (const QString &name : {bad.fileName(), folder.filePath(QStringLiteral("无.png"))}) {
        try {
            sheet->InsertPicture(cell, name);
            // ADD_FAILURE lets the loop go on to the second name, where FAIL would leave the test.
            ADD_FAILURE() << name.toStdString();
        } catch (const db::Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("图像文件无法读取！"));
        }
        EXPECT_TRUE(cell->Picture.isNull());
        EXPECT_EQ(cell->Kind, TRCReportCell::TextKind);
    }
    sheet->InsertPicture(cell, png);
    EXPECT_EQ(cell->Picture.size(), QSize(8, 6));
    EXPECT_EQ(cell->Kind, TRCReportCell::PictureKind);
}

struct ReplaceCase {
    const char *name;
    const char *text;
    const char *find;
    const char *replacement;
    const char *result;
};

void PrintTo(const ReplaceCase &c, std::ostream *out) { *out << c.name; }

class ReplaceText : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceText, ReplacesTheFirstOrPutsInFront)
{
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(TRCReportControl::ReplaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                            QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.result));
}

// The first case turns 第#[页码]页#[页码] into 第3页#[页码]: the second mark stays. Where the text lacks the
// mark, 合计 becomes 3合计.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceText,
                         testing::Values(ReplaceCase{"first of two", "第#[页码]页#[页码]", "#[页码]", "3", "第3页#[页码]"},
                                         ReplaceCase{"missing goes in front", "合计", "#[页码]", "3", "3合计"},
                                         ReplaceCase{"whole text", "#[日期]", "#[日期]", "2026-12-19", "2026-12-19"}),
                         casenames::CaseName{});

} // namespace
