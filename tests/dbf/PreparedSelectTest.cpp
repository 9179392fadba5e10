// A select prepared once and run per row: each run gives what the provider
// gives for the same values, and follows the table's file between runs.
#include "FreeTableFixture.h"

#include "platform/db/Error.h"
#include "platform/dbf/PreparedSelect.h"

namespace {

// Compares dbf::PreparedSelect with the same statements run through db::Connection, and with fixed
// rows. run() formats as the fixture's rows() does, so the two lists compare directly. refusal()
// only constructs the select, because a statement is judged when it is prepared, before any value
// is bound. While one select is kept, execute() changes the table through other connections, so
// the same object has to cope with each new state of the file.
class PreparedSelectTest : public FreeTableTest {
protected:
    QStringList run(dbf::PreparedSelect &select, const db::Parameters &parameters = {}) const
    {
        QStringList texts;
        for (const auto &row : select.run(parameters).rows) {
            QStringList values;
            for (const QVariant &value : row)
                values << valueText(value);
            texts << values.join(u'|');
        }
        return texts;
    }
    QString refusal(const QString &statement) const
    {
        try {
            dbf::PreparedSelect select(folder.path(), statement);
        } catch (const db::Error &error) {
            return error.message();
        }
        return {};
    }
};

TEST_F(PreparedSelectTest, EachRunGivesWhatTheProviderGives)
{
    const QString statement = QStringLiteral("select 姓名, 入职, 在职, 奖金 from 工资 where 部门编号 = ?");
    dbf::PreparedSelect select(folder.path(), statement);
    // "99" matches no row, so both sides must be empty; the second "01" shows that earlier values
    // leave nothing behind.
    for (const char *department : {"01", "02", "99", "01"})
        EXPECT_EQ(run(select, {QString::fromUtf8(department)}), rows(statement, {QString::fromUtf8(department)}))
            << department;
    // A fixed row as well, in case both sides are wrong in the same way.
    EXPECT_EQ(run(select, {QStringLiteral("02")}), QStringList{"李四|2023-12-31|F|200"});
}

TEST_F(PreparedSelectTest, TheFirstRowOnlyWhenAskedSo)
{
    dbf::PreparedSelect select(folder.path(), QStringLiteral("select 姓名 from 工资 where 奖金 > ? order by 奖金"),
                               dbf::PreparedSelect::Rows::FirstOnly);
    // Above 40 are 50, 100.5 and 200; the order puts 50 first, so the one row is 王五.
    EXPECT_EQ(run(select, {40}), QStringList{"王五"});
    EXPECT_EQ(run(select, {150}), QStringList{"李四"});
    EXPECT_EQ(run(select, {500}), QStringList{});
}

TEST_F(PreparedSelectTest, FollowsTheFileBetweenRuns)
{
    dbf::PreparedSelect select(folder.path(), QStringLiteral("select 姓名 from 工资 where 奖金 >= ? order by 1"));
    EXPECT_EQ(run(select, {100}), QStringList({"李四", "张三"})); // GBK order
    execute("insert into 工资 (姓名, 奖金) values ('新人', 300)");
    EXPECT_EQ(run(select, {100}), QStringList({"李四", "新人", "张三"})) << "appended";
    execute("delete from 工资 where 姓名 = '张三'");
    // The delete only marks the record; the pack closes the gap, and 新人 moves from record 5 to
    // record 4.
    execute("pack 工资");
    EXPECT_EQ(run(select, {100}), QStringList({"李四", "新人"})) << "packed";
    // The new column changes the record layout under the prepared select, and the update lifts 王五
    // from 50 over the limit of 100.
    execute("alter table 工资 add column 级别 Char(2)");
    execute("update 工资 set 奖金 = 150 where 姓名 = '王五'");
    EXPECT_EQ(run(select, {100}), QStringList({"李四", "王五", "新人"})) << "altered";
    // The same name now stands for a new file with two columns, where 奖金 has another position than
    // before.
    execute("drop table 工资");
    execute("create table 工资 (姓名 Char(10), 奖金 Numeric(14,2))");
    execute("insert into 工资 values ('另一人', 120)");
    EXPECT_EQ(run(select, {100}), QStringList{"另一人"}) << "made again";
}

TEST_F(PreparedSelectTest, OnlySelectsOfOneTable)
{
    // Only the telling word is checked: 一个表 where there are too many tables, select where the
    // statement is of the wrong kind.
    EXPECT_TRUE(refusal("select a.姓名 from 工资 a, 部门 b where a.部门编号 = b.编号").contains("一个表"));
    EXPECT_TRUE(refusal("select 姓名 from 工资 into table 副本").contains("select"));
    EXPECT_TRUE(refusal("delete from 工资").contains("select"));
    EXPECT_EQ(refusal("select 编号 from 无此表"), "表“无此表”不存在。");
    // An unbound parameter is no reason to refuse, since its value comes with each run.
    EXPECT_EQ(refusal("select 姓名 from 工资 where 部门编号 = ?"), "");
}

} // namespace
