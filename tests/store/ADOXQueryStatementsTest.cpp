// The statements of the updatable query: their text, their bound values in
// order, and the names they refuse to write.
#include "store/ADOXQueryStatements.h"

#include "platform/db/Error.h"

#include "tests/support/CaseNames.h"

#include <QDate>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks the statement builders and the value comparison without a database. The table of cases
// calls the builders directly and keeps the expected text and bound values beside each result, so
// one parameterised test can compare them all. Two further tests cover names that must be refused
// and values that count as unchanged.
struct StatementCase {
    const char *what;
    XQueryStatement statement;
    const char *sql;
    std::vector<db::Value> values;
};

// GoogleTest finds this by its name and argument type and prints it for a failing case in place of
// raw bytes.
void PrintTo(const StatementCase &c, std::ostream *out) { *out << c.what << " -> " << c.sql; }

class XQueryStatementText : public ::testing::TestWithParam<StatementCase> {};

TEST_P(XQueryStatementText, BindsEveryValueAndQuotesEveryName)
{
    const StatementCase &c = GetParam();
    EXPECT_EQ(c.statement.sql.toStdString(), std::string(c.sql));
    // Compared as a list, because the order of the values must match the order of the question
    // marks.
    EXPECT_EQ(c.statement.parameters.positional(), c.values);
}

const db::Value noValue;

// In an update the key comes last: two set values and key 12 bind as text, 2.5, 12. With no fields
// there is nothing to write, and the builder returns an empty statement without values.
INSTANTIATE_TEST_SUITE_P(
    Builders, XQueryStatementText,
    ::testing::Values(
        StatementCase{"insert", insertStatement("工资", {{"RowID", 7}, {"姓名", "O'Neil"}, {"入职", QDate(2020, 1, 2)}}),
                      "insert into `工资` (`RowID`, `姓名`, `入职`) values (?, ?, ?)",
                      {7, "O'Neil", QDate(2020, 1, 2)}},
        StatementCase{"insert of nulls", insertStatement("t", {{"a b", noValue}, {"c", true}}),
                      "insert into `t` (`a b`, `c`) values (?, ?)", {noValue, true}},
        StatementCase{"insert of nothing", insertStatement("t", {}), "", {}},
        StatementCase{"update", updateStatement("工资", {{"姓名", "x'; drop table t --"}, {"工资", 2.5}}, "rowid", 12),
                      "update `工资` set `姓名` = ?, `工资` = ? where `rowid` = ?",
                      {"x'; drop table t --", 2.5, 12}},
        StatementCase{"update of nothing", updateStatement("t", {}, "k", 1), "", {}},
        StatementCase{"delete", deleteStatement("工资", "RowID", 12), "delete from `工资` where `RowID` = ?", {12}}),
    casenames::KeyName{[](const StatementCase &c) { return c.what; }});

TEST(XQueryStatementNames, ANameThatCouldLeaveItsQuotesIsRefused)
{
    // Names cannot be bound like values and are written between backquotes, so a backquote inside
    // one would end it early. Empty, blank and multi-line names are refused too.
    for (const QString &bad : {QStringLiteral("a`b"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("a\nb")}) {
        EXPECT_THROW(insertStatement(bad, {{"a", 1}}), db::Error);
        EXPECT_THROW(insertStatement("t", {{bad, 1}}), db::Error);
        EXPECT_THROW(updateStatement("t", {{"a", 1}}, bad, 1), db::Error);
        EXPECT_THROW(deleteStatement(bad, "k", 1), db::Error);
    }
}

TEST(XQueryChangeDetection, ValuesAreTheSameWhenTheirTextsAre)
{
    // Null and the empty text count as equal, and 5, 5.0 and "5" share one text. A trailing space
    // is a difference, and null is not "0".
    EXPECT_TRUE(sameValue(db::Value(), QString()));
    EXPECT_TRUE(sameValue(qint64(5), 5.0));
    EXPECT_TRUE(sameValue(QStringLiteral("5"), qint64(5)));
    EXPECT_FALSE(sameValue(QStringLiteral("a"), QStringLiteral("a ")));
    EXPECT_FALSE(sameValue(db::Value(), QStringLiteral("0")));
    EXPECT_FALSE(sameValue(true, false));
}

} // namespace
