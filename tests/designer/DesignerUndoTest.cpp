// Undo and redo: every kind of step undone back to the sheet as it was and
// redone to the sheet as the step left it, the walk through the ring, the
// states of 撤销 and 重做, and what ends a walk.
#include "RowsFixture.h"
#include "tests/support/CaseNames.h"

#include "platform/ui/ModalDialog.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace designertest {
namespace {

using Action = std::function<void(RowsTest &, TForm_LReportDesign &, TRCReportControl &)>;

struct StepCase {
    const char *name;
    // Fixture, designer and sheet come in as arguments because the table is built before any
    // fixture exists for a lambda to capture.
    Action step;
    // What the sheet needs before the step, if anything.
    Action prepare = nullptr;
};

void PrintTo(const StepCase &step, std::ostream *out) { *out << step.name; }

class EveryStep : public RowsTest, public testing::WithParamInterface<StepCase> {};

// One undo must bring back everything the step changed, so a command that touches rows, cells and
// bands has to record them as a single entry. The step must change something at all, or undo would
// pass without doing anything. An unchanged UndoPosition after undo and redo shows that replaying
// adds no entry of its own.
TEST_P(EveryStep, UndoRestoresTheSheetAndRedoRepeatsTheStepRecordingNothing)
{
    buildBands(3);
    if (GetParam().prepare) {
        GetParam().prepare(*this, *designer, sheet());
        // Preparing may record steps of its own. They are dropped here, so the ring holds nothing
        // but the step under test.
        sheet().ClearUndo();
    }
    const QStringList before = state();
    GetParam().step(*this, *designer, sheet());
    const QStringList after = state();
    ASSERT_NE(after, before);
    ASSERT_TRUE(designer->Undo1->isEnabled());
    const int position = sheet().UndoPosition;

    designer->UndoClick();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(designer->Redo1->isEnabled());
    designer->RedoClick();
    EXPECT_EQ(state(), after);
    EXPECT_EQ(sheet().UndoPosition, position);
    EXPECT_FALSE(designer->Redo1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    DesignerUndo, EveryStep,
    testing::Values(
        StepCase{"Borders",
                 [](RowsTest &t, TForm_LReportDesign &, TRCReportControl &s) {
                     t.select(3, 1);
                     s.SelectCellAt(3, 2);
                     s.SetBorders(false, true, false, true, 1, 3, 1, 2);
                 }},
        StepCase{"Typing",
                 [](RowsTest &, TForm_LReportDesign &, TRCReportControl &s) {
                     const QPoint centre = reporttest::centre(s.GetCell(2, 0));
                     // The click picks the cell and the double click opens its editor. The editor
                     // is left open, so undo is called while the typing is still an unfinished
                     // step.
                     QTest::mouseClick(&s, Qt::LeftButton, {}, centre);
                     QTest::mouseDClick(&s, Qt::LeftButton, {}, centre);
                     // If this fails it leaves just the lambda; the test then stops at its check
                     // that the step changed the sheet.
                     ASSERT_NE(s.EditWindow(), nullptr);
                     QTest::keyClicks(s.EditWindow(), QStringLiteral("Title"));
                 }},
        StepCase{"InsertRow",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     t.select(3, 1);
                     d.InsertRowClick();
                 }},
        StepCase{"AddRow",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     t.select(0, 1);
                     d.AddRowClick();
                 }},
        StepCase{"DeleteOnlyRowOfItsBand",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     // Row 1 is the only row of the report header, so undo has to bring back the
                     // band together with its row.
                     t.select(1, 2);
                     d.DeleteRowClick();
                 }},
        StepCase{"DeleteRowsOfTwoBandsOneOfThemTall",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &s) {
                     // The lower row is selected first, so undo cannot rely on the order of
                     // selection to put both rows back in place.
                     t.select(5, 0);
                     s.SelectCellAt(3, 1);
                     d.DeleteRowClick();
                 },
                 [](RowsTest &, TForm_LReportDesign &, TRCReportControl &s) {
                     s.SetRowHeight(5, 45);
                     s.UpdateLayout();
                 }},
        StepCase{"InsertCell",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     t.select(4, 1);
                     d.InsertCellClick();
                 }},
        StepCase{"AddCellToAFirstCell",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     t.select(4, 0);
                     d.AddCellClick();
                 }},
        StepCase{"DeleteTwoCellsOfARow",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &s) {
                     // The two cells are not neighbours and the right one is selected first, so
                     // undo has to put each back at its own index.
                     t.select(3, 2);
                     s.SelectCellAt(3, 0);
                     d.DeleteCellClick();
                 }},
        StepCase{"DeleteTheLastCellOfARow",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &) {
                     t.select(6, 0);
                     d.DeleteCellClick();
                 },
                 [](RowsTest &t, TForm_LReportDesign &, TRCReportControl &s) {
                     // Takes two of the three cells away, leaving one for the step. Index 0 serves
                     // both times because the remaining cells move left.
                     for (int i = 0; i < 2; ++i) {
                         t.select(6, 0);
                         s.DeleteCells();
                     }
                 }},
        StepCase{"DeleteCellsTakingARowAndPartOfAnother",
                 [](RowsTest &t, TForm_LReportDesign &d, TRCReportControl &s) {
                     // Row 2 loses its three cells and disappears, while row 4 keeps two of its
                     // three. Both effects have to fit into one step.
                     t.select(2, 0);
                     s.SelectCellAt(2, 1);
                     s.SelectCellAt(2, 2);
                     s.SelectCellAt(4, 1);
                     d.DeleteCellClick();
                 }}),
    casenames::CaseName());

// Four steps of contents in slots 0 to 3: the detail's cells centred, then
// its first cell aligned right.
void fourSteps(TRCReportControl &sheet)
{
    for (int i = 0; i < 4; ++i) {
        sheet.ClearSelection();
        // The cells run 0, 1, 2, 0, so the first and the last step write to the same cell. Undoing
        // them in the wrong order would leave it with the wrong alignment.
        sheet.SelectCellAt(3, i % 3);
        sheet.SetAlignment(i < 3 ? 1 : 2, 1);
    }
}

// During a walk UndoCursor is the number of steps still applied. The first undo takes back slot 3
// and leaves 3, three more lead to 0, where undo is switched off, and four redos lead to 4, where
// redo is. Redoing everything leaves the cursor at 4 and does not end the walk.
TEST_F(RowsTest, TheWalkStartsAtTheNewestStepAndRunsBothWays)
{
    buildBands(3);
    const QStringList start = state();
    EXPECT_FALSE(designer->Undo1->isEnabled());
    fourSteps(sheet());
    const QStringList end = state();
    EXPECT_TRUE(designer->Undo1->isEnabled());

    designer->UndoClick();
    EXPECT_EQ(designer->UndoDepth, 4);
    EXPECT_EQ(designer->UndoCursor, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(designer->Undo1->isEnabled());
        designer->UndoClick();
    }
    EXPECT_EQ(designer->UndoCursor, 0);
    EXPECT_FALSE(designer->Undo1->isEnabled());
    EXPECT_EQ(state(), start);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(designer->Redo1->isEnabled());
        designer->RedoClick();
    }
    EXPECT_EQ(designer->UndoCursor, 4);
    EXPECT_FALSE(designer->Redo1->isEnabled());
    EXPECT_TRUE(designer->Undo1->isEnabled());
    EXPECT_EQ(state(), end);
}

// The second added cell is undone, and the alignment set next takes over its slot 1. The undone
// cell can then no longer be redone, and two undos lead back over the alignment and the first cell
// to the start.
TEST_F(RowsTest, ANewStepDuringTheWalkEndsItAndDropsTheUndoneSteps)
{
    buildBands(3);
    const QStringList start = state();
    select(4, 1);
    designer->AddCellClick(); // slot 0
    const QStringList oneCellMore = state();
    select(5, 1);
    designer->AddCellClick(); // slot 1
    designer->UndoClick();
    ASSERT_EQ(state(), oneCellMore);

    select(3, 0);
    sheet().SetAlignment(2, 0);
    // -1 means that no walk is going on, as opposed to 0, where every step has been undone.
    EXPECT_EQ(designer->UndoCursor, -1);
    EXPECT_FALSE(designer->Redo1->isEnabled());
    EXPECT_TRUE(designer->Undo1->isEnabled());

    designer->UndoClick();
    EXPECT_EQ(state(), oneCellMore);
    designer->UndoClick();
    EXPECT_EQ(state(), start);
    EXPECT_FALSE(designer->Undo1->isEnabled());
}

// Undoing the typed text in entry 9 puts the cursor on 9. When a click then closes that step, the
// full ring drops its oldest entry and the others move down by one, so the cursor has to follow to
// 8. If it stayed at 9, redo would miss the typed text.
TEST_F(RowsTest, AWalkKeepsItsPlaceWhenTheFullRingDropsItsOldestStep)
{
    buildBands(3);
    for (int i = 0; i < 10; ++i) {
        select(3, i % 3);
        // From i = 3 on the values repeat those already set, and position 9 below shows that such
        // steps are recorded all the same.
        sheet().SetAlignment(static_cast<unsigned char>(i % 3), 1);
    }
    ASSERT_EQ(sheet().UndoPosition, 9);
    // Typing in a cell fills entry 9 with a step still open.
    TRCReportControl &s = sheet();
    QTest::mouseClick(&s, Qt::LeftButton, {}, reporttest::centre(s.GetCell(5, 0)));
    QTest::mouseDClick(&s, Qt::LeftButton, {}, reporttest::centre(s.GetCell(5, 0)));
    ASSERT_NE(s.EditWindow(), nullptr);
    QTest::keyClicks(s.EditWindow(), QStringLiteral("x"));
    designer->UndoClick();
    ASSERT_EQ(s.GetCell(5, 0)->Text, QStringLiteral("r5c0"));

    // A click elsewhere closes that step: the ring drops its oldest.
    QTest::mouseClick(&s, Qt::LeftButton, {}, reporttest::centre(s.GetCell(6, 1)));
    EXPECT_EQ(designer->UndoCursor, 8);
    ASSERT_TRUE(designer->Redo1->isEnabled());
    designer->RedoClick();
    EXPECT_EQ(s.GetCell(5, 0)->Text, QStringLiteral("r5c0x"));
    EXPECT_FALSE(designer->Redo1->isEnabled());
}

// Inserting a row while the typing is still open must first close it as an entry of its own. The
// first undo therefore removes just the row, back to seven with the typed text in place, and the
// second removes the text.
TEST_F(RowsTest, TypingThenAnotherStepKeepsBothUndoable)
{
    buildBands(3);
    const QStringList start = state();
    TRCReportControl &s = sheet();
    QTest::mouseClick(&s, Qt::LeftButton, {}, reporttest::centre(s.GetCell(2, 0)));
    QTest::mouseDClick(&s, Qt::LeftButton, {}, reporttest::centre(s.GetCell(2, 0)));
    ASSERT_NE(s.EditWindow(), nullptr);
    QTest::keyClicks(s.EditWindow(), QStringLiteral("Title"));
    select(3, 1);
    designer->InsertRowClick();

    designer->UndoClick();
    EXPECT_EQ(s.RowCount(), 7);
    EXPECT_EQ(s.GetCell(2, 0)->Text, QStringLiteral("r2c0Title"));
    ASSERT_TRUE(designer->Undo1->isEnabled());
    designer->UndoClick();
    EXPECT_EQ(state(), start);
}

struct DocumentCase {
    const char *name;
    std::function<void(RowsTest &, TForm_LReportDesign &)> replace;
};

void PrintTo(const DocumentCase &replacement, std::ostream *out) { *out << replacement.name; }

class ReplacingTheDocument : public RowsTest, public testing::WithParamInterface<DocumentCase> {
public:
    // Public so that the lambda in the table, which is no member of the fixture, can have the
    // sample report written.
    QString sample() { return writeSampleReport(QStringLiteral("样例.rcf")); }
};

// One of the four steps is undone first, so that both undo and redo have something to offer before
// the document is replaced. Afterwards both buffers must be empty in every slot, because steps
// recorded for the old sheet do not fit the new one.
TEST_P(ReplacingTheDocument, EmptiesTheRingAndEndsTheWalk)
{
    buildBands(3);
    fourSteps(sheet());
    designer->UndoClick();
    ASSERT_TRUE(designer->Redo1->isEnabled());
    GetParam().replace(*this, *designer);
    EXPECT_EQ(designer->UndoCursor, -1);
    EXPECT_FALSE(designer->Undo1->isEnabled());
    EXPECT_FALSE(designer->Redo1->isEnabled());
    for (int slot = 0; slot < undoEntries; ++slot)
        EXPECT_TRUE(sheet().UndoBuffer[size_t(slot)].isEmpty() && sheet().RedoBuffer[size_t(slot)].isEmpty()) << slot;
}

INSTANTIATE_TEST_SUITE_P(
    DesignerUndo, ReplacingTheDocument,
    testing::Values(DocumentCase{"Open",
                                 [](RowsTest &t, TForm_LReportDesign &d) {
                                     // The cast holds because this table is used with the
                                     // ReplacingTheDocument suite alone, so the fixture passed in
                                     // is of that class.
                                     d.OpenReport(static_cast<ReplacingTheDocument &>(t).sample());
                                 }},
                    DocumentCase{"Close", [](RowsTest &, TForm_LReportDesign &d) { d.CloseFile(); }},
                    DocumentCase{"ColumnsFromFields",
                                 [](RowsTest &, TForm_LReportDesign &d) {
                                     // Accepts the dialog that CreateColumnClick opens; a modal
                                     // dialog would otherwise wait for a user. The script has to
                                     // live until the command returns.
                                     ui::ModalScript modal([](QDialog &) { return int(QDialog::Accepted); });
                                     d.CreateColumnClick();
                                 }}),
    casenames::CaseName());

} // namespace
} // namespace designertest
