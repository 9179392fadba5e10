// The sort command through its handler on the real main window, the sort
// dialog played by a script: the keys stored and applied, kept when the
// table is shown again, the refusals that change nothing, and the
// exclusive direction pairs.
#include "tests/shell/query/QueryScene.h"

#include "platform/ui/ModalDialog.h"
#include "shell/query/Unit_Sort.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The module name under which the log rows of the sort command are counted.
const QString sortModule = QStringLiteral("排序");

// What the user does in the dialog before its answer.
using Play = std::function<void(TForm_Sort &)>;

// Runs the sort command with its dialog played by the given function and returns how many dialogs
// came up. The answer is handed back as the dialog's result without pressing a button, so the play
// sees the dialog only before its end.
int playSort(QueryScene &scene, const Play &play, int answer = QDialog::Accepted)
{
    int shown = 0;
    ui::ModalScript user([&](QDialog &dialog) {
        ++shown;
        // The cast is unchecked, so the command may open no dialog but the sort dialog here.
        play(static_cast<TForm_Sort &>(dialog));
        return answer;
    });
    scene.run(&TForm_Tablinum::SortClick);
    return shown;
}

TEST(Sort, TwoKeysOneDescendingAreStoredAppliedLoggedAndKeptAfterReopening)
{
    QueryScene scene;
    ASSERT_EQ(playSort(scene,
                       [](TForm_Sort &sort) {
                           // setEditText types a name without selecting a list entry, so the
                           // dialog has to work from the text and not from the current index.
                           sort.First_ComboBox->setEditText(QStringLiteral("部门"));
                           sort.Second_ComboBox->setEditText(QStringLiteral("年龄"));
                           // click() runs the handler that keeps the pair exclusive, as a user's
                           // click does, so the ascending box that starts checked goes off.
                           sort.SecondDesc_CheckBox->click();
                       }),
              1);

    EXPECT_TRUE(scene.messageTexts().isEmpty());
    // The store keeps one entry for each key, while the data set takes them joined by commas. The
    // unused third key leaves no trace in either.
    EXPECT_EQ(scene.storedSort(), QStringList({QStringLiteral("部门 ASC"), QStringLiteral("年龄 DESC")}));
    EXPECT_EQ(scene.grid().sort(), QStringLiteral("部门 ASC,年龄 DESC"));
    const QStringList sorted = {QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("赵六")};
    EXPECT_EQ(scene.column(QStringLiteral("姓名")), sorted);
    EXPECT_EQ(QueryScene::logged(sortModule), 1);

    // Shown anew, the table has its order, and the dialog shows the keys as stored.
    scene.selectTable(QueryScene::departments);
    // Leaving the table and coming back makes the window build its order anew from the stored
    // keys.
    scene.selectTable(QueryScene::staff);
    EXPECT_EQ(scene.column(QStringLiteral("姓名")), sorted);
    std::vector<SortKeyChoice> shownKeys;
    bool secondDescending = false;
    playSort(
        scene,
        [&](TForm_Sort &sort) {
            // Only looks at the dialog: the two keys come back with their directions, and the
            // empty third is not among them. The dialog is then rejected, so the log count stays
            // at 1.
            shownKeys = sort.chosenKeys();
            secondDescending = sort.SecondDesc_CheckBox->isChecked() && !sort.SecondAsc_CheckBox->isChecked();
            EXPECT_EQ(sort.First_ComboBox->count(), 6);
        },
        QDialog::Rejected);
    EXPECT_EQ(shownKeys, (std::vector<SortKeyChoice>{{QStringLiteral("部门"), false}, {QStringLiteral("年龄"), true}}));
    EXPECT_TRUE(secondDescending);
    EXPECT_EQ(QueryScene::logged(sortModule), 1);
}

TEST(Sort, OnlyTheSecondKeySortsByItAloneWithoutALeadingComma)
{
    QueryScene scene;
    playSort(scene, [](TForm_Sort &sort) {
        // The dialog opens with the stored key 年龄 in the first box, so it has to be emptied for
        // the second key to stand alone.
        sort.First_ComboBox->setEditText(QString());
        sort.Second_ComboBox->setCurrentIndex(sort.Second_ComboBox->findText(QStringLiteral("工资")));
        sort.SecondDesc_CheckBox->setChecked(true);
    });
    EXPECT_EQ(scene.grid().sort(), QStringLiteral("工资 DESC"));
    EXPECT_EQ(scene.column(QStringLiteral("姓名")),
              QStringList({QStringLiteral("张三"), QStringLiteral("赵六"), QStringLiteral("王五"), QStringLiteral("李四")}));
}

TEST(Sort, NoKeyForgetsTheStoredOrderAndClearsTheGridsSort)
{
    QueryScene scene;
    // The scene starts with a stored order. Without this check the test would also pass on a table
    // that never had one.
    ASSERT_EQ(scene.grid().sort(), QStringLiteral("年龄 ASC"));

    // Accepting with no key is a valid command and not a refusal: the order is removed and the log
    // gets its row.
    playSort(scene, [](TForm_Sort &sort) { sort.First_ComboBox->setEditText(QString()); });

    EXPECT_TRUE(scene.storedSort().isEmpty());
    EXPECT_TRUE(scene.grid().sort().isEmpty());
    EXPECT_EQ(QueryScene::logged(sortModule), 1);
}

// A cancelled dialog and a key naming no field of the table leave the
// stored order, the grid's order and the log as they were.
struct Refusal {
    const char *name;
    // gtest finds this by argument-dependent lookup and prints the case's name in failures instead
    // of the raw bytes of the struct.
    friend void PrintTo(const Refusal &c, std::ostream *out) { *out << c.name; }
    QString typedField;
    int answer;
    QStringList messages;
};

class SortRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SortRefusal, ChangesNothing)
{
    QueryScene scene;
    playSort(
        scene,
        [&](TForm_Sort &sort) {
            // The first key is valid, so a wrong third key must also keep this one from being
            // stored: the keys are taken together or not at all.
            sort.First_ComboBox->setEditText(QStringLiteral("姓名"));
            sort.Third_ComboBox->setEditText(GetParam().typedField);
        },
        GetParam().answer);

    EXPECT_EQ(scene.messageTexts(), GetParam().messages);
    EXPECT_EQ(scene.storedSort(), QStringList({QStringLiteral("年龄 ASC")}));
    EXPECT_EQ(scene.grid().sort(), QStringLiteral("年龄 ASC"));
    EXPECT_EQ(QueryScene::logged(sortModule), 0);
}

// The cancelled case types an existing field, so only the rejection can be what keeps the order.
// The case names contain spaces, which gtest does not allow in test names, so CaseName has to
// supply usable ones.
INSTANTIATE_TEST_SUITE_P(
    Sort, SortRefusal,
    ::testing::Values(Refusal{"cancelled", QStringLiteral("工资"), QDialog::Rejected, {}},
                      Refusal{"unknown field", QStringLiteral("薪水"), QDialog::Accepted,
                              {QStringLiteral("排序字段“薪水”不存在，请检查！")}},
                      Refusal{"match shown column", QStringLiteral("名称"), QDialog::Accepted,
                              {QStringLiteral("排序字段“名称”不存在，请检查！")}}),
    casenames::CaseName());

// Clicking either box of a pair leaves exactly one of the two checked.
struct PairCase {
    const char *name;
    friend void PrintTo(const PairCase &c, std::ostream *out) { *out << c.name; }
    // Pointers to members let the table name the boxes before any dialog exists; each test applies
    // them to its own dialog.
    QCheckBox *TForm_Sort::*clicked;
    QCheckBox *TForm_Sort::*partner;
};

class SortDirectionPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(SortDirectionPair, StaysExclusive)
{
    TForm_Sort sort;
    QCheckBox &clicked = *(sort.*GetParam().clicked);
    QCheckBox &partner = *(sort.*GetParam().partner);
    // Three clicks take the box through both changes. A first-ascending box starts checked, so it
    // goes off, on and off, and the partner must do the opposite each time, even when the click
    // only unchecks.
    for (int click = 0; click < 3; ++click) {
        clicked.click();
        EXPECT_NE(clicked.isChecked(), partner.isChecked()) << "after click " << click + 1;
    }
    // The partner's own click must hold the rule too, starting from the state the three clicks
    // left.
    partner.click();
    EXPECT_NE(clicked.isChecked(), partner.isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Sort, SortDirectionPair,
    ::testing::Values(PairCase{"first ascending", &TForm_Sort::FirstAsc_CheckBox, &TForm_Sort::FirstDesc_CheckBox},
                      PairCase{"first descending", &TForm_Sort::FirstDesc_CheckBox, &TForm_Sort::FirstAsc_CheckBox},
                      PairCase{"second ascending", &TForm_Sort::SecondAsc_CheckBox, &TForm_Sort::SecondDesc_CheckBox},
                      PairCase{"second descending", &TForm_Sort::SecondDesc_CheckBox, &TForm_Sort::SecondAsc_CheckBox},
                      PairCase{"third ascending", &TForm_Sort::ThirdAsc_CheckBox, &TForm_Sort::ThirdDesc_CheckBox},
                      PairCase{"third descending", &TForm_Sort::ThirdDesc_CheckBox, &TForm_Sort::ThirdAsc_CheckBox}),
    casenames::CaseName());

TEST(Sort, ANewDialogStartsAscendingOnEveryKey)
{
    TForm_Sort sort;
    for (QCheckBox *box : {sort.FirstAsc_CheckBox, sort.SecondAsc_CheckBox, sort.ThirdAsc_CheckBox})
        EXPECT_TRUE(box->isChecked());
    for (QCheckBox *box : {sort.FirstDesc_CheckBox, sort.SecondDesc_CheckBox, sort.ThirdDesc_CheckBox})
        EXPECT_FALSE(box->isChecked());
}

} // namespace
