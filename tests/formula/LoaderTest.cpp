// The formula-list loader: translation of stored formulas into display
// form, and the hand-over of its list from its own thread.
#include "FormulaRun.h"

#include "formula/ExpressionListState.h"
#include "formula/unit_QuerThrd.h"
#include "platform/db/MemoryDataSet.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Stores a few formulas in coded form, has them loaded, and compares the resulting list with the
// display text expected. LoadFormulas returns the list directly, while select() starts a loader
// whose result lands in the global Unit_Initialize::ExpressionList. ExpressionListState tells for
// which system and table that list holds, and CurTableNumber decides whether a list that arrives
// late is still wanted. A loader's result is therefore visible only after the test has run the
// event loop.
class FormulaLoader : public ::testing::Test {
protected:
    FormulaLoader()
    {
        // The explicit numbers are what the stored codes refer to: 12.1 is field 1 of table 12, so
        // it must come out as 工资.基本.
        pay = metadata.addTable(QStringLiteral("工资"), 12);
        metadata.addField(pay, QStringLiteral("基本"), 1);
        metadata.addField(pay, QStringLiteral("奖金"), 2);
        const int items = metadata.addField(pay, QStringLiteral("明细"), 3);
        const int memo = metadata.addMemoTable(pay, items, QStringLiteral("工资明细"));
        metadata.addMemoField(pay, items, memo, QStringLiteral("数量"), 1);
        // This memo field has the same number as the table, so 12.3@12 is read right only by
        // position: table 12, field 3, memo field 12, shown as 工资.明细@金额.
        metadata.addMemoField(pay, items, memo, QStringLiteral("金额"), 12);
        // Counters are unique per column, so table 1's field 5 can meet
        // table 31's field 56 only inside "31.56".
        first = metadata.addTable(QStringLiteral("甲表"), 1);
        metadata.addField(first, QStringLiteral("甲"), 5);
        other = metadata.addTable(QStringLiteral("乙表"), 31);
        metadata.addField(other, QStringLiteral("乙"), 56);
        empty = metadata.addTable(QStringLiteral("空表"), 5);

        // {31} names a table alone and becomes {乙表}; 12.1 has to be translated in the condition as
        // well as in the expression.
        formula(pay, 2, {}, 0, QStringLiteral("12.1*2+{31}"), QStringLiteral("12.1>0"));
        // With a memo field given, the target shows as 明细@金额 instead of 明细. The condition has no
        // value here and must load as empty text.
        formula(pay, 3, 12, 1, QStringLiteral("12.3@1*12.3@12"), {});
        formula(pay, 1, {}, 2, QStringLiteral("31.56+1.5+-31.56"), {});
        formula(first, 5, {}, 0, QStringLiteral("1.5*2"), {});
        metadata.makeCurrent(pay);
    }

    // This body runs before the members are destroyed, so the loaders get to finish while the
    // metadata they read through its connection string still exists.
    ~FormulaLoader() override { waitForLoaders(); }

    // Adds one stored formula. An empty subField means the target is an ordinary field, and id
    // also fixes the place in the list that the tests expect.
    void formula(int table, int field, const db::Value &subField, int id, const QString &expression,
                 const db::Value &condition)
    {
        metadata.insert(QStringLiteral("TablesExpressionManager"),
                        {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                         QStringLiteral("MemoTableFieldNumber"), QStringLiteral("ExpressionID"),
                         QStringLiteral("TablesNumber"), QStringLiteral("Expression"),
                         QStringLiteral("Expression_Condition")},
                        {MetadataFixture::systemNumber, table, field, subField, id, table, expression, condition});
    }

    // Starts a loader for the table, selected as the program selects it.
    void select(int table)
    {
        Unit_Initialize::CurTableNumber = table;
        // Two calls in a row leave two loaders running, with CurTableNumber holding the table of
        // the second.
        loaders << QuerThrd::Create(metadata.connectionString(), MetadataFixture::systemNumber, table);
    }

    // Every loader started here has ended and freed itself.
    void waitForLoaders()
    {
        for (const QPointer<QuerThrd> &loader : std::as_const(loaders)) {
            // The pointer turns null once a loader has deleted itself, so there is nothing left to
            // wait for.
            if (!loader)
                continue;
            // Waiting on the spy runs an event loop, so calls queued for the main thread can be
            // delivered here too. Each loader gets at most ten seconds.
            QSignalSpy destroyed(loader.data(), &QObject::destroyed);
            destroyed.wait(10000);
        }
        loaders.clear();
    }

    // Gives one line per record. A record without a condition ends in a bare bar, as in
    // "0|甲|甲表|甲表.甲*2|". The Eval texts are not included and need checks of their own.
    static QStringList texts(const Unit_DM::TablesExpression &list)
    {
        QStringList shown;
        for (const auto &record : list)
            shown << QStringList{record.ExpressionID, record.TargetField, record.TableName, record.Expression,
                                 record.Condition}
                         .join(u'|');
        return shown;
    }

    MetadataFixture metadata;
    int pay = 0, first = 0, other = 0, empty = 0;
    QList<QPointer<QuerThrd>> loaders;
};

TEST_F(FormulaLoader, TranslatesStoredFormulasIntoDisplayForm)
{
    const Unit_DM::TablesExpression list =
        QuerThrd::LoadFormulas(metadata.connectionString(), MetadataFixture::systemNumber, pay);
    EXPECT_EQ(texts(list), QStringList({
                               "0|奖金|工资|工资.基本*2+{乙表}|工资.基本>0",
                               "1|明细@金额|工资|工资.明细@数量*工资.明细@金额|",
                               // whole numbers only: 1.5 is not read inside 31.56
                               "2|基本|工资|乙表.乙+甲表.甲+-乙表.乙|",
                           }));
    EXPECT_EQ(list.at(0).EvalExpression, list.at(0).Expression);
    // The condition as the language reads it (CalculationConditionTest).
    EXPECT_EQ(list.at(0).EvalCondition, QStringLiteral("(工资.基本>0)"));
    EXPECT_TRUE(list.at(1).EvalCondition.isEmpty());
    // A table without formulas gives an empty list, not an error.
    EXPECT_TRUE(QuerThrd::LoadFormulas(metadata.connectionString(), MetadataFixture::systemNumber, empty).empty());
}

TEST_F(FormulaLoader, StoredLiteralsComeBackAsWrittenAndGiveTheirText)
{
    // Stored as the formula manager stores it: references inside the
    // literal are translated both ways like any other.
    const QString display = QStringLiteral("iif(工资.基本>0,\"Tom AND Jerry: 工资.基本 + {乙表}\",\"否\")");
    QStringList stored = {display};
    // Replaces the names by codes in the list itself, so stored.at(0) is the coded text from here
    // on.
    TIM().ExpressionNamesToCodes(metadata.connectionString(), stored);
    ASSERT_EQ(stored.at(0), QStringLiteral("iif(12.1>0,\"Tom AND Jerry: 12.1 + {31}\",\"否\")"));
    formula(pay, 1, {}, 3, stored.at(0), {});
    const Unit_DM::TablesExpression list =
        QuerThrd::LoadFormulas(metadata.connectionString(), MetadataFixture::systemNumber, pay);
    // Three formulas come from the fixture and one from this test; at(3) below needs the fourth.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.at(3).Expression, display);

    db::MemoryDataSet row({{QStringLiteral("基本"), db::FieldKind::Float}});
    row.createDataSet();
    row.append();
    // With 基本 at 1 the condition 工资.基本>0 holds, so iif yields its second argument. The 工资.基本
    // inside that literal must stay as text and not turn into 1.
    row.field(0).setValue(1.0);
    row.post();
    Unit_Initialize::CurTableName = QStringLiteral("工资");
    EXPECT_EQ(runFormula(list.at(3).EvalExpression, &row), QStringLiteral("Tom AND Jerry: 工资.基本 + {乙表}"));
}

TEST_F(FormulaLoader, HandsItsListToTheMainThread)
{
    ExpressionListState &state = ExpressionListState::instance();
    // Blank records make at(0) readable before the load and show whether anything has been written
    // into the list.
    Unit_Initialize::ExpressionList.assign(3, {});
    // The spy has to exist before the loader starts, or it could miss the signal.
    QSignalSpy published(&state, &ExpressionListState::published);
    select(pay);
    // The list changes only when the main thread takes the loader's call.
    EXPECT_FALSE(state.isLoadedFor(MetadataFixture::systemNumber, pay));
    EXPECT_TRUE(Unit_Initialize::ExpressionList.at(0).Expression.isEmpty());
    ASSERT_TRUE(published.wait(10000));
    EXPECT_TRUE(state.isLoadedFor(MetadataFixture::systemNumber, pay));
    EXPECT_EQ(texts(Unit_Initialize::ExpressionList),
              texts(QuerThrd::LoadFormulas(metadata.connectionString(), MetadataFixture::systemNumber, pay)));
}

TEST_F(FormulaLoader, TheLastSelectionWins)
{
    ExpressionListState &state = ExpressionListState::instance();
    select(pay);
    select(first);
    // Both selections are made before any event is processed, so neither list can be taken in
    // between them. The loaders may finish in either order.
    waitForLoaders();
    QCoreApplication::processEvents(); // calls the loaders queued before they ended
    EXPECT_TRUE(state.isLoadedFor(MetadataFixture::systemNumber, first));
    EXPECT_EQ(texts(Unit_Initialize::ExpressionList), QStringList({"0|甲|甲表|甲表.甲*2|"}));
}

TEST_F(FormulaLoader, AListForATableNoLongerSelectedIsDropped)
{
    ExpressionListState &state = ExpressionListState::instance();
    Unit_Initialize::ExpressionList.assign(1, {});
    select(pay);
    Unit_Initialize::CurTableNumber = first; // selected without a loader of its own
    waitForLoaders();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state.isLoadedFor(MetadataFixture::systemNumber, pay));
    EXPECT_FALSE(state.isLoadedFor(MetadataFixture::systemNumber, first));
    EXPECT_TRUE(Unit_Initialize::ExpressionList.at(0).Expression.isEmpty());
    // Whoever needs the list now loads it in place.
    QuerThrd::EnsureCurrentList();
    // No wait is needed: EnsureCurrentList has filled the list by the time it returns.
    EXPECT_TRUE(state.isLoadedFor(MetadataFixture::systemNumber, first));
    EXPECT_EQ(texts(Unit_Initialize::ExpressionList), QStringList({"0|甲|甲表|甲表.甲*2|"}));
}

TEST_F(FormulaLoader, ALoadInPlaceMakesARunningLoaderLate)
{
    ExpressionListState &state = ExpressionListState::instance();
    select(pay);
    QuerThrd::EnsureCurrentList(); // the list is still loading: it is loaded here
    ASSERT_TRUE(state.isLoadedFor(MetadataFixture::systemNumber, pay));
    // Marks the list: if the late loader still replaced it, this text would give way to
    // 工资.基本*2+{乙表}.
    Unit_Initialize::ExpressionList.at(0).Expression = QStringLiteral("edited in the formula manager");
    waitForLoaders();
    QCoreApplication::processEvents();
    EXPECT_EQ(Unit_Initialize::ExpressionList.at(0).Expression, "edited in the formula manager");
}

} // namespace
