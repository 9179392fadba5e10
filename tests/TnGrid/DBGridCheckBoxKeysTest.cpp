// Keys on a check-box cell of the data grid and of the framed grid: the
// cell is changed by the mouse alone, so no key puts a text editor over it,
// starts an edit or changes the field, whatever the options and however
// read-only the grid, the column or the data set is. A text cell next to
// it shows that the same keys do open the editor there.
#include "DBGridFixture.h"

#include "tests/support/CaseNames.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"

#include <QFrame>

using namespace DBGridTn;

namespace {

constexpr int nameCol = 1;
constexpr int qtyCol = 2;
constexpr int flagCol = 3; // the check-box column

enum class Lock { None, Grid, Column, DataSet };

struct KeyCase {
    const char *name;
    int startCol;
    Qt::Key key; // Qt::Key_unknown: the text is typed instead
    const char *text;
    TDBGridTnOptions extraOptions;
    TDBGridOptionExs optionExs;
    Lock lock;
    int col; // the current grid column after the key
    bool editorOpens;
};

void PrintTo(const KeyCase &c, std::ostream *out) { *out << c.name; }

constexpr TDBGridOptionExs bothExs = dghEnterAsTab | dghAppendAsTab;

const KeyCase keyCases[] = {
    {"digits", flagCol, Qt::Key_unknown, "01", {}, bothExs, Lock::None, flagCol, false},
    {"letter", flagCol, Qt::Key_unknown, "x", {}, bothExs, Lock::None, flagCol, false},
    {"space", flagCol, Qt::Key_Space, "", {}, bothExs, Lock::None, flagCol, false},
    {"Enter without Enter as Tab", flagCol, Qt::Key_Return, "", {}, {}, Lock::None, flagCol, false},
    {"F2", flagCol, Qt::Key_F2, "", {}, bothExs, Lock::None, flagCol, false},
    {"digit with the editor always shown", flagCol, Qt::Key_unknown, "1", dgAlwaysShowEditor, bothExs, Lock::None,
     flagCol, false},
    {"Tab into it with the editor always shown", qtyCol, Qt::Key_Tab, "", dgAlwaysShowEditor, bothExs, Lock::None,
     flagCol, false},
    {"space in a read-only grid", flagCol, Qt::Key_Space, "", {}, bothExs, Lock::Grid, flagCol, false},
    {"digit in a read-only grid", flagCol, Qt::Key_unknown, "1", {}, bothExs, Lock::Grid, flagCol, false},
    {"space in a read-only column", flagCol, Qt::Key_Space, "", {}, bothExs, Lock::Column, flagCol, false},
    {"space in a read-only data set", flagCol, Qt::Key_Space, "", {}, bothExs, Lock::DataSet, flagCol, false},
    {"F2 in a read-only data set", flagCol, Qt::Key_F2, "", {}, bothExs, Lock::DataSet, flagCol, false},
    {"digits in a text cell", nameCol, Qt::Key_unknown, "01", {}, bothExs, Lock::None, nameCol, true},
};

template <typename Grid>
class CheckBoxKeysTest : public gridtest::GridFixture<Grid>, public ::testing::WithParamInterface<KeyCase> {
protected:
    void run()
    {
        const KeyCase &c = this->GetParam();
        this->open(3);
        this->addColumns();
        auto &grid = *this->grid;
        db::MemoryDataSet &data = *this->data;
        grid.SetOptions(grid.Options() | c.extraOptions);
        grid.SetOptionExs(c.optionExs);
        grid.SetReadOnly(c.lock == Lock::Grid);
        if (c.lock == Lock::Column)
            grid.Columns()[2].SetReadOnly(true);
        if (c.lock == Lock::DataSet)
            data.events.beforeEdit = [](db::DataSet &) { throw db::Error(QStringLiteral("只读数据集")); };
        grid.FocusColumn(c.startCol);
        if (c.extraOptions & dgAlwaysShowEditor)
            grid.SetEditorMode(true); // as the grid does when its link opens with the option set
        const bool flagBefore = data.fieldByName("Flag").asBoolean();
        ui::MessageRecorder recorder;

        if (c.key == Qt::Key_unknown)
            this->type(QString::fromUtf8(c.text));
        else
            this->key(c.key);

        EXPECT_EQ(grid.Col(), c.col) << c.name;
        const ui::MaskEdit *editor = grid.InplaceEditor();
        EXPECT_EQ(editor && editor->isVisible(), c.editorOpens) << c.name;
        EXPECT_EQ(data.state(), c.editorOpens ? db::DataSetState::Edit : db::DataSetState::Browse) << c.name;
        EXPECT_EQ(grid.Modified(), c.editorOpens) << c.name;
        EXPECT_EQ(data.fieldByName("Flag").asBoolean(), flagBefore) << c.name;

        this->key(Qt::Key_Down); // leaving the record writes whatever is pending
        EXPECT_EQ(data.valueAt(0, 2).toBool(), flagBefore) << c.name;
        EXPECT_TRUE(recorder.messages().isEmpty()) << c.name;
    }
};

using PlainCheckBoxKeysTest = CheckBoxKeysTest<TDBGridTn>;
using FramedCheckBoxKeysTest = CheckBoxKeysTest<TDBGridPro>;

TEST_P(PlainCheckBoxKeysTest, NoKeyOpensAnEditorOrChangesTheCheck) { run(); }
TEST_P(FramedCheckBoxKeysTest, NoKeyOpensAnEditorOrChangesTheCheck) { run(); }

INSTANTIATE_TEST_SUITE_P(Keys, PlainCheckBoxKeysTest, ::testing::ValuesIn(keyCases), casenames::CaseName());
INSTANTIATE_TEST_SUITE_P(Keys, FramedCheckBoxKeysTest, ::testing::ValuesIn(keyCases), casenames::CaseName());

using FramedGridTest = gridtest::GridFixture<TDBGridPro>;

TEST_F(FramedGridTest, NoFrameOrEditorOverACheckBoxOfANumberField)
{
    open(2);
    addColumns();
    grid->Columns()[1].SetCheckBox(true); // Qty
    grid->FocusColumn(qtyCol);
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_FALSE(grid->Frame()->isVisible());
    type(QStringLiteral("5"));
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_EQ(data->state(), db::DataSetState::Browse);
    EXPECT_EQ(data->fieldByName("Qty").asInteger(), 10);
}

} // namespace
