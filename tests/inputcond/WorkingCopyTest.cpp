// The working copy of the conditions: what copy-in takes and adds, what a
// write of each condition leaves in the row, and a save that cannot finish
// leaving the stored rows as they were.
#include "tests/inputcond/ConditionScene.h"

#include "inputcond/ConditionRecord.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

namespace {

using inputcond::ConditionSettings;
using inputcond::WorkingCopy;

class WorkingRows : public ::testing::Test {
protected:
    WorkingRows() { scene.enter(); }

    // Looks up the working row by field number alone, without the table number, so a test has to
    // use numbers that are unique in the working table.
    QString working(const QString &column, int field) const
    {
        const db::Value value = scene.value(QStringLiteral("TableInputCur"), column, QStringLiteral("FieldNumber"), field);
        return db::isNull(value) ? QStringLiteral("null") : value.toString();
    }
    // Counts the rows of the whole table, not just those of 工资, which is why the expectations
    // below are written as sums.
    int count(const QString &table) const
    {
        return scene.system.connection().query(QStringLiteral("select count(*) from [%1]").arg(table)).rows.at(0).at(0).toInt();
    }

    ConditionScene scene;
    // These initialisers run before the constructor's body, so the working copy and the field
    // number are made before the scene is entered. The number is read through the scene, which
    // therefore has to be declared first.
    WorkingCopy copy = WorkingCopy::OfTableFields();
    int amount = scene.field(scene.wages, QStringLiteral("金额"));
};

TEST_F(WorkingRows, CopyInKeepsOtherTablesRowsAndAddsMissingOnes)
{
    // Prepares three situations: a working row of another table that must survive, a field of 工资
    // without a stored row, and a mark in IsEnum that tells copied rows from added ones.
    const db::Connection store = scene.system.connection();
    store.execute(QStringLiteral("insert into TableInputCur (SystemNumber, TableNumber, FieldNumber, IsRange) "
                                 "values (?, ?, 1, True)"),
                  {SystemFixture::systemNumber, scene.departments});
    store.execute(QStringLiteral("delete from TableInput where FieldNumber = ?"), {amount});
    store.execute(QStringLiteral("update TableInput set IsEnum = True where TableNumber = ?"), {scene.wages});

    // Copying twice must not double the rows. The working table ends with the eight fields of 工资
    // plus the one row of 部门.
    copy.CopyIn();
    copy.CopyIn();

    EXPECT_EQ(count(QStringLiteral("TableInputCur")), 8 + 1);
    EXPECT_EQ(working(QStringLiteral("IsRange"), 1), QStringLiteral("true"));
    EXPECT_EQ(working(QStringLiteral("IsEnum"), scene.field(scene.wages, QStringLiteral("说明"))), QStringLiteral("true"));
    // The stored row of this field was deleted before the mark was set, so null shows a newly
    // added blank row, where a copied one would have true.
    EXPECT_EQ(working(QStringLiteral("IsEnum"), amount), QStringLiteral("null"));
}

TEST_F(WorkingRows, SwitchingOffWritesNullIntoTheParameters)
{
    copy.CopyIn();
    // Three conditions are switched on together, which the table dialog would not allow: Write
    // stores what it is given, and keeping conditions exclusive is left to its callers.
    ConditionSettings on;
    on.enumeration = {true, inputcond::EnumerationSource::FieldTable, {}, 0, 0, scene.detail, scene.item,
                      QStringLiteral("[1.2]=[3.4];")};
    on.match = {true, scene.departments, 5, 6, 1};
    on.autoInsert = {true, scene.departments, 7, true};
    copy.Write(amount, on);
    EXPECT_EQ(working(QStringLiteral("EnumMemoTableCondition"), amount), QStringLiteral("[1.2]=[3.4];"));

    // Default settings have the conditions off, so this write has to clear what the previous one
    // left in the row.
    copy.Write(amount, ConditionSettings());

    for (const char *column : {"EnumMemoTableFieldNumber", "EnumMemoTableCondition", "EnumValue", "MatchTID",
                               "MatchRFID", "MatchFID", "ReplaceF", "AISTableID", "AISFieldID", "AutoInc", "MinValue",
                               "DMCondi", "RelationFieldID", "OtherTableID"})
        EXPECT_EQ(working(QLatin1String(column), amount), QStringLiteral("null")) << column;
    // Not everything becomes null: the number of the field table stays as written, the flag turns
    // false, and AICondition becomes 0.
    EXPECT_EQ(working(QStringLiteral("ENumMemoTableNumber"), amount), QString::number(scene.detail));
    EXPECT_EQ(working(QStringLiteral("IsEnumMemoTable"), amount), QStringLiteral("false"));
    EXPECT_EQ(working(QStringLiteral("AICondition"), amount), QStringLiteral("0"));
}

TEST_F(WorkingRows, AListIsStoredBetweenBarsAndAnEmptyOneAsNull)
{
    copy.CopyIn();
    ConditionSettings settings;
    settings.enumeration.on = true;
    settings.enumeration.list = {QStringLiteral("甲")};
    // A single value is stored without a bar, since bars stand between values; adding the second
    // gives 甲|乙.
    copy.Write(amount, settings);
    EXPECT_EQ(working(QStringLiteral("EnumValue"), amount), QStringLiteral("甲"));
    settings.enumeration.list << QStringLiteral("乙");
    copy.Write(amount, settings);
    EXPECT_EQ(copy.Load(amount)->enumeration.list, settings.enumeration.list);
    EXPECT_EQ(working(QStringLiteral("EnumValue"), amount), QStringLiteral("甲|乙"));
    // The condition stays on while its list is empty, so the null comes from the empty list and
    // not from switching off.
    settings.enumeration.list.clear();
    copy.Write(amount, settings);
    EXPECT_EQ(working(QStringLiteral("EnumValue"), amount), QStringLiteral("null"));
    // A bar at the end does not produce an empty last value: the text splits into two entries, not
    // three.
    EXPECT_EQ(inputcond::SplitList(QStringLiteral("甲|乙|")), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
}

TEST_F(WorkingRows, ASaveThatFailsLeavesTheStoredRows)
{
    copy.CopyIn();
    const db::Connection store = scene.system.connection();
    // Removing the working table makes the save fail, since it has nothing to read from.
    store.execute(QStringLiteral("drop table TableInputCur"));

    EXPECT_THROW(copy.Save(), db::Error);
    // The eight rows of 工资 and the two of 部门 are still there, so nothing the save did before
    // failing may remain in effect.
    EXPECT_EQ(count(QStringLiteral("TableInput")), 8 + 2);
}

} // namespace
