// The sheet as a document: new cells, kinds from texts, row geometry,
// merged blocks, the band creators' placing of rows, splitting and the
// unlinking of destroyed cells.
#include "ReportFixture.h"

#include "report/RCVar.h"
#include "tests/support/CaseNames.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

namespace {

using reporttest::SheetTest;

TEST(NewCell, HasTheDefaults)
{
    const TRCReportCell cell;
    EXPECT_EQ(cell.Indent, 5);
    EXPECT_EQ(cell.ColumnIndex, -1);
    EXPECT_TRUE(cell.LeftBorder && cell.TopBorder && cell.RightBorder && cell.BottomBorder);
    EXPECT_EQ(cell.BackColor, 0xFFFFFF);
    EXPECT_EQ(cell.VAlign, 1);
    // A new cell draws with the font object it owns. Font can come to point at another cell's
    // font, as the tests of CopyFrom show, so the pointers are compared here and not just the
    // settings.
    EXPECT_EQ(cell.Font, cell.OwnFont);
    EXPECT_EQ(cell.Font->Name, QStringLiteral("宋体"));
    EXPECT_EQ(cell.Font->Charset, 134);
}

// A text with the kind it must yield. The previous kind is an input as well, because some texts
// keep it: "#[用户]" stays 1 after 1 and gives 0 after 0, while the empty text drops a previous 4 to
// 0.
struct KindCase {
    const char *text;
    unsigned char previous;
    unsigned char kind;
};

// GoogleTest finds this function by argument-dependent lookup and prints the text of a failing
// case instead of the bytes of the struct, so it must stay in the namespace of KindCase.
void PrintTo(const KindCase &c, std::ostream *out) { *out << c.text; }

class KindOfText : public testing::TestWithParam<KindCase> {};

TEST_P(KindOfText, FollowsTheTextsEnds)
{
    EXPECT_EQ(report::kindOfText(QString::fromUtf8(GetParam().text), GetParam().previous), GetParam().kind);
}

// The near misses matter as much as the hits: "##" has nothing between its marks, "Sum(#金额#" lacks
// the closing bracket and "sum(#金额#)" has the wrong case, and these three yield 0. "Avg(#金额#)"
// yields 2 although the previous kind was 4.
INSTANTIATE_TEST_SUITE_P(Texts, KindOfText,
                         testing::Values(KindCase{"##", 0, 0}, KindCase{"#姓名#", 0, 1},
                                         KindCase{"#[页码]", 0, 3}, KindCase{"#[记录号]", 0, 3},
                                         KindCase{"#[用户]", 1, 1}, KindCase{"#[用户]", 0, 0},
                                         KindCase{"Sum(#金额#", 0, 0}, KindCase{"sum(#金额#)", 0, 0},
                                         KindCase{"Count(#金额#)", 0, 2}, KindCase{"Avg(#金额#)", 4, 2},
                                         KindCase{"", 4, 0}),
                         casenames::NumberedName{[](const KindCase &c) { return std::string(c.text); }});

// SetWidth raises a smaller width to ten pixels instead of refusing it, so 5 is stored as 10,
// while 10 and 11 are stored as given.
TEST(CellWidth, NeverBelowTen)
{
    TRCReportCell cell;
    for (const auto &[given, stored] : {std::pair{5, 10}, {10, 10}, {11, 11}}) {
        cell.SetWidth(given);
        EXPECT_EQ(cell.Width, stored) << given;
    }
}

TEST(CreateCells, FillsTheWidthExactly)
{
    TRCReportLine row;
    // The arguments are the left edge, the number of cells and the whole width. The last cell
    // takes what the others leave: the first two fill 398 pixels, so the third starts at 10 + 398
    // = 408 and gets 600 - 398 = 202.
    row.CreateCells(10, 3, 600);
    ASSERT_EQ(row.CellCount(), 3);
    EXPECT_EQ(row.GetCell(0)->Width, 199);
    EXPECT_EQ(row.GetCell(2)->Width, 202);
    EXPECT_EQ(row.GetCell(2)->Left, 10 + 398);
    // An index equal to the count throws, so callers get no null cell to test for.
    EXPECT_THROW(row.GetCell(3), std::exception);
}

TEST_F(SheetTest, CellHeightsFollowTheMeasuredHan)
{
    reporttest::fillDetail(*sheet, 1, 2);
    TRCReportCell *empty = sheet->GetCell(0, 0);
    TRCReportCell *text = sheet->GetCell(0, 1);
    // The trailing line break counts as a line of its own, which is why this cell must need
    // clearly more height than the empty one beside it.
    text->SetText(QStringLiteral("汉字\r\n"));
    sheet->UpdateLayout();
    const int han = report::heightOfHan(*empty->Font);
    EXPECT_GT(han, 8);
    // An empty cell still reserves one line of its font plus four pixels, so a row without any
    // text does not collapse.
    EXPECT_GE(empty->NeededHeight, han + 4);
    EXPECT_GT(text->NeededHeight, empty->NeededHeight + han / 2);
    // No UpdateLayout follows, so SetWidth itself has to measure the needed height again for the
    // new width.
    text->SetWidth(10);
    EXPECT_EQ(text->NeededHeight, 20);
}

// The creators are called out of order on purpose, since each must find the place of its rows
// among those already there. The place is not the numeric order of the kinds: 10 stands before 8
// in the expected list.
TEST_F(SheetTest, BandCreatorsKeepTheCanonicalOrder)
{
    sheet->SetDefaultColumns(3);
    sheet->AddDetailGrid(2);
    sheet->AddReportHeader(1);
    sheet->AddPageHeader(2);
    sheet->AddPageFooter(1);
    sheet->AddGroupTail(1);
    std::vector<int> kinds;
    for (const auto &row : sheet->Rows)
        kinds.push_back(row->BandKind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 5, 5, 10, 8}));
    EXPECT_EQ(sheet->GetRow(0)->CellCount(), 3);
    // The flag lives outside the sheet, so a creator that returned with it off would affect
    // whatever is edited next, on this sheet or another.
    EXPECT_TRUE(RCVar::UndoRecording);
}

TEST_F(SheetTest, BandCreatorsIgnoreTheSameCountAndALastBand)
{
    reporttest::fillDetail(*sheet, 2, 1);
    TRCDetailGrid *band = sheet->DetailGrid();
    // Asking for the count the band already has must leave the band object itself in place, hence
    // the comparison of pointers.
    sheet->AddDetailGrid(2);
    EXPECT_EQ(sheet->DetailGrid(), band);
    // With the detail grid as the last band, a new count reaches the band's own RowCount only. The
    // sheet keeps its two rows and no undo step is made.
    sheet->AddDetailGrid(3);
    EXPECT_EQ(sheet->DetailGrid()->RowCount, 3);
    EXPECT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->UndoPosition, 0);
}

TEST_F(SheetTest, NoCellNarrowerThanTenPixels)
{
    // 5000 columns on a page 793 pixels wide would be less than a pixel each, so the cells must
    // come out at the minimum width or above, whatever number was asked for.
    sheet->SetDefaultColumns(5000);
    sheet->AddPageHeader(1);
    for (const auto &cell : sheet->GetRow(0)->Cells)
        EXPECT_GE(cell->Width, 10);
    // The sheet is emptied first so that the next AddPageHeader builds its row with the new column
    // setting and does not meet the header made above. A setting of 0 columns still gives one
    // cell.
    sheet->ClearReport();
    sheet->SetDefaultColumns(0);
    sheet->AddPageHeader(1);
    EXPECT_EQ(sheet->GetRow(0)->CellCount(), 1);
}

// A block over several rows keeps a cell in each of them: the top one is the owner and the lower
// ones are its slaves, here two for three rows. Text that needs more than the block offers is paid
// for by the last row alone, so the rows above keep their place.
TEST_F(SheetTest, MergedBlockGrowsOnlyItsLowestRow)
{
    reporttest::fillDetail(*sheet, 3, 2);
    sheet->SelectRange(0, 0, 2, 0);
    sheet->MergeCells();
    TRCReportCell *owner = sheet->GetCell(0, 0);
    ASSERT_EQ(owner->SlaveCount(), 2);
    const int top = sheet->RowHeight(0);
    const int middle = sheet->RowHeight(1);
    const int lowest = sheet->RowHeight(2);
    // Seven lines are more than the three rows hold, so the block has to grow. The heights were
    // read before this point because the layout changes them.
    owner->SetText(QStringLiteral("一\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七"));
    sheet->UpdateLayout();
    EXPECT_EQ(sheet->RowHeight(0), top);
    EXPECT_EQ(sheet->RowHeight(1), middle);
    EXPECT_GT(sheet->RowHeight(2), lowest);
    // The owner's rectangle covers the whole block and ends up exactly as high as the text needs,
    // so the lowest row gets the missing pixels and no more.
    EXPECT_EQ(owner->CellRect.Bottom - owner->CellRect.Top, owner->BlockTextHeight);
    EXPECT_EQ(owner->CellRect.Bottom, sheet->RowTop(2) + sheet->RowHeight(2));
    // A point in the lowest row lies on a slave, yet the hit test answers with the owner, which
    // carries the text of the block.
    EXPECT_EQ(sheet->CellAtPoint({owner->Left + 3, sheet->RowTop(2) + 3}), owner);
}

TEST_F(SheetTest, MergeOfUnequalSpansChangesNothing)
{
    reporttest::fillDetail(*sheet, 2, 3);
    // Two cells are selected in the upper row and three in the lower one. Such a block would have
    // no straight right side, so MergeCells must leave the cells as they are.
    sheet->SelectRange(0, 0, 0, 1);
    sheet->SelectRange(1, 0, 1, 2);
    sheet->MergeCells();
    EXPECT_EQ(sheet->GetRow(0)->CellCount(), 3);
    EXPECT_EQ(sheet->GetCell(0, 0)->SlaveCount(), 0);
}

TEST_F(SheetTest, MergeInOneRowSumsTheWidths)
{
    reporttest::fillDetail(*sheet, 1, 3);
    // The sum is taken before the merge because the second cell is gone afterwards. Within a row
    // the merged cell is removed, three cells becoming two, whereas a merge over rows keeps the
    // lower cells as slaves.
    const int width = sheet->GetCell(0, 0)->Width + sheet->GetCell(0, 1)->Width;
    sheet->SelectRange(0, 0, 0, 1);
    sheet->MergeCells();
    ASSERT_EQ(sheet->GetRow(0)->CellCount(), 2);
    EXPECT_EQ(sheet->GetCell(0, 0)->Width, width);
}

TEST_F(SheetTest, AppendAndInsertExtendABlock)
{
    reporttest::fillDetail(*sheet, 2, 2);
    sheet->SelectRange(0, 0, 1, 0);
    sheet->MergeCells();
    sheet->ClearSelection();
    // With nothing selected the row goes to the end of the sheet. Its first cell joins the block
    // that reaches down to the old last row, and the row itself belongs to no band, which is kind
    // 0.
    sheet->AppendRow();
    TRCReportCell *owner = sheet->GetCell(0, 0);
    EXPECT_EQ(owner->SlaveCount(), 2);
    EXPECT_EQ(sheet->GetCell(2, 0)->MergeOwner, owner);
    EXPECT_EQ(sheet->GetRow(2)->BandKind, 0);
    sheet->SelectCell(sheet->GetCell(1, 1));
    // The new row goes above the selected one and becomes row 1, inside the block. Its cell must
    // therefore come first in Slaves, which is kept in row order from top to bottom.
    sheet->InsertRow();
    EXPECT_EQ(owner->SlaveCount(), 3);
    EXPECT_EQ(owner->Slaves[0], sheet->GetCell(1, 0));
    // The append and the insert are a step each. The merge before them added none.
    EXPECT_EQ(sheet->UndoPosition, 2);
}

TEST_F(SheetTest, SetRowCellsGivesABandRowEqualCells)
{
    sheet->SetDefaultColumns(2);
    sheet->AddPageHeader(1);
    sheet->AddDetailGrid(2);
    const int width = sheet->GetRow(2)->CalcRect().Right - sheet->GetRow(2)->CalcRect().Left;
    // The row number counts from 0 within the band, not within the sheet. Behind one page header
    // row, row 1 of the detail band is row 2 of the sheet, and the other detail row keeps its two
    // cells.
    sheet->SetRowCells(1, report::DetailBand, 4);
    ASSERT_EQ(sheet->GetRow(2)->CellCount(), 4);
    EXPECT_EQ(sheet->GetCell(2, 0)->Width, width / 4);
    EXPECT_EQ(sheet->GetRow(1)->CellCount(), 2);
    EXPECT_EQ(sheet->GetRow(0)->CellCount(), 2);
}

// AppendRow works with no cell or one cell selected, as other tests here do it; two selected cells
// make it return without a new row.
TEST_F(SheetTest, AppendWithTwoSelectedDoesNothing)
{
    reporttest::fillDetail(*sheet, 1, 2);
    sheet->SelectRange(0, 0, 0, 1);
    sheet->AppendRow();
    EXPECT_EQ(sheet->RowCount(), 1);
}

TEST_F(SheetTest, SplitGivesTheRestToThePieceBesideTheCell)
{
    reporttest::fillDetail(*sheet, 2, 2);
    // Both rows get the same width so that the block has straight sides.
    sheet->GetCell(0, 0)->SetWidth(40);
    sheet->GetCell(1, 0)->SetWidth(40);
    sheet->UpdateLayout();
    sheet->SelectRange(0, 0, 1, 0);
    sheet->MergeCells();
    // Five pieces of a 40 pixel cell would be 8 pixels each, below the minimum of ten, so only
    // three are made. 40 / 3 is 13 with 1 left over, and the middle piece takes the extra pixel:
    // 13 + 14 + 13 = 40.
    sheet->SplitHorizontally(5);
    ASSERT_EQ(sheet->GetRow(0)->CellCount(), 4);
    EXPECT_EQ(sheet->GetCell(0, 0)->Width, 13);
    EXPECT_EQ(sheet->GetCell(0, 1)->Width, 14);
    EXPECT_EQ(sheet->GetCell(0, 2)->Width, 13);
    // The split runs through the whole block, so each row gets its pieces, and the middle piece of
    // the upper row owns the one below it.
    EXPECT_EQ(sheet->GetCell(0, 1)->SlaveCount(), 1);
    EXPECT_EQ(sheet->GetCell(1, 1)->MergeOwner, sheet->GetCell(0, 1));
}

TEST_F(SheetTest, DestroyedCellsLeaveNoReferences)
{
    reporttest::fillDetail(*sheet, 2, 1);
    sheet->SelectRange(0, 0, 1, 0);
    sheet->MergeCells();
    TRCReportCell *owner = sheet->GetCell(0, 0);
    // Set by hand, without an open editor, so that ClearReport has a pointer here to reset.
    sheet->EditingCell = owner;
    TRCReportLine *lower = sheet->GetRow(1);
    // A cell that leaves its row has to be struck from its owner's slave list, or the owner would
    // keep a pointer to a cell outside the sheet.
    lower->TakeCell(lower->GetCell(0));
    EXPECT_EQ(owner->SlaveCount(), 0);
    sheet->ClearReport();
    // The selection and the current and edited cell are plain pointers into the rows. Once the
    // rows are gone they would dangle unless they are reset as well.
    EXPECT_TRUE(sheet->Selection.empty());
    EXPECT_EQ(sheet->CurrentCell, nullptr);
    EXPECT_EQ(sheet->EditingCell, nullptr);
    EXPECT_EQ(sheet->DetailGrid(), nullptr);
}

TEST_F(SheetTest, CopiedCellSharesItsSourcesFontUntilItsOwn)
{
    auto source = std::make_unique<TRCReportCell>();
    source->GetFont().Bold = true;
    TRCReportCell copy;
    copy.CopyFrom(*source, false);
    // The source dies before the copy's font is read, so the font object must live as long as any
    // cell draws with it.
    source.reset();
    EXPECT_TRUE(copy.Font->Bold);
    // GetFont hands out the copy's own font, which still has the default weight, and not a
    // duplicate of the shared one. The check through Font has to come first for that reason.
    EXPECT_FALSE(copy.GetFont().Bold);
}

TEST_F(SheetTest, EditingAFontLeavesTheCopiesDrawingWithItAlone)
{
    TRCReportCell source;
    TRCReportCell copy;
    copy.CopyFrom(source, false);
    // The copy shares this font up to here, so the change must go into an object that the copy
    // does not draw with.
    source.GetFont().Bold = true;
    EXPECT_TRUE(source.Font->Bold);
    EXPECT_FALSE(copy.Font->Bold);
}

TEST_F(SheetTest, ZoomScalesTheControl)
{
    // Only the size of the widget is scaled: 793 * 1.5 + 0.5 gives 1190. The page width stays in
    // unscaled pixels, so the zoom can be changed again without rounding errors adding up.
    sheet->SetZoom(150);
    EXPECT_EQ(sheet->width(), int(sheet->PageWidth * 1.5 + 0.5));
    EXPECT_EQ(sheet->height(), int(sheet->PageHeight * 1.5 + 0.5));
    EXPECT_EQ(sheet->PageWidth, 793);
}

TEST_F(SheetTest, UndoRingKeepsNineSteps)
{
    reporttest::fillDetail(*sheet, 1, 1);
    // Ten steps are pushed with the texts "0" to "9". The oldest falls out when the tenth arrives,
    // so slot 0 holds "1", slot 8 holds "9", and slot 9 stays empty for the step to come.
    for (int i = 0; i < 10; ++i) {
        sheet->GetCell(0, 0)->SetText(QString::number(i));
        sheet->SaveUndoState(3, 0, nullptr, {sheet->GetCell(0, 0)});
        sheet->PushUndo();
    }
    EXPECT_EQ(sheet->UndoPosition, 9);
    EXPECT_EQ(sheet->UndoBuffer[0].Cells.at(0).Text, QStringLiteral("1"));
    EXPECT_EQ(sheet->UndoBuffer[8].Cells.at(0).Text, QStringLiteral("9"));
    EXPECT_TRUE(sheet->UndoBuffer[9].isEmpty());
    sheet->ClearUndo();
    EXPECT_EQ(sheet->UndoPosition, 0);
    EXPECT_TRUE(sheet->UndoBuffer[0].isEmpty());
}

} // namespace

namespace {

struct FaceCase {
    const char *face;
    const char *family;
};

void PrintTo(const FaceCase &c, std::ostream *out) { *out << c.face; }

class FontFace : public testing::TestWithParam<FaceCase> {};

// Needs the expected fonts on the machine that runs it. A face without an entry of its own, even a
// Latin one such as Arial, has to end at a font that can draw Chinese.
TEST_P(FontFace, MapsOntoAnInstalledChineseFont)
{
    TRCFont font;
    font.Name = QString::fromUtf8(GetParam().face);
    const QFont drawn = report::platformFont(font);
    // QFont gives back the family that was asked for, QFontInfo the one the system really matched.
    // Only the second check notices a font that is not installed.
    EXPECT_EQ(drawn.family(), QString::fromUtf8(GetParam().family));
    EXPECT_EQ(QFontInfo(drawn).family(), QString::fromUtf8(GetParam().family));
    EXPECT_EQ(drawn.pixelSize(), 12);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontFace,
                         testing::Values(FaceCase{"宋体", "AR PL UMing CN"}, FaceCase{"新宋体", "AR PL UMing CN"},
                                         FaceCase{"SimSun", "AR PL UMing CN"}, FaceCase{"楷体", "AR PL UKai CN"},
                                         FaceCase{"黑体", "WenQuanYi Zen Hei"}, FaceCase{"Arial", "WenQuanYi Zen Hei"}),
                         casenames::NumberedName{[](const FaceCase &c) { return std::string(c.face); }});

TEST_F(SheetTest, PaintDrawsFillBordersAndGuidesOnlyOnScreen)
{
    reporttest::fillDetail(*sheet, 1, 2);
    TRCReportCell *filled = sheet->GetCell(0, 0);
    filled->SetBackColor(0x0000FF); // red in the low byte
    TRCReportCell *open = sheet->GetCell(0, 1);
    open->SetRightBorder(false);
    sheet->UpdateLayout();
    // Paints the whole page anew on white for each pixel asked for, so no result depends on an
    // earlier painting. PrintView is the only thing that differs between screen and printer here.
    const auto pixelAt = [&](bool printing, QPoint point) {
        QImage page(sheet->PageWidth, sheet->PageHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        sheet->PrintView = printing;
        QPainter painter(&page);
        sheet->PaintPage(painter, page.rect(), page.rect());
        painter.end();
        return QColor(page.pixel(point));
    };
    const TRect &red = filled->CellRect;
    const TRect &right = open->CellRect;
    EXPECT_EQ(pixelAt(true, {red.Left + 3, (red.Top + red.Bottom) / 2}), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(true, {red.Left, (red.Top + red.Bottom) / 2}), QColor(0, 0, 0));
    // The right border of the last cell is switched off, so the same pixel shows a grey guide line
    // on the screen and bare paper in print.
    EXPECT_EQ(pixelAt(false, {right.Right, (right.Top + right.Bottom) / 2}), QColor(192, 192, 192));
    EXPECT_EQ(pixelAt(true, {right.Right, (right.Top + right.Bottom) / 2}), QColor(255, 255, 255));
}

} // namespace
