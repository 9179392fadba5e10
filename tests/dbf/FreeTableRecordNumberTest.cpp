// SQLite's names of the row number (rowid, oid, _rowid_) in the free-table
// dialect: no names of their own, so a table without a column of that name
// reports it as unknown and nothing changes, while the program's RowID
// column answers to "rowid" as to any spelling of its name.
#include "FreeTableFixture.h"

namespace {

struct RecordNumberCase {
    const char *label;
    const char *statement;
    const char *error = nullptr;  // the failure, or the statement runs
    const char *check = nullptr;  // a query that shows a change's effect
    QStringList rows = {};        // of the statement, or of check
};

void PrintTo(const RecordNumberCase &recordCase, std::ostream *out) { *out << recordCase.statement; }

// The starting tables and 带键, a table with the program's row key.
class KeyedTableTest : public FreeTableTest {
protected:
    KeyedTableTest()
    {
        // keys that are not the record numbers, so the two cannot be taken for each other
        execute("create table 带键 (名称 Char(6), RowID integer)");
        execute("insert into 带键 values ('丙', 30)");
        execute("insert into 带键 values ('甲', 10)");
        execute("insert into 带键 values ('乙', 20)");
    }

    QStringList everything() const { return records("工资.dbf") + records("部门.dbf") + records("带键.dbf"); }
};

class FreeTableRecordNumberTest : public KeyedTableTest, public ::testing::WithParamInterface<RecordNumberCase> {};

TEST_P(FreeTableRecordNumberTest, MeansTheColumnOrNothing)
{
    const RecordNumberCase &recordCase = GetParam();
    const QString statement = QString::fromUtf8(recordCase.statement);
    if (recordCase.error) {
        const QStringList before = everything();
        EXPECT_EQ(failure(statement), QString::fromUtf8(recordCase.error));
        EXPECT_EQ(everything(), before);
    } else if (recordCase.check) {
        execute(statement);
        EXPECT_EQ(rows(QString::fromUtf8(recordCase.check)), recordCase.rows);
    } else {
        EXPECT_EQ(rows(statement), recordCase.rows);
    }
}

const RecordNumberCase recordNumberCases[] = {
    // a table without a RowID column
    {"SelectOid", "select oid from 工资", "数据库操作失败：no such column: oid"},
    {"SelectRowidUnderscored", "select 姓名, _rowid_ from 工资", "数据库操作失败：no such column: _rowid_"},
    {"SelectQualifiedRowid", "select a.RowID from 工资 a", "数据库操作失败：no such column: a.RowID"},
    {"WhereRowid", "select 姓名 from 工资 where rowid = 3", "数据库操作失败：no such column: rowid"},
    {"WhereOidInJoin", "select a.姓名 from 工资 a, 部门 b where a.oid = b.oid", "数据库操作失败：no such column: a.oid"},
    {"OrderByOid", "select 姓名 from 工资 order by OID desc", "数据库操作失败：no such column: OID"},
    {"Aggregate", "select max(_rowid_) from 工资", "数据库操作失败：no such column: _rowid_"},
    {"UpdateSet", "update 工资 set 奖金 = rowid", "数据库操作失败：no such column: rowid"},
    {"UpdateWhere", "update 工资 set 奖金 = 0 where _rowid_ = 1", "数据库操作失败：no such column: _rowid_"},
    {"UpdateFromWhere", "update 工资 set 奖金 = 0 from 部门 where 部门.oid = 1",
     "数据库操作失败：no such column: 部门.oid"},
    {"DeleteWhere", "delete from 工资 where oid = 1", "数据库操作失败：no such column: oid"},
    {"InsertColumn", "insert into 工资 (姓名, rowid) values ('新', 9)",
     "数据库操作失败：table 工资 has no column named rowid"},
    // a table with one: rowid is that column, the others are still nothing
    {"SelectRowidColumn", "select rowid, 名称 from 带键 where RowID > 15 order by ROWID", nullptr, nullptr,
     {"20|乙", "30|丙"}},
    {"UpdateRowidColumn", "update 带键 set rowid = rowid + 1 where rowid = 10", nullptr,
     "select 名称, RowID from 带键 order by 名称", {"丙|30", "甲|11", "乙|20"}},
    {"OidBesideRowidColumn", "select oid from 带键", "数据库操作失败：no such column: oid"},
};

INSTANTIATE_TEST_SUITE_P(Names, FreeTableRecordNumberTest, ::testing::ValuesIn(recordNumberCases),
                         [](const auto &info) { return std::string(info.param.label); });

// The column keeps its own name in results, and a browsed row of such a
// table is still written back by its record.
TEST_F(KeyedTableTest, TheRowidColumnKeepsItsNameAndItsRowsTheirRecords)
{
    const db::ResultSet result = connection().query("select rowid, 名称 from 带键");
    ASSERT_EQ(result.fields.size(), 2u);
    EXPECT_EQ(result.fields[0].name, "RowID");
    EXPECT_FALSE(result.fields[0].readOnly);
    ASSERT_TRUE(result.resolver);
    EXPECT_EQ(result.rowKeys, std::vector<qint64>({1, 2, 3}));
}

} // namespace
