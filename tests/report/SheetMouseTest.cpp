// The sheet driven as a user drives it, through the widget: clicks and the
// rubber band, dragging column boundaries and row edges, cursors, the
// context click, the in-place editor and the content step it records, and
// a whole designer's session saved and read back.
#include "ReportFixture.h"

#include "tests/support/CaseNames.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QTest>
#include <QTextEdit>

namespace {

using reporttest::centre;

// Points are given by their distance inside the edge. An edge that is dragged lands on the mouse,
// so a drag of 30 pixels begun 1 pixel inside moves it by 29. The sums in the tests below follow
// from this.
QPoint rightEdge(const TRCReportCell *cell, int inside) { return {cell->CellRect.Right - inside, centre(cell).y()}; }
QPoint bottomEdge(const TRCReportCell *cell, int inside) { return {centre(cell).x(), cell->CellRect.Bottom - inside}; }

// Types a text key by key; the test library maps only ASCII onto keys.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The character travels as the text of the event, because Key_unknown names no key. One
        // event carries one QChar, which is enough for the characters typed here.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

// A sheet of 4 x 4 detail cells in a window of its own.
class SheetWindow : public reporttest::SheetTest {
protected:
    // The window has to be on the screen before mouse events are sent to it. EXPECT is used
    // because the ASSERT macros cannot be used in a constructor.
    SheetWindow()
    {
        reporttest::fillDetail(*sheet, 4, 4);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    }
    TRCReportCell *cell(int row, int column) const { return sheet->GetCell(row, column); }
    // Moves through the halfway point, so the sheet sees a drag under way and not just a jump to
    // its end. The moves use mouseEvent because QTest::mouseMove takes no modifier keys.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(sheet.get(), Qt::LeftButton, keys, from);
        QTest::mouseEvent(QTest::MouseMove, sheet.get(), Qt::NoButton, keys, (from + to) / 2);
        QTest::mouseEvent(QTest::MouseMove, sheet.get(), Qt::NoButton, keys, to);
        QTest::mouseRelease(sheet.get(), Qt::LeftButton, keys, to);
    }
    void click(QPoint at) { QTest::mouseClick(sheet.get(), Qt::LeftButton, {}, at); }
    std::vector<int> widths(int row) const
    {
        std::vector<int> out;
        for (const auto &c : sheet->GetRow(row)->Cells)
            out.push_back(c->Width);
        return out;
    }
    // Measured from the left of the first cell to the right of the last, so a cell with a wrong
    // Left shows up as well as one with a wrong width.
    int rowWidth(int row) const
    {
        const auto &cells = sheet->GetRow(row)->Cells;
        return cells.back()->Left + cells.back()->Width - cells.front()->Left;
    }
};

TEST_F(SheetWindow, DesignersSessionIsRecordedAndSavedWhole)
{
    // The rubber band selects every cell it touches, stored row by row from left to right whatever
    // the direction of the mouse.
    drag(centre(cell(1, 1)), centre(cell(2, 2)));
    ASSERT_EQ(sheet->Selection, (std::vector<TRCReportCell *>{cell(1, 1), cell(1, 2), cell(2, 1), cell(2, 2)}));
    sheet->MergeCells();
    TRCReportCell *block = cell(1, 1);
    // Of the four cells one was merged away within each row, so the owner has a single slave, in
    // row 2. Rows 1 and 2 have three cells from here on, and column 2 there is the former column
    // 3.
    ASSERT_EQ(block->SlaveCount(), 1);

    QTest::mouseDClick(sheet.get(), Qt::LeftButton, {}, centre(block) + QPoint(0, 3));
    ASSERT_NE(sheet->EditWindow(), nullptr);
    EXPECT_EQ(sheet->EditingCell, block);
    type(sheet->EditWindow(), QStringLiteral("Sum(#金额#)"));
    // A click on another cell closes the editor and completes the content step. The text itself
    // was stored while typing.
    click(centre(cell(0, 3)));
    EXPECT_EQ(sheet->EditWindow(), nullptr);
    EXPECT_EQ(block->Text, QStringLiteral("Sum(#金额#)"));
    EXPECT_EQ(block->Kind, TRCReportCell::AggregateKind);
    // The eleven characters are one step together: the undo side holds the empty text from before,
    // the redo side the finished text. The merge above made no step.
    EXPECT_EQ(sheet->UndoPosition, 1);
    EXPECT_EQ(sheet->UndoBuffer[0].Cells.at(0).Text, QString());
    EXPECT_EQ(sheet->RedoBuffer[0].Cells.at(0).Text, QStringLiteral("Sum(#金额#)"));
    EXPECT_EQ(sheet->UndoBuffer[0].Kind, 3);

    const int width = rowWidth(0);
    const int firstWidth = cell(0, 0)->Width;
    // The grabbed cell is not selected, so the boundary moves in all four rows by 30 - 1 = 29
    // pixels. The neighbour gives up what the first column gains, the merged block included, and
    // the rows keep their width.
    drag(rightEdge(cell(0, 0), 1), rightEdge(cell(0, 0), 1) + QPoint(30, 0));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row, 0)->Width, firstWidth + 29) << row;
        EXPECT_EQ(rowWidth(row), width) << row;
    }
    const int height = sheet->RowHeight(3);
    drag(bottomEdge(cell(3, 0), 1), bottomEdge(cell(3, 0), 1) + QPoint(0, 25));
    EXPECT_EQ(sheet->RowHeight(3), height + 24);

    cell(0, 0)->SetText(QStringLiteral("部门"));
    cell(1, 0)->SetText(QStringLiteral("#部门#"));
    sheet->ClearSelection();
    // SelectCellAt adds to the selection, hence the clearing before. Two cells are copied but only
    // one is selected for the paste, which fills downwards from there and leaves the block in the
    // next column alone.
    sheet->SelectCellAt(0, 0);
    sheet->SelectCellAt(1, 0);
    sheet->CopyCells();
    sheet->ClearSelection();
    sheet->SelectCellAt(2, 0);
    sheet->PasteCells();
    EXPECT_EQ(cell(2, 0)->Text, QStringLiteral("部门"));
    EXPECT_EQ(cell(3, 0)->Text, QStringLiteral("#部门#"));
    EXPECT_EQ(block->Text, QStringLiteral("Sum(#金额#)"));

    // The click leaves one cell selected, which tells DeleteRows the row to remove. The append
    // then brings the sheet back to four rows.
    click(centre(cell(3, 3)));
    sheet->DeleteRows();
    sheet->AppendRow();
    ASSERT_EQ(sheet->RowCount(), 4);
    // The three steps are the typing, the deletion (kind 2) and the append (kind 0). The drags and
    // the paste advanced nothing.
    EXPECT_EQ(sheet->UndoPosition, 3);
    EXPECT_EQ(sheet->UndoBuffer[1].Kind, 2);
    EXPECT_EQ(sheet->UndoBuffer[2].Kind, 0);

    QBuffer file;
    file.open(QIODevice::ReadWrite);
    sheet->SaveToStream(file);
    // Writing leaves the buffer positioned at its end, so reading has to start from the beginning
    // again.
    file.seek(0);
    TRCReportControl reread;
    reread.LoadFromStream(file);
    // The counts are asserted, not just expected, because the loops index the reread sheet by the
    // numbers of the saved one.
    ASSERT_EQ(reread.RowCount(), sheet->RowCount());
    for (int r = 0; r < sheet->RowCount(); ++r) {
        ASSERT_EQ(reread.GetRow(r)->CellCount(), sheet->GetRow(r)->CellCount()) << r;
        EXPECT_EQ(reread.RowHeight(r), sheet->RowHeight(r)) << r;
        for (int c = 0; c < sheet->GetRow(r)->CellCount(); ++c) {
            EXPECT_EQ(reread.GetCell(r, c)->Text, cell(r, c)->Text) << r << c;
            EXPECT_EQ(reread.GetCell(r, c)->Width, cell(r, c)->Width) << r << c;
            EXPECT_EQ(reread.GetCell(r, c)->SlaveCount(), cell(r, c)->SlaveCount()) << r << c;
        }
    }
}

struct EdgeCase {
    const char *name;
    bool bottom;
    int inside;
    bool resizes;
};

void PrintTo(const EdgeCase &c, std::ostream *out) { *out << c.name; }

// SheetWindow is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in testing::Test a second time.
class EdgeGrab : public SheetWindow, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeGrab, StartsADragOnlyWithinThreePixels)
{
    const EdgeCase &c = GetParam();
    TRCReportCell *target = cell(1, 1);
    const QPoint from = c.bottom ? bottomEdge(target, c.inside) : rightEdge(target, c.inside);
    const int before = c.bottom ? sheet->RowHeight(1) : target->Width;
    drag(from, from + (c.bottom ? QPoint(0, 20) : QPoint(20, 0)));
    const int after = c.bottom ? sheet->RowHeight(1) : target->Width;
    EXPECT_EQ(after != before, c.resizes);
    // A press is either a grab or the start of a rubber band. At 3 pixels the edge is taken and
    // nothing gets selected; at 4 pixels the sizes stay and the cell under the mouse is selected.
    EXPECT_EQ(sheet->Selection.empty(), c.resizes);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeGrab,
                         testing::Values(EdgeCase{"right 3 inside", false, 3, true},
                                         EdgeCase{"right 4 inside", false, 4, false},
                                         EdgeCase{"bottom 3 inside", true, 3, true},
                                         EdgeCase{"bottom 4 inside", true, 4, false}),
                         casenames::CaseName{});

struct KeysCase {
    const char *name;
    Qt::KeyboardModifiers keys;
    size_t selected;
};

void PrintTo(const KeysCase &c, std::ostream *out) { *out << c.name; }

class BandKeys : public SheetWindow, public testing::WithParamInterface<KeysCase> {};

TEST_P(BandKeys, OnlyShiftAloneKeepsTheSelection)
{
    // This cell lies outside the band and shows whether the old selection survives. The band
    // covers two cells, so 3 means it was kept and 2 that it was dropped, as happens with Control
    // held besides Shift.
    sheet->SelectCellAt(3, 3);
    drag(centre(cell(0, 0)), centre(cell(0, 1)), GetParam().keys);
    EXPECT_EQ(sheet->Selection.size(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Keys, BandKeys,
                         testing::Values(KeysCase{"plain", Qt::NoModifier, 2},
                                         KeysCase{"Shift", Qt::ShiftModifier, 3},
                                         KeysCase{"Control Shift", Qt::ShiftModifier | Qt::ControlModifier, 2}),
                         casenames::CaseName{});

TEST_F(SheetWindow, BandShrinksAndSelectsBlocksThroughTheirOwners)
{
    sheet->SelectRange(1, 1, 2, 1);
    sheet->MergeCells();
    QTest::mousePress(sheet.get(), Qt::LeftButton, {}, centre(cell(0, 0)));
    // The selection follows the band at each move and not at the release: three cells of column 0
    // first, then the block as well, and on the way back just the cell it started from.
    QTest::mouseMove(sheet.get(), centre(cell(2, 0)));
    EXPECT_EQ(sheet->Selection.size(), 3u);
    QTest::mouseMove(sheet.get(), centre(cell(2, 1)));
    EXPECT_TRUE(sheet->IsSelected(cell(1, 1)));
    // The mouse is over the slave in row 2, but the owner above it is what gets selected, so
    // commands do not meet half a block.
    EXPECT_FALSE(sheet->IsSelected(cell(2, 1)));
    QTest::mouseMove(sheet.get(), centre(cell(0, 0)) + QPoint(2, 2));
    QTest::mouseRelease(sheet.get(), Qt::LeftButton, {}, centre(cell(0, 0)) + QPoint(2, 2));
    EXPECT_EQ(sheet->Selection, std::vector<TRCReportCell *>{cell(0, 0)});
}

TEST_F(SheetWindow, ColumnDragStopsTenPixelsShortOfTheNeighboursEdge)
{
    // The mouse goes 40 pixels past the limit and the boundary stays there, which leaves the
    // neighbour its minimum width of ten. The limit holds in row 3 too, since the whole column
    // moves.
    const int limit = cell(0, 1)->Left + cell(0, 1)->Width - 10;
    drag(rightEdge(cell(0, 0), 1), {limit + 40, centre(cell(0, 0)).y()});
    EXPECT_EQ(cell(0, 0)->Left + cell(0, 0)->Width, limit);
    EXPECT_EQ(cell(3, 0)->Left + cell(3, 0)->Width, limit);
}

TEST_F(SheetWindow, ColumnDragNeverCutsABlock)
{
    sheet->SelectRange(0, 2, 1, 2);
    sheet->MergeCells();
    const std::vector<int> top = widths(0);
    const std::vector<int> below = widths(1);
    for (int row : {0, 1}) {
        // Selecting the cell first restricts the drag to its own row. Moving that row alone would
        // break the straight left side of the block in column 2, so the drag must change nothing,
        // both beside the owner and beside the slave.
        click(centre(cell(row, 1)));
        drag(rightEdge(cell(row, 1), 1), rightEdge(cell(row, 1), 1) + QPoint(8, 0));
        EXPECT_EQ(widths(0), top) << row;
        EXPECT_EQ(widths(1), below) << row;
    }
}

TEST_F(SheetWindow, ColumnDragOfASelectedCellMovesOnlyTheSelectedRows)
{
    click(centre(cell(2, 1)));
    const int width = cell(0, 1)->Width;
    // Starting 1 pixel inside, a drag of 15 to the left takes 16 from the cell and gives them to
    // its neighbour. Row 1 has no selected cell and keeps its widths.
    drag(rightEdge(cell(2, 1), 1), rightEdge(cell(2, 1), 1) + QPoint(-15, 0));
    EXPECT_EQ(cell(2, 1)->Width, width - 16);
    EXPECT_EQ(cell(2, 2)->Width, width + 16);
    EXPECT_EQ(cell(1, 1)->Width, width);
}

TEST_F(SheetWindow, RowDragOfABlockSizesItsLowestRow)
{
    sheet->SelectRange(0, 0, 1, 0);
    sheet->MergeCells();
    const int top = sheet->RowHeight(0);
    const int lowest = sheet->RowHeight(1);
    // The bottom edge of the owner is that of the whole block, so the drag reaches row 1 and not
    // the owner's own row: 30 - 1 = 29 pixels more.
    drag(bottomEdge(cell(0, 0), 1), bottomEdge(cell(0, 0), 1) + QPoint(0, 30));
    EXPECT_EQ(sheet->RowHeight(0), top);
    EXPECT_EQ(sheet->RowHeight(1), lowest + 29);
}

TEST_F(SheetWindow, LostActivationEndsADragWhereTheMouseWas)
{
    const int width = cell(0, 0)->Width;
    QTest::mousePress(sheet.get(), Qt::LeftButton, {}, rightEdge(cell(0, 0), 1));
    QTest::mouseMove(sheet.get(), rightEdge(cell(0, 0), 1) + QPoint(12, 0));
    // No button release is sent. Losing the activation has to finish the drag at the last mouse
    // position, 12 - 1 = 11 pixels out, and the later move must find no drag to go on with.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(sheet.get(), &deactivate);
    QTest::mouseMove(sheet.get(), rightEdge(cell(0, 0), 1) + QPoint(40, 0));
    EXPECT_EQ(cell(0, 0)->Width, width + 11);
}

TEST_F(SheetWindow, CursorFollowsTheEdges)
{
    // Two pixels inside is within the grab range of three, so the edges take precedence over the
    // text cursor of the cell. The last point lies in the page margin, outside the cells.
    const std::vector<std::pair<QPoint, Qt::CursorShape>> places = {
        {rightEdge(cell(1, 1), 2), Qt::SizeHorCursor},
        {bottomEdge(cell(1, 1), 2), Qt::SizeVerCursor},
        {centre(cell(1, 1)), Qt::IBeamCursor},
        {QPoint(5, 5), Qt::ArrowCursor}};
    for (const auto &[at, shape] : places) {
        QTest::mouseMove(sheet.get(), at);
        EXPECT_EQ(sheet->cursor().shape(), shape) << at.x() << "," << at.y();
    }
}

TEST_F(SheetWindow, RightClickKeepsASelectionHoldingTheCell)
{
    sheet->SelectRange(0, 0, 0, 1);
    const auto rightClick = [this](QPoint at) {
        // The context event is sent directly. A press of the right button alone does not change
        // the selection, as the test of the signals below shows.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, sheet->mapToGlobal(at));
        QCoreApplication::sendEvent(sheet.get(), &event);
    };
    rightClick(centre(cell(0, 1)));
    EXPECT_EQ(sheet->Selection.size(), 2u);
    // This cell is not part of the selection, so it replaces it, and a context command acts on
    // what was clicked.
    rightClick(centre(cell(2, 2)));
    EXPECT_EQ(sheet->Selection, std::vector<TRCReportCell *>{cell(2, 2)});
}

TEST_F(SheetWindow, ClickOnAZoomedSheetOnlyRestoresTheZoom)
{
    sheet->SetZoom(150);
    // The click is used up by going back to 100 percent. It selects nothing and saves no cell
    // state, which a click on an unzoomed sheet would do.
    click(centre(cell(0, 0)));
    EXPECT_EQ(sheet->Zoom, 100);
    EXPECT_EQ(sheet->width(), sheet->PageWidth);
    EXPECT_TRUE(sheet->Selection.empty());
    EXPECT_TRUE(sheet->UndoBuffer[0].isEmpty());
}

TEST_F(SheetWindow, HostsHearOfButtonsAndResizesAfterTheSheetsOwnHandling)
{
    std::vector<std::string> heard;
    // The handlers note the size of the selection at the moment they are called. "down 1" proves
    // that the press had already selected its cell, and "up 2" that the band was complete before
    // the signal.
    QObject::connect(sheet.get(), &TRCReportControl::MouseDown, [&](QMouseEvent *event) {
        const std::string button = event->button() == Qt::RightButton ? " right" : "";
        heard.push_back("down " + std::to_string(sheet->Selection.size()) + button);
    });
    QObject::connect(sheet.get(), &TRCReportControl::MouseUp,
                     [&](QMouseEvent *) { heard.push_back("up " + std::to_string(sheet->Selection.size())); });
    QObject::connect(sheet.get(), &TRCReportControl::Resized,
                     [&] { heard.push_back("resized " + std::to_string(sheet->width())); });
    drag(centre(cell(0, 0)), centre(cell(0, 1)));
    QTest::mouseClick(sheet.get(), Qt::RightButton, {}, centre(cell(3, 3)));
    sheet->SetZoom(50);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 1", "up 2", "down 2 right", "up 2",
                                               "resized " + std::to_string(sheet->width())}));
}

TEST_F(SheetWindow, ClickSetsTheUsableWidth)
{
    sheet->SelectCellAt(1, 3);
    // The added cell makes row 1 the widest. The click lands in row 0, so the usable width must
    // come from all rows and not from the clicked one. On an empty sheet it falls back to 0.
    sheet->AddCell();
    click(centre(cell(0, 0)));
    const TRCReportCell *last = cell(1, 4);
    EXPECT_EQ(sheet->UsableWidth, last->Left + last->Width);
    sheet->ClearReport();
    click({50, 50});
    EXPECT_EQ(sheet->UsableWidth, 0);
}

TEST_F(SheetWindow, EditorOpensOnlyOnCellsWiderThanTenPixels)
{
    for (const auto &[width, opens] : {std::pair{10, false}, {11, true}}) {
        cell(0, 0)->SetWidth(width);
        // The layout has to follow the new width before the click is aimed, because the click
        // point is taken from the cell's rectangle.
        sheet->UpdateLayout();
        QTest::mouseDClick(sheet.get(), Qt::LeftButton, {}, centre(cell(0, 0)));
        EXPECT_EQ(sheet->EditWindow() != nullptr, opens) << width;
        sheet->CancelEdit();
    }
}

TEST_F(SheetWindow, EditorStoresEveryChangeAsCrlfUpToItsLimit)
{
    cell(1, 1)->SetText(QStringLiteral("甲\r\n乙"));
    cell(1, 1)->HAlign = 2;
    QTest::mouseDClick(sheet.get(), Qt::LeftButton, {}, centre(cell(1, 1)));
    QTextEdit *editor = sheet->EditWindow();
    ASSERT_NE(editor, nullptr);
    // The cell keeps its line breaks as CRLF, while the editor works with a single line feed. The
    // text is converted on the way in and on the way out.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("甲\n乙"));
    EXPECT_EQ(editor->document()->defaultTextOption().alignment(), Qt::AlignRight);
    // The editor opens with its cursor behind the text, so the new line follows the second one.
    // The cell is compared while the editor is still open: every change is stored at once and the
    // row grows along with it.
    QTest::keyClick(editor, Qt::Key_Return);
    type(editor, QStringLiteral("丙"));
    EXPECT_EQ(cell(1, 1)->Text, QStringLiteral("甲\r\n乙\r\n丙"));
    EXPECT_GT(sheet->RowHeight(1), sheet->RowHeight(0));
    // QRect::bottom() names the last row of pixels inside the rectangle, one less than the
    // exclusive Bottom of the cell.
    EXPECT_EQ(editor->geometry().bottom(), cell(1, 1)->TextRect.Bottom - 1);
    editor->insertPlainText(QString(3100, u'字'));
    // The limit of 3000 counts characters in the editor, where a line break is one. The two breaks
    // take two characters each in the cell, which gives 3002.
    EXPECT_EQ(cell(1, 1)->Text.size(), 3000 + 2);
    EXPECT_EQ(editor->toPlainText().size(), 3000);
    // CancelEdit closes the editor but does not take back what was typed.
    sheet->CancelEdit();
    EXPECT_EQ(sheet->EditWindow(), nullptr);
    EXPECT_EQ(sheet->EditingCell, nullptr);
    EXPECT_EQ(cell(1, 1)->Text.size(), 3002);
}

TEST_F(SheetWindow, TypingIsOneStepAndClicksWithoutTypingAdvanceNothing)
{
    click(centre(cell(0, 0)));
    click(centre(cell(0, 1)));
    EXPECT_EQ(sheet->UndoPosition, 0);
    // Each click saves the clicked cell into the current slot without moving on, so the second
    // click has overwritten the first and column 1 is found there.
    EXPECT_EQ(sheet->UndoBuffer[0].Cells.at(0).ColumnIndex, 1);
    QTest::mouseDClick(sheet.get(), Qt::LeftButton, {}, centre(cell(0, 1)));
    type(sheet->EditWindow(), QStringLiteral("abc"));
    click(centre(cell(0, 1)));
    EXPECT_EQ(sheet->UndoPosition, 0);
    EXPECT_EQ(sheet->UndoBuffer[0].Cells.at(0).Text, QStringLiteral("abc"));
    // Moving to a different cell after typing is what completes the step. The next slot then holds
    // the cell just clicked, in row 2, ready for its own changes.
    click(centre(cell(2, 2)));
    EXPECT_EQ(sheet->UndoPosition, 1);
    EXPECT_EQ(sheet->RedoBuffer[0].Cells.at(0).Text, QStringLiteral("abc"));
    EXPECT_EQ(sheet->UndoBuffer[1].Cells.at(0).RowNumber, 2);
}

} // namespace
