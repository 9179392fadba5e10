// The pieces of a data import below its wizard: the connection texts of the
// sources, the staging types, the staging table (its free name, positional
// columns, keys and removal) and the statements run by the free-table
// engine on a real folder.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "store/ImportSource.h"
#include "store/ImportStaging.h"
#include "store/ImportStatements.h"
#include "store/TIM.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using db::FieldKind;
using ImportStatements::Condition;
using ImportStatements::TargetColumn;

// One field of a source and the column type it gets in the staging table. The name becomes part of
// the test's name.
struct StagingCase {
    const char *name;
    FieldKind kind;
    int size;
    // When true, size counts characters and is doubled to bytes, since a GBK character can take
    // two. When false, size is already in bytes.
    bool inCharacters;
    // The type begins with a space, ready to follow a column name. An empty text means the kind
    // cannot be staged.
    const char *type;
};

class StagingTypes : public ::testing::TestWithParam<StagingCase> {};

TEST_P(StagingTypes, CountGbkBytesAndStageWhatHasAType)
{
    const StagingCase &c = GetParam();
    EXPECT_EQ(ImportSource::stagingType(c.kind, c.size, c.inCharacters), QString::fromUtf8(c.type));
}

// The Char limit is 254 bytes: 127 characters double to 254 and still fit, while 128 characters
// make 256 and become Memo, as do 255 plain bytes. The integer, currency and picture kinds have
// fixed types, so their size of 0 plays no part.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StagingTypes,
    ::testing::Values(StagingCase{"bytes", FieldKind::FixedChar, 8, false, " Char(8)"},
                      StagingCase{"characters_twice", FieldKind::WideString, 10, true, " Char(20)"},
                      StagingCase{"widest_characters", FieldKind::WideString, 127, true, " Char(254)"},
                      StagingCase{"too_wide_is_memo", FieldKind::WideString, 128, true, " Memo"},
                      StagingCase{"bytes_255_is_memo", FieldKind::String, 255, false, " Memo"},
                      StagingCase{"small_integer", FieldKind::SmallInt, 0, false, " integer"},
                      StagingCase{"byte", FieldKind::Word, 0, false, " integer"},
                      StagingCase{"counter", FieldKind::AutoInc, 0, false, " integer"},
                      StagingCase{"currency", FieldKind::Currency, 0, false, " Numeric(14,2)"},
                      StagingCase{"picture", FieldKind::Graphic, 0, false, " General"},
                      StagingCase{"time_has_none", FieldKind::Time, 0, false, ""},
                      StagingCase{"binary_has_none", FieldKind::Blob, 0, false, ""}),
    casenames::CaseName());

// One kind of source with its credentials and the exact connection text expected for it.
struct ConnectionCase {
    const char *name;
    ImportSource::Kind kind;
    const char *user;
    const char *password;
    const char *text;
};

class ConnectionTexts : public ::testing::TestWithParam<ConnectionCase> {};

// The path contains a semicolon, which also separates the parts of a connection text, so a text
// that carries the whole path has to quote it. The FoxPro and Paradox forms name only the folder,
// /d, and leave the file out.
TEST_P(ConnectionTexts, AreTheReadersForms)
{
    const ConnectionCase &c = GetParam();
    EXPECT_EQ(ImportSource::connectionText(c.kind, QStringLiteral("/d/a;b.x"), QString::fromUtf8(c.user),
                                           QString::fromUtf8(c.password)),
              QString::fromUtf8(c.text));
}

// Blank credentials count as none: the user " " adds no User ID, and the password "  " selects the
// plain ReadWrite form. A password is quoted when it needs to be, so p;w gets quotes and pw does
// not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConnectionTexts,
    ::testing::Values(
        ConnectionCase{"access_user", ImportSource::Access, "sa", "pw",
                       "Provider=Microsoft.Jet.OLEDB.4.0;User ID=sa;Data Source=\"/d/a;b.x\";Mode=Share Deny None;"
                       "Jet OLEDB:Database Password=pw;Jet OLEDB:SFP=False"},
        ConnectionCase{"access_password", ImportSource::Access, " ", "p;w",
                       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/d/a;b.x\";Mode=Share Deny None;"
                       "Jet OLEDB:Database Password=\"p;w\";Jet OLEDB:SFP=False"},
        ConnectionCase{"access_plain", ImportSource::Access, "", "  ",
                       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/d/a;b.x\";Mode=ReadWrite;"
                       "Persist Security Info=False"},
        ConnectionCase{"foxpro", ImportSource::FoxPro, "", "",
                       "Provider=VFPOLEDB.1;Data Source=/d;Password=\"\";Collating Sequence=MACHINE"},
        ConnectionCase{"excel", ImportSource::Excel, "", "",
                       "Driver={Microsoft Excel Driver (*.xls)};DriverID=790;Dbq=\"/d/a;b.x\";"},
        ConnectionCase{"paradox", ImportSource::Paradox, "", "",
                       "Driver={Microsoft Paradox Driver (*.db)};DriverID=538;Fil=Paradox 5.X;DefaultDir=/d;"
                       "Dbq=/d;CollatingSequence=ASCII;"}),
    casenames::CaseName());

// The extension alone decides the kind, in upper, lower or mixed case. An extension that belongs
// to no source, such as txt, gives a result that tests false.
TEST(ImportSourceKinds, FollowTheExtensionWhateverItsCase)
{
    EXPECT_EQ(ImportSource::kindOfFile(QStringLiteral("/x/工资.DBF")), ImportSource::FoxPro);
    EXPECT_EQ(ImportSource::kindOfFile(QStringLiteral("a.Xls")), ImportSource::Excel);
    EXPECT_EQ(ImportSource::kindOfFile(QStringLiteral("a.db")), ImportSource::Paradox);
    EXPECT_EQ(ImportSource::kindOfFile(QStringLiteral("a.mdb")), ImportSource::Access);
    EXPECT_FALSE(ImportSource::kindOfFile(QStringLiteral("a.txt")));
}

// A free-table folder with a source table 源 and a target table 工资.
class ImportFolder : public ::testing::Test {
protected:
    // Runs before each test on a new folder, so tests can create tables and count files without
    // seeing one another's leftovers.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The tests address source columns by position from 0: 姓名 is 0, 金额 is 1, RowID is 2 and 日期
        // is 3. Changing this order changes what the conditions and mappings below refer to.
        connection().execute(QStringLiteral("create table `源` (`姓名` C(8) null, `金额` N(10,2) null, "
                                            "`RowID` I null, `日期` D null)"));
        const db::Connection source = connection();
        // The amounts lie on both sides of the limits 100, 500 and 600 used in the conditions.
        // RowID is 9 in each row, so a key copied from the source cannot be mistaken for one given
        // out during staging.
        for (const auto &[name, amount] :
             std::vector<std::pair<QString, double>>{{QStringLiteral("甲"), 50}, {QStringLiteral("乙"), 150},
                                                     {QStringLiteral("丙"), 499.5}, {QStringLiteral("丁"), 700}})
            source.execute(QStringLiteral("insert into `源` (`姓名`, `金额`, `RowID`) values (?, ?, 9)"),
                           {name, amount});
        // The column names differ from the source in part (名字 for 姓名), so values arrive through
        // the mapping and not through equal names.
        connection().execute(QStringLiteral("create table `工资` (`RowID` I null, `名字` C(8) null, "
                                            "`金额` N(10,2) null, `在职` L null, `入职` D null)"));
    }

    QString dbf() const { return TIM().BuildVfpConnectionString(folder.path()); }
    // Each call opens its own connection to the folder, so a check reads what the tables hold
    // rather than the state of the connection that wrote them.
    db::Connection connection() const { return db::Connection(dbf()); }
    // Returns the source table already opened and owned by the caller. In a call such as
    // fill(*source(), ...) the temporary owner lives until the whole call has ended, so the table
    // stays valid while it is read.
    std::unique_ptr<db::Table> source() const
    {
        auto table = std::make_unique<db::Table>(dbf());
        table->setTableName(QStringLiteral("源"));
        table->open();
        return table;
    }
    // Turns each result row into one line with cells joined by a bar, for example 甲|50|9|100. Null
    // is written out as a word so that it differs from an empty text.
    QStringList rows(const QString &sql) const
    {
        QStringList lines;
        for (const std::vector<db::Value> &row : connection().query(sql).rows) {
            QStringList cells;
            for (const db::Value &cell : row)
                cells << (db::isNull(cell) ? QStringLiteral("null") : cell.toString());
            lines << cells.join(u'|');
        }
        return lines;
    }
    // Sorted by name, so two listings can be compared directly to see whether a file was added or
    // left behind.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(ImportFolder, StagingTakesAFreeNameAndGoesWithItsFiles)
{
    // A lone memo file, with no table beside it and in different case, is enough to make the name
    // Temp taken. The staging table must then move on to Temp1.
    QFile taken(folder.filePath(QStringLiteral("TEMP.fpt")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QStringList before = files();
    {
        // The inner block ends the life of the staging object before the files are listed again,
        // because its destructor is what removes the table.
        ImportStaging staging(dbf());
        EXPECT_EQ(staging.tableName(), QStringLiteral("Temp1"));
        // The key function is called once for each staged row, in row order, so four rows receive
        // 100 to 103.
        qint32 next = 100;
        staging.fill(*source(), false, [&next] { return next++; });
        // C1 to C3 are the source columns by position. The source's own RowID arrives as C3 with
        // its value 9, while the staging table's RowID holds the new key.
        EXPECT_EQ(rows(QStringLiteral("select `C1`, `C2`, `C3`, `RowID` from `Temp1`")),
                  (QStringList{QStringLiteral("甲|50|9|100"), QStringLiteral("乙|150|9|101"),
                               QStringLiteral("丙|499.5|9|102"), QStringLiteral("丁|700|9|103")}));
    }
    EXPECT_EQ(files(), before);
}

TEST_F(ImportFolder, AColumnWithoutStagingTypeIsRefusedByNameBeforeAnythingIsWritten)
{
    db::Table picture(dbf());
    // NOCPTRANS marks the character column as binary, a kind for which there is no staging type.
    connection().execute(QStringLiteral("create table `二进制` (`码` C(4) NOCPTRANS null)"));
    picture.setTableName(QStringLiteral("二进制"));
    picture.open();
    // Taken after the binary table exists, so that its files are not counted as a change.
    const QStringList before = files();
    ImportStaging staging(dbf());
    try {
        staging.fill(picture, false);
        FAIL() << "a binary column was staged";
    } catch (const db::Error &error) {
        // The message must name the column, so the user can tell which one stopped the import.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("码")));
    }
    // The staging object is still alive here. An unchanged listing therefore means that neither
    // its constructor nor the refused fill created a file, rather than that cleanup removed one.
    EXPECT_EQ(files(), before);
}

TEST_F(ImportFolder, AppendTakesSourcesDefaultsAndKeysOfTheMatchingRows)
{
    ImportStaging staging(dbf());
    qint32 next = 1;
    // Keys are given to the four staged rows before any condition is applied, so 乙 and 丙 hold 2
    // and 3.
    staging.fill(*source(), false, [&next] { return next++; });
    // ">" 100 And, "<" 500 Or: the second connector is not used.
    const std::vector<Condition> conditions{{1, FieldKind::BCD, QStringLiteral(">"), QStringLiteral("100"),
                                             QStringLiteral("And")},
                                            {1, FieldKind::BCD, QStringLiteral("<"), QStringLiteral("500"),
                                             QStringLiteral("Or")}};
    // The last number of a target column is the source position, and -1 means that no source
    // column is mapped. An unmapped logical column is then filled with true and a date column with
    // today's date. 金额 is not listed at all, so it stays null.
    const ImportStatements::Statement append = ImportStatements::appendStatement(
        QStringLiteral("工资"), staging.tableName(),
        {{QStringLiteral("名字"), FieldKind::FixedChar, 0}, {QStringLiteral("在职"), FieldKind::Boolean, -1},
         {QStringLiteral("入职"), FieldKind::Date, -1}},
        conditions);
    // Of the amounts 50, 150, 499.5 and 700, two lie above 100 and below 500.
    EXPECT_EQ(connection().execute(append.sql, append.values), 2);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(rows(QStringLiteral("select `RowID`, `名字`, `金额`, `在职`, `入职` from `工资`")),
              (QStringList{QStringLiteral("2|乙|null|true|") + today, QStringLiteral("3|丙|null|true|") + today}));
}

TEST_F(ImportFolder, AndBindsMoreTightlyThanOr)
{
    // 金额 < 100 or 金额 > 600 and 姓名 = 丁: 甲 and 丁, not every row above 600.
    connection().execute(QStringLiteral("insert into `源` (`姓名`, `金额`) values ('戊', 800)"));
    ImportStaging staging(dbf());
    staging.fill(*source(), false, [] { return 1; });
    // Each connector joins its condition to the next one. Read strictly from left to right, the
    // list would mean (below 100 or above 600) and 丁, which would lose 甲.
    const std::vector<Condition> conditions{
        {1, FieldKind::BCD, QStringLiteral("<"), QStringLiteral("100"), QStringLiteral("Or")},
        {1, FieldKind::BCD, QStringLiteral(">"), QStringLiteral("600"), QStringLiteral("And")},
        {0, FieldKind::FixedChar, QStringLiteral("="), QStringLiteral("丁"), QStringLiteral("And")}};
    const ImportStatements::Statement append = ImportStatements::appendStatement(
        QStringLiteral("工资"), staging.tableName(), {{QStringLiteral("名字"), FieldKind::FixedChar, 0}}, conditions);
    connection().execute(append.sql, append.values);
    EXPECT_EQ(rows(QStringLiteral("select `名字` from `工资` order by `名字`")),
              (QStringList{QStringLiteral("丁"), QStringLiteral("甲")}));
}

TEST_F(ImportFolder, UpdateSetsTheMappedColumnsOfRelatedRowsOnly)
{
    // 乙 has a partner in the source and 己 has none, so the second row shows that an unrelated row
    // keeps its values.
    connection().execute(QStringLiteral("insert into `工资` (`RowID`, `名字`, `金额`) values (1, '乙', 1)"));
    connection().execute(QStringLiteral("insert into `工资` (`RowID`, `名字`, `金额`) values (2, '己', 2)"));
    ImportStaging staging(dbf());
    staging.fill(*source(), false);
    // The pair 名字 and 0 relates the target's name to source column 0. The condition filters the
    // staged rows: 乙 passes with 150. Unlike an append, an update gives no default to a column
    // mapped to -1, so 在职 stays null.
    const ImportStatements::Statement update = ImportStatements::updateStatement(
        QStringLiteral("工资"), staging.tableName(),
        {{QStringLiteral("金额"), FieldKind::BCD, 1}, {QStringLiteral("在职"), FieldKind::Boolean, -1}},
        {{QStringLiteral("名字"), 0}},
        {{1, FieldKind::BCD, QStringLiteral(">"), QStringLiteral("100"), QStringLiteral("And")}});
    connection().execute(update.sql, update.values);
    EXPECT_EQ(rows(QStringLiteral("select `RowID`, `金额`, `在职` from `工资` order by `RowID`")),
              (QStringList{QStringLiteral("1|150|null"), QStringLiteral("2|2|null")}));
}

// A content that cannot be read as the column's kind gives no value. 2024 is a leap year and 2023
// is not, so the same day is accepted once and refused once. Text columns take 十二 as it is, an
// integer column does not, and a picture column has no comparable value.
TEST(ImportConditions, ReadTheContentAsTheColumnsKind)
{
    EXPECT_TRUE(ImportStatements::conditionValue(FieldKind::BCD, QStringLiteral("12.5")));
    EXPECT_FALSE(ImportStatements::conditionValue(FieldKind::Integer, QStringLiteral("十二")));
    EXPECT_TRUE(ImportStatements::conditionValue(FieldKind::Date, QStringLiteral("2024-02-29")));
    EXPECT_FALSE(ImportStatements::conditionValue(FieldKind::Date, QStringLiteral("2023-02-29")));
    EXPECT_TRUE(ImportStatements::conditionValue(FieldKind::FixedChar, QStringLiteral("十二")));
    EXPECT_FALSE(ImportStatements::conditionValue(FieldKind::Graphic, QStringLiteral("x")));
}

} // namespace
