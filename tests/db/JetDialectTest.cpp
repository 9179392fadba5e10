// The statements the program writes for its metadata stores, run as written.
#include "StoreFixture.h"

#include "platform/db/Error.h"

#include "tests/support/CaseNames.h"

#include <QDate>
#include <QDateTime>
#include <ostream>

namespace {

// The cases below depend on these columns, among them the field count of 6 for "select *".
const QString peopleTable = QStringLiteral(
    "create table People (ID Counter primary key, Name varchar(50), Age short, Active bit, Born datetime, Note text)");

// ID is left out, so the store gives the numbers. Columns not named become null: li has no Born,
// 张三 and Wang Wu have no Note. The insertion order matters, since the expected rows follow it.
void addPeople(const db::Connection &store)
{
    store.execute(QStringLiteral("insert into People (Name, Age, Active, Born, Note) "
                                 "values ('Zhang', 40, True, '2024-01-05 10:30:00', 'a')"));
    store.execute(QStringLiteral("insert into People (Name, Age, Active, Born) values ('张三', 25, False, '1999-12-31')"));
    store.execute(QStringLiteral("insert into People (Name, Age, Active, Note) values ('li', 33, True, 'O''Brien')"));
    store.execute(QStringLiteral("insert into People (Name, Age, Active, Born, Note) values ('ÄBC王', 25, True, '2024-01-05', 'x')"));
    store.execute(QStringLiteral("insert into People (Name, Age, Active, Born) values ('Wang Wu', 61, False, '2000-02-29 23:59:59')"));
}

// Each test gets a store of its own, so these tests may change and delete rows freely.
class Dialect : public StoreTest {
protected:
    // The store member is already built when SetUp() runs, because GoogleTest constructs the
    // fixture first.
    void SetUp() override { addPeople(store); }

    db::Connection store = newStore({peopleTable});
};

struct QueryCase {
    const char *statement;
    // One text per row, with the columns joined by "|". A null appears as "null" and a logical
    // value as true or false.
    QStringList rows;
};

void PrintTo(const QueryCase &c, std::ostream *out) { *out << c.statement; }

// One store serves the whole suite, so the cases must only read; a statement that changed rows
// would upset the cases after it.
class DialectQuery : public ::testing::TestWithParam<QueryCase> {
protected:
    static void SetUpTestSuite() { addPeople(people.make({peopleTable})); }
    // Gives the store up when the suite ends, not at some point during the destruction of statics
    // at program exit.
    static void TearDownTestSuite() { people.reset(); }
    static inline SharedStore people;
};

TEST_P(DialectQuery, GivesTheRows)
{
    EXPECT_EQ(rowTexts(*people, QString::fromUtf8(GetParam().statement)), GetParam().rows) << GetParam().statement;
}

// The order in which addPeople() inserts the rows. A change there has to be repeated here.
const QStringList everyone = {"Zhang", "张三", "li", "ÄBC王", "Wang Wu"};

// Len counts characters, not bytes, so 张三 has length 2. LCASE changes ASCII letters only: ÄBC王
// becomes Äbc王. DateValue drops the time, so 10:30 on 5 January matches that day. "top" takes
// effect after ordering and after "distinct": ages 25, 25, 33, 40 and 61 give 25 and 33. True
// counts as -1, so for li Age-True is 33+1, which is 34, the same as Age--1.
INSTANTIATE_TEST_SUITE_P(
    Constructs, DialectQuery,
    ::testing::Values(
        // Insertion order, also when the counter's index could serve the condition.
        QueryCase{"select Name from People", everyone},
        QueryCase{"select Name from People where ID >= -2147483648 and ID <> 0", everyone},
        QueryCase{"Select Name, Age, Active, Born, Note from People Where Name = 'li'", {"li|33|true|null|O'Brien"}},
        QueryCase{"select Name from People where Active = True", {"Zhang", "li", "ÄBC王"}},
        QueryCase{"select Name from People where Active=False", {"张三", "Wang Wu"}},
        QueryCase{"select Name from People where not Active", {"张三", "Wang Wu"}},
        QueryCase{"select count(*) from People where Active", {"3"}},
        QueryCase{"select Name from People where LCASE(Name) = 'zhang'", {"Zhang"}},
        QueryCase{"select LCASE(Name) from People where Age = 25", {"张三", "Äbc王"}},
        QueryCase{"select Name, Len(Name) from People where Len(Name) <= 2", {"张三|2", "li|2"}},
        QueryCase{"select Name from People order by len(Name) DESC, Name", {"Wang Wu", "Zhang", "ÄBC王", "li", "张三"}},
        QueryCase{"select Name from People where DateValue(Born) = '2024-01-05'", {"Zhang", "ÄBC王"}},
        QueryCase{"select DateValue(Born) from People where Name = 'Wang Wu'", {"2000-02-29"}},
        QueryCase{"select top 2 Name from People", {"Zhang", "张三"}},
        QueryCase{"select top 2 Name from People order by Age desc", {"Wang Wu", "Zhang"}},
        QueryCase{"select distinct top 2 Age from People order by Age", {"25", "33"}},
        QueryCase{"select Name from People where Age in (select top 1 Age from People order by Age)", {"张三", "ÄBC王"}},
        QueryCase{"select Name from People where Name like '%an%'", {"Zhang", "Wang Wu"}},
        QueryCase{"select Name from People where Name Like 'ZH%'", {"Zhang"}},
        QueryCase{"select Name from People where Name like 'l_'", {"li"}},
        QueryCase{"select Name from People where Name Not Like '%a%'", {"张三", "li", "ÄBC王"}},
        QueryCase{"select Name from People where Name = \"li\"", {"li"}},
        QueryCase{"select [Name] from `People` where [Age] > 30 and Note = \"O'Brien\"", {"li"}},
        QueryCase{"select Name from People where Note = 'O''Brien';", {"li"}},
        // "--" is subtraction of a negative number, never a comment.
        QueryCase{"select Age--1, Age-True from People where Name='li'", {"34|34"}}),
    casenames::NumberedName{[](const QueryCase &c) { return c.statement; }});

TEST_F(Dialect, DeleteWithAnAsteriskAndUpdateKeepTheOrder)
{
    // execute() returns the number of rows touched: two people are 25, and of the three left all
    // are over 30.
    EXPECT_EQ(store.execute(QStringLiteral("Delete * from People Where Age = 25")), 2);
    EXPECT_EQ(store.execute(QStringLiteral("UpDate People Set Note = 'n', Active = False Where Age > 30")), 3);
    // The rows left keep their places: neither the gap left by the delete nor the update reorders
    // them.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Name, Note, Active from People")),
              (QStringList{"Zhang|n|false", "li|n|false", "Wang Wu|n|false"}));
}

// Refusal has to be complete. A text is not run up to the point where it stops making sense.
TEST_F(Dialect, RefusesWhatItCannotRunAsOneStatement)
{
    // The second text begins with a valid delete, so running the part before the semicolon would
    // empty the table. The others use forms the dialect does not take, or leave a bracket or quote
    // open.
    const char *refused[] = {
        "select Name from People; select Age from People",
        "delete from People; drop table People",
        "select Name & 'x' from People",
        "select top 10 percent Name from People",
        "select top 1 Name from People union select Note from People",
        "update People set Name = 'x' where (Age = 1",
        "select Name from People where Name = 'open",
        "",
    };
    for (const char *statement : refused) {
        // Both entry points must refuse, because each takes statement texts from callers.
        EXPECT_THROW(store.execute(QString::fromUtf8(statement)), db::Error) << statement;
        EXPECT_THROW(store.query(QString::fromUtf8(statement)), db::Error) << statement;
    }
    // Five rows prove that neither call ran the leading delete.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select count(*) from People")), QStringList{"5"});
    // Statements that change the store are not run by query().
    EXPECT_THROW(store.query(QStringLiteral("delete from People")), db::Error);
    // The delete must be refused before it takes effect, not noticed afterwards.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select count(*) from People")), QStringList{"5"});
}

TEST_F(Dialect, ValuesAreBoundNeverPastedIn)
{
    // Pasted into the statement, this text would close the quote and make the condition true for
    // every row. Bound as a value it matches only the row that holds it.
    const QString name = QStringLiteral("x' or '1'='1");
    store.execute(QStringLiteral("insert into People (Name, Age) values (?, ?)"), {name, 7});
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Age from People where Name = ?"), {name}), QStringList{"7"});
    // Named parameters: any letter case, one name used twice, and "?" beside them.
    db::Parameters parameters;
    // set() gives the named value and add() the one for "?". The condition asks for age 25 or 24,
    // which only 张三 and ÄBC王 meet, and the "?" then excludes 张三.
    parameters.set(QStringLiteral("age"), 25).add(QStringLiteral("张三"));
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Name from People where (Age = :Age or Age + 1 = :AGE) and Name <> ?"),
                       parameters),
              QStringList{"ÄBC王"});
    // A name without a value is an error and is not taken as null. The number of values must also
    // match the number of "?" exactly, so one too many fails just as one too few does.
    EXPECT_THROW(store.query(QStringLiteral("select Name from People where Age = :missing")), db::Error);
    EXPECT_THROW(store.query(QStringLiteral("select Name from People where Age = ?"), {1, 2}), db::Error);
    EXPECT_THROW(store.query(QStringLiteral("select Name from People where Age = ? and Name = ?"), {1}), db::Error);
}

TEST_F(Dialect, DatesAreStoredInOneTextFormAndReadAsDates)
{
    store.execute(QStringLiteral("create table Events (Day date, At time, Moment datetime)"));
    const QString insert = QStringLiteral("insert into Events (Day, At, Moment) values (?, ?, ?)");
    store.execute(insert, {QDate(2024, 3, 1), QTime(8, 9, 10), QDateTime(QDate(2024, 3, 1), QTime(8, 9, 10))});
    // A moment at midnight, for which the stored text has no time part.
    store.execute(insert, {QDate(2024, 3, 2), db::Value(), QDateTime(QDate(2024, 3, 2), QTime(0, 0))});
    // Date texts in looser forms are rewritten to the stored form: 2024-3-5 7:08 becomes
    // 2024-03-05 07:08:00. Comparisons by text depend on this.
    store.execute(QStringLiteral("insert into Events (Day, Moment) values ('2024/3/5', '2024-3-5 7:08')"));
    // A text that is no date fails the insert, so the table keeps three rows.
    EXPECT_THROW(store.execute(QStringLiteral("insert into Events (Moment) values ('soon')")), db::Error);

    // LCASE makes each column a computed one, which shows the text as stored instead of a date or
    // time value.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select LCASE(Day), LCASE(At), LCASE(Moment) from Events")),
              (QStringList{"2024-03-01|08:09:10|2024-03-01 08:09:10", "2024-03-02|null|2024-03-02",
                           "2024-03-05|null|2024-03-05 07:08:00"}));
    // Read directly, the columns give date and time values according to their declared types.
    const db::ResultSet result = store.query(QStringLiteral("select Day, At, Moment from Events"));
    EXPECT_EQ(result.rows[0][0], db::Value(QDate(2024, 3, 1)));
    EXPECT_EQ(result.rows[0][1], db::Value(QTime(8, 9, 10)));
    EXPECT_EQ(result.rows[0][2], db::Value(QDateTime(QDate(2024, 3, 1), QTime(8, 9, 10))));
    // The stored text is only 2024-03-02, but a datetime column still gives a full date and time,
    // at midnight.
    EXPECT_EQ(result.rows[1][2], db::Value(QDateTime(QDate(2024, 3, 2), QTime(0, 0))));
    // A date and the same day's midnight are the same moment to the store.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Day from Events where Moment = ?"), {QDate(2024, 3, 2)}),
              QStringList{"2024-03-02"});
    // The midnight row must count as earlier than one second past midnight. It does so as text
    // too, since 2024-03-02 is a prefix of 2024-03-02 00:00:01 and a prefix sorts first. With the
    // row of 1 March that makes two.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select count(*) from Events where Moment < ?"),
                       {QDateTime(QDate(2024, 3, 2), QTime(0, 0, 1))}),
              QStringList{"2"});
}

// A result can write back when it carries a resolver; a null resolver marks it as read only.
TEST_F(Dialect, OnlySelectsOverOneTableCanWriteBack)
{
    const db::ResultSet all = store.query(QStringLiteral("select * from People"));
    // An assertion, because the checks on row keys below mean little for a result that cannot
    // write back.
    ASSERT_NE(all.resolver, nullptr);
    EXPECT_EQ(all.fields.size(), 6u); // the row key is no field
    // The keys travel beside the rows, one per row, so that a changed row can be found again in
    // the table.
    EXPECT_EQ(all.rowKeys.size(), all.rows.size());
    // An alias, a computed column and a condition do not stand in the way, as every result row
    // still comes from one table row.
    EXPECT_NE(store.query(QStringLiteral("select p.Name, Age * 2 from People as p where Age > 1")).resolver, nullptr);
    // In these a result row may join, merge or summarise several table rows, so there is no single
    // row to write to.
    const char *readOnly[] = {
        "select a.Name from People a, People b where a.ID = b.ID",
        "select count(*) from People",
        "select distinct Name from People",
        "select Age, count(*) from People group by Age",
        "select Name from People union select Note from People",
    };
    for (const char *statement : readOnly)
        EXPECT_EQ(store.query(QString::fromUtf8(statement)).resolver, nullptr) << statement;
}

} // namespace
