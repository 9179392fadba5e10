// Memo and picture cells of the data grid and of the framed grid: they are
// edited in the window their double click opens, so no click, key or
// option puts the text editor over them, and a double click on them, also
// right after a click, reaches OnDblClick. A text cell beside them shows
// that the same click and keys do open the editor there.
#include "DBGridFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "tests/support/CaseNames.h"

#include <QFrame>

using namespace DBGridTn;

namespace {

// Grid columns count from 1 because column 0 is the indicator, while Columns() counts from 0:
// noteCol is Columns()[1]. The numbers follow the order in which openMemoGrid() adds the columns,
// so change both together.
constexpr int nameCol = 1;
constexpr int noteCol = 2;  // a memo
constexpr int photoCol = 3; // a picture

// All records get the same bytes, and the editor tests compare them after the action, so a cell
// editor that wrote text into the picture field would be noticed.
const QByteArray photoBytes("BM-not-decoded-here");

// Records of "Name" (text), "Note" (memo) and "Photo" (picture).
std::unique_ptr<db::MemoryDataSet> memoRows(int records)
{
    auto rows = std::make_unique<db::MemoryDataSet>(std::vector<db::FieldDef>{
        {"Name", db::FieldKind::String, 10}, {"Note", db::FieldKind::Memo}, {"Photo", db::FieldKind::Graphic}});
    rows->createDataSet();
    for (int i = 1; i <= records; ++i) {
        rows->append();
        rows->fieldByName("Name").setAsString(QStringLiteral("N%1").arg(i));
        rows->fieldByName("Note").setAsString(QStringLiteral("备注%1").arg(i));
        rows->fieldByName("Photo").setValue(photoBytes);
        rows->post();
    }
    // The editor tests act on grid row 1 and compare with 备注1, so the cursor has to be back on the
    // first record.
    rows->first();
    return rows;
}

// Shared by the plain and the framed grid. The base class depends on Grid, so inherited members
// are reached through this->; without it the names would not be found when the template is
// compiled.
template <typename Grid>
class MemoCellFixture : public gridtest::GridFixture<Grid> {
protected:
    void openMemoGrid(int records)
    {
        // The data set is handed over as a unique_ptr, so openOn() takes ownership; the tests
        // reach it afterwards through this->data.
        this->openOn(memoRows(records));
        for (const char *name : {"Name", "Note", "Photo"}) {
            TColumnTn &column = this->grid->Columns().Add();
            column.SetFieldName(QString::fromLatin1(name));
            column.SetWidth(90);
        }
    }
    bool editorShown() const
    {
        // The grid may have no in-place editor object yet, so a null pointer counts as "not shown"
        // just like a hidden editor.
        const ui::MaskEdit *editor = this->grid->InplaceEditor();
        return editor && editor->isVisible();
    }
};

enum class Action { ClickCurrentCell, Type, Key, None };

// One action on one cell of record 1. The key is read only for Action::Key; extraOptions are added
// to the options the grid already has, while optionExs replaces the whole extended set.
struct EditorCase {
    const char *name;
    int col;
    Action action;
    Qt::Key key;
    TDBGridTnOptions extraOptions;
    TDBGridOptionExs optionExs;
    bool editorOpens;
};

void PrintTo(const EditorCase &c, std::ostream *out) { *out << c.name; }

constexpr TDBGridOptionExs enterAsTab = dghEnterAsTab;
constexpr Qt::Key noKey = Qt::Key_unknown;

// The memo and picture rows expect no editor. The text rows at the end repeat the click, the
// letter and F2 with the same settings and expect one, which proves that the input really arrives.
// The Enter rows pass an empty extended set, so Enter is not taken as Tab.
const EditorCase editorCases[] = {
    {"click on the current memo cell", noteCol, Action::ClickCurrentCell, noKey, {}, enterAsTab, false},
    {"letter on a memo cell", noteCol, Action::Type, noKey, {}, enterAsTab, false},
    {"Enter on a memo cell without Enter as Tab", noteCol, Action::Key, Qt::Key_Return, {}, {}, false},
    {"F2 on a memo cell", noteCol, Action::Key, Qt::Key_F2, {}, enterAsTab, false},
    {"memo cell with the editor always shown", noteCol, Action::None, noKey, dgAlwaysShowEditor, enterAsTab, false},
    {"click on the current picture cell", photoCol, Action::ClickCurrentCell, noKey, {}, enterAsTab, false},
    {"letter on a picture cell", photoCol, Action::Type, noKey, {}, enterAsTab, false},
    {"Enter on a picture cell without Enter as Tab", photoCol, Action::Key, Qt::Key_Return, {}, {}, false},
    {"F2 on a picture cell", photoCol, Action::Key, Qt::Key_F2, {}, enterAsTab, false},
    {"click on the current text cell", nameCol, Action::ClickCurrentCell, noKey, {}, enterAsTab, true},
    {"letter on a text cell", nameCol, Action::Type, noKey, {}, enterAsTab, true},
    {"F2 on a text cell", nameCol, Action::Key, Qt::Key_F2, {}, enterAsTab, true},
};

// TEST_P needs a concrete fixture class, so the test body sits in run() of this template and the
// two aliases below each call it from a one-line test.
template <typename Grid>
class MemoCellEditorTest : public MemoCellFixture<Grid>, public ::testing::WithParamInterface<EditorCase> {
protected:
    void run()
    {
        const EditorCase &c = this->GetParam();
        this->openMemoGrid(3);
        auto &grid = *this->grid;
        grid.SetOptions(grid.Options() | c.extraOptions);
        grid.SetOptionExs(c.optionExs);
        // Makes the cell current before the action: a click on a cell that is not current just
        // moves there, which would prove nothing about the editor.
        grid.FocusColumn(c.col);
        if (c.extraOptions & dgAlwaysShowEditor)
            grid.SetEditorMode(true); // as the grid does when its link opens with the option set
        // Created after the set-up, so the check at the end concerns messages raised by the action
        // itself.
        ui::MessageRecorder recorder;

        switch (c.action) {
        case Action::ClickCurrentCell: this->windowClick(c.col, 1); break;
        case Action::Type: this->type(QStringLiteral("x")); break;
        case Action::Key: this->key(c.key); break;
        case Action::None: break;
        }

        EXPECT_EQ(grid.Col(), c.col) << c.name;
        // With Action::None this checks the state left by the options and SetEditorMode() alone.
        EXPECT_EQ(this->editorShown(), c.editorOpens) << c.name;
        // The cast yields null for the plain grid, which has no frame. In the framed grid the ring
        // has to appear and vanish together with the editor.
        if (auto *framed = dynamic_cast<TDBGridPro *>(&grid)) {
            EXPECT_EQ(framed->Frame()->isVisible(), c.editorOpens) << c.name;
        }
        // A letter typed into the text cell is a real edit, so an untouched record is demanded
        // only where no editor may open.
        if (!c.editorOpens) {
            EXPECT_EQ(this->data->state(), db::DataSetState::Browse) << c.name;
            EXPECT_FALSE(grid.Modified()) << c.name;
        }
        // Holds for the text rows too: input in the Name cell must leave the other two fields of
        // record 1 alone.
        EXPECT_EQ(this->data->fieldByName("Note").asString(), QStringLiteral("备注1")) << c.name;
        EXPECT_EQ(this->data->fieldByName("Photo").value().toByteArray(), photoBytes) << c.name;
        EXPECT_TRUE(recorder.messages().isEmpty()) << c.name;
    }
};

using PlainMemoCellEditorTest = MemoCellEditorTest<TDBGridTn>;
using FramedMemoCellEditorTest = MemoCellEditorTest<TDBGridPro>;

TEST_P(PlainMemoCellEditorTest, OnlyATextCellOpensTheEditor) { run(); }
TEST_P(FramedMemoCellEditorTest, OnlyATextCellOpensTheEditor) { run(); }

INSTANTIATE_TEST_SUITE_P(Cells, PlainMemoCellEditorTest, ::testing::ValuesIn(editorCases), casenames::CaseName());
INSTANTIATE_TEST_SUITE_P(Cells, FramedMemoCellEditorTest, ::testing::ValuesIn(editorCases), casenames::CaseName());

// A double click on grid row 2. Record 1 is current after opening, so without clickFirst the
// double click itself has to move to the record; with it, the cell is already current when the
// double click starts.
struct DoubleClickCase {
    const char *name;
    int col;
    bool clickFirst;
    bool windowActive = true; // false: another window is active when the mouse comes
};

void PrintTo(const DoubleClickCase &c, std::ostream *out) { *out << c.name; }

const DoubleClickCase doubleClickCases[] = {
    {"memo cell right after a click on it", noteCol, true},
    {"memo cell of another record", noteCol, false},
    {"picture cell right after a click on it", photoCol, true},
    {"picture cell of another record", photoCol, false},
    // The system activates the window only after the press has come: the
    // press lands all the same, as where the system activates it at once.
    {"picture cell of a window not yet active", photoCol, false, false},
    {"memo cell of a window not yet active", noteCol, true, false},
};

template <typename Grid>
class MemoCellDoubleClickTest : public MemoCellFixture<Grid>, public ::testing::WithParamInterface<DoubleClickCase> {
protected:
    void run()
    {
        const DoubleClickCase &c = this->GetParam();
        this->openMemoGrid(3);
        auto &grid = *this->grid;
        grid.SetOptionExs(dghEnterAsTab);
        // What the handler finds current is what it shows.
        QStringList shown;
        // Notes the selected field and record number at the moment of the call, so a handler that
        // ran before the cursor had moved would add "Note@1" instead of "Note@2".
        grid.OnDblClick = [&](QObject *) {
            shown << QStringLiteral("%1@%2").arg(grid.SelectedField()->name()).arg(this->data->recNo());
        };

        // Declared outside the if so that it stays open, and the grid's window inactive, until the
        // mouse input has been sent.
        QWidget other;
        if (!c.windowActive) {
            other.show();
            QApplication::setActiveWindow(&other);
            // Waits until the other window really is active; otherwise the mouse could still find
            // the grid's window active and the case would test nothing new.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        if (c.clickFirst)
            this->windowClick(c.col, 2);
        this->windowDoubleClick(c.col, 2);

        const QString field = grid.Columns()[c.col - 1].FieldName();
        // Joining the calls checks their number as well: one call gives "Note@2", none gives an
        // empty text and two give "Note@2,Note@2". The std::string form keeps a failure message
        // readable.
        EXPECT_EQ(shown.join(u',').toStdString(), (field + QStringLiteral("@2")).toStdString()) << c.name;
        // After clickFirst the double click begins with a press on the current cell, the very
        // press that opens the editor in a text cell.
        EXPECT_FALSE(this->editorShown()) << c.name;
        EXPECT_EQ(this->data->state(), db::DataSetState::Browse) << c.name;
    }
};

using PlainMemoCellDoubleClickTest = MemoCellDoubleClickTest<TDBGridTn>;
using FramedMemoCellDoubleClickTest = MemoCellDoubleClickTest<TDBGridPro>;

TEST_P(PlainMemoCellDoubleClickTest, ReachesOnDblClickWithoutAnEditor) { run(); }
TEST_P(FramedMemoCellDoubleClickTest, ReachesOnDblClickWithoutAnEditor) { run(); }

INSTANTIATE_TEST_SUITE_P(Cells, PlainMemoCellDoubleClickTest, ::testing::ValuesIn(doubleClickCases),
                         casenames::CaseName());
INSTANTIATE_TEST_SUITE_P(Cells, FramedMemoCellDoubleClickTest, ::testing::ValuesIn(doubleClickCases),
                         casenames::CaseName());

} // namespace
