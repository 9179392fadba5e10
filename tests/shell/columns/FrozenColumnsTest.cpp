// 冻结列 and 取消冻结列 through their handlers on the real main window, the
// freeze dialog played by a script that types into its entry: the number
// typed becomes the grid's fixed columns and their colour, within what the
// grid can freeze; nothing, 0 or 取消 leave the grid as it was; thawing
// gives one fixed column in the grid's colour; neither command is logged.
#include "tests/shell/columns/ColumnsScene.h"

#include "shell/columns/Unit_Frozen_Number.h"

#include "platform/ui/ModalDialog.h"
#include "tests/support/CaseNames.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class FrozenColumns : public ::testing::Test {
protected:
    void SetUp() override { scene.show(); }

    // 冻结列 with the keys typed into the entry, then 确定 or 取消.
    void freeze(const QString &typed, bool confirm = true)
    {
        ui::ModalScript user([&](QDialog &dialog) {
            auto &frozen = dynamic_cast<TForm_FrozenCol &>(dialog);
            frozen.FormActivate();
            QTest::keyClicks(frozen.Frozen_Edit, typed);
            entry = frozen.Frozen_Edit->text();
            return int(confirm ? QDialog::Accepted : QDialog::Rejected);
        });
        scene.run(&TForm_Tablinum::Frozen_ColClick);
        ASSERT_EQ(user.shown(), QStringList{QStringLiteral("Form_FrozenCol")});
    }
    // How many leading columns have the frozen colour; -1 when a later
    // one has it too.
    int colouredColumns()
    {
        TDBGridTnColumns &columns = scene.grid().Columns();
        int coloured = 0;
        while (coloured < columns.Count() && columns[coloured].Color() == scene.grid().FrozenColor())
            ++coloured;
        for (int i = coloured; i < columns.Count(); ++i)
            if (columns[i].Color() != scene.grid().Color())
                return -1;
        return coloured;
    }

    ColumnsScene scene;
    QString entry;
};

struct FreezeCase {
    const char *name;
    int before; // frozen first with this number; 0 for nothing
    const char *typed;
    bool confirm;
    int fixedCols; // -1: every grid column but the last
    int coloured;  // -1: every column
};

void PrintTo(const FreezeCase &c, std::ostream *out) { *out << c.name; }

class Freezing : public FrozenColumns, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, SetsTheFixedColumnsAndColoursThemWithinWhatTheGridAllows)
{
    const FreezeCase &c = GetParam();
    if (c.before > 0)
        freeze(QString::number(c.before));
    const int logged = ColumnsScene::logRows();
    scene.grid().SetFrozenColor(Qt::cyan);
    freeze(QString::fromUtf8(c.typed), c.confirm);

    // The last grid column is the hidden row key's.
    const int allowed = scene.grid().ColCount() - 1;
    ASSERT_EQ(scene.grid().Columns().Count(), allowed);
    EXPECT_EQ(scene.grid().FrozenColor(), QColor(Qt::yellow)); // whatever the answer
    EXPECT_EQ(scene.grid().FixedCols(), c.fixedCols < 0 ? allowed : c.fixedCols);
    EXPECT_EQ(scene.grid().BaseFixedCols(), scene.grid().FixedCols());
    EXPECT_EQ(scene.window().FrozenColumnCount, scene.grid().FixedCols());
    EXPECT_EQ(colouredColumns(), c.coloured < 0 ? allowed : c.coloured);
    EXPECT_EQ(ColumnsScene::logRows(), logged);
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Freezing,
    ::testing::Values(FreezeCase{"Three", 0, "3", true, 3, 3},
                      FreezeCase{"OneFreezesOnlyTheIndicator", 0, "1", true, 1, 0},
                      FreezeCase{"ZeroKeepsAFreeze", 4, "0", true, 4, 4},
                      FreezeCase{"NothingKeepsAFreeze", 4, "", true, 4, 4},
                      FreezeCase{"CancelKeepsTheGrid", 0, "3", false, 1, 0},
                      FreezeCase{"FewerThanBeforeColoursOnlyThem", 5, "2", true, 2, 2},
                      FreezeCase{"OneAfterAFreezeColoursNothing", 4, "1", true, 1, 0},
                      FreezeCase{"BeyondTheColumns", 0, "99", true, -1, -1},
                      FreezeCase{"TooLongForAnInteger", 0, "99999999999999999999", true, -1, -1}),
    casenames::CaseName());

TEST_F(FrozenColumns, TheEntryTakesDigitsOnlyAndIsEmptiedAndFocusedOnOpening)
{
    TForm_FrozenCol dialog(&scene.window(), scene.grid());
    dialog.show();
    QTest::keyClicks(dialog.Frozen_Edit, QStringLiteral("1a-"));
    // A Chinese character comes as the text of a key without a code.
    QTest::sendKeyEvent(QTest::Click, dialog.Frozen_Edit, Qt::Key_unknown, QStringLiteral("二"), {});
    QTest::keyClicks(dialog.Frozen_Edit, QStringLiteral("2 "));
    EXPECT_EQ(dialog.Frozen_Edit->text(), QStringLiteral("12"));
    QTest::keyClick(dialog.Frozen_Edit, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Frozen_Edit->text(), QStringLiteral("1"));
    dialog.Frozen_Edit->selectAll();
    dialog.Frozen_Edit->insert(QStringLiteral("x7")); // pasted
    EXPECT_EQ(dialog.Frozen_Edit->text(), QStringLiteral("1"));
    dialog.hide();

    // Shown again, as the command opens it.
    dialog.show();
    EXPECT_TRUE(dialog.Frozen_Edit->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.Frozen_Edit);
    EXPECT_EQ(dialog.FixedCols(), 0);
}

TEST_F(FrozenColumns, ThawingLeavesOneFixedColumnInTheGridsColour)
{
    freeze(QStringLiteral("4"));
    ASSERT_EQ(colouredColumns(), 4);
    const int logged = ColumnsScene::logRows();
    scene.run(&TForm_Tablinum::Cancel_FrozenClick);
    EXPECT_EQ(scene.grid().FixedCols(), 1);
    EXPECT_EQ(scene.window().FrozenColumnCount, 1);
    EXPECT_EQ(colouredColumns(), 0);
    EXPECT_EQ(ColumnsScene::logRows(), logged);
}

} // namespace
