// Importing tables into a system below its dialog: the source of each file
// type, the fields a table becomes, the checks that refuse a table before
// anything is written, and a table imported from a FoxPro folder and from
// an Access database with its rows, its renamed rowid column, positions for
// the users' rights and fresh row keys; a table that fails part-way leaves
// nothing of itself.
#include "tests/support/CaseNames.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SystemFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/text/Gbk.h"
#include "store/ImportSources.h"
#include "store/RowKeys.h"
#include "store/TIM.h"
#include "store/TableImport.h"
#include "store/Unit_Initialize.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace SystemImport;

const QString accessFolder = QStringLiteral(ACCESS_DATA_DIR);

// The source tables lie in foxFolder or in the Access sample, and the target is the system of the
// fixture. Tests call the import functions directly and then compare the metadata store, the free
// tables and the row key registry, which have to agree with each other.
class SystemImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The system is made current first, because the registry built next is given no system as
        // an argument.
        system.makeCurrent();
        RowKeys::BuildRowIDRegistry();
        const db::Connection fox(TIM().BuildVfpConnectionString(foxFolder.path()));
        // The column rowid is there to clash with the RowID column that an imported table
        // receives. The other columns bring in text, decimals and a memo.
        fox.execute(QStringLiteral("create table `货物` (`rowid` Integer, `名称` Char(30), `单价` Numeric(10,2), "
                                   "`说明` Memo null)"));
        // Row 3, for example, holds 103, 货3, 4.5 and 说明3. The import test looks for these values
        // in the copy.
        for (int i = 1; i <= 3; ++i)
            fox.execute(QStringLiteral("insert into `货物` values (?, ?, ?, ?)"),
                        {100 + i, QStringLiteral("货%1").arg(i), 1.5 * i, QStringLiteral("说明%1").arg(i)});
    }

    Source fox() const { return MakeSource(FileType::FoxProFolder, foxFolder.path(), {}); }
    static Source access() { return MakeSource(FileType::AccessFile, accessFolder, QStringLiteral("nwind.mdb")); }

    // Turns each row into one string with its cells joined by bars, so whole results can be
    // compared as lists. A row of "a" and null becomes a|null, which keeps null apart from an
    // empty text.
    QStringList column(const QString &sql, const db::Parameters &parameters = {}) const
    {
        QStringList values;
        for (const auto &row : system.connection().query(sql, parameters).rows) {
            QStringList cells;
            for (const db::Value &cell : row)
                cells << (db::isNull(cell) ? QStringLiteral("null") : cell.toString());
            values << cells.join(u'|');
        }
        return values;
    }
    // What a refusal or a failed import must leave as it was.
    QStringList everything() const
    {
        // The snapshot joins the file names with the row counts of three metadata tables. A file
        // left behind or a metadata row not taken back changes one of its entries.
        return QDir(system.folder()).entryList(QDir::Files, QDir::Name)
            + column(QStringLiteral("select count(*) from TableName"))
            + column(QStringLiteral("select count(*) from TableField"))
            + column(QStringLiteral("select count(*) from TableInput"));
    }
    // Follows the order an import needs here: the name is entered in the metadata first, then the
    // table is imported, and its number is looked up by that name.
    int import(const Source &source, const QString &table)
    {
        AddTableNames(system.connectionString(), MetadataFixture::systemNumber, {table});
        ImportTable(source, table, system.connectionString(), system.dbfConnectionString(),
                    MetadataFixture::systemNumber);
        return TIM().GetTableNumber(system.connectionString(), table, MetadataFixture::systemNumber);
    }
    // The RowID column of the imported table: every key set, unique and
    // registered under the table's number.
    void expectFreshKeys(const QString &table, int tableNumber, qsizetype rows) const
    {
        // The set drops duplicates, so its size proves that the keys are unique: keys 5, 5 and 7
        // in three rows would leave two entries and fail the comparison at the end.
        std::set<qint32> keys;
        for (const auto &row : system.dbfConnection().query(QStringLiteral("select RowID from `%1`").arg(table)).rows) {
            // A null would otherwise be counted as the key 0. ASSERT leaves this helper, and the
            // calling test goes on.
            ASSERT_FALSE(db::isNull(row.at(0)));
            keys.insert(qint32(row.at(0).toInt()));
            EXPECT_TRUE(RowKeys::SystemRowIDRegistry()->contains(qint32(row.at(0).toInt()), tableNumber));
        }
        EXPECT_EQ(qsizetype(keys.size()), rows);
    }

    SystemFixture system;
    // The source folder is separate from the system's folder, so both can hold a table of the same
    // name, as the refusal test needs.
    QTemporaryDir foxFolder;
};

TEST_F(SystemImportTest, EachFileTypeGivesItsSource)
{
    // Nothing has to exist at these paths, as the checks compare just the kind, the path and the
    // connection text.
    const Source folder = MakeSource(FileType::SystemFolder, QStringLiteral("/data/工资"), {});
    EXPECT_EQ(folder.kind, FoxProSource);
    EXPECT_EQ(folder.path, QStringLiteral("/data/工资"));
    EXPECT_EQ(folder.connection, TIM().BuildVfpConnectionString(QStringLiteral("/data/工资")));
    EXPECT_EQ(MakeSource(FileType::FoxProFolder, QStringLiteral("/data/fox"), {}).connection,
              TIM().BuildVfpConnectionString(QStringLiteral("/data/fox")));
    // The semicolon in the folder name would end the value of Data Source, leaving /data/a. The
    // expected text therefore has the path in quotes.
    const Source file = MakeSource(FileType::AccessFile, QStringLiteral("/data/a;b"), QStringLiteral("n.mdb"));
    EXPECT_EQ(file.kind, AccessSource);
    EXPECT_EQ(file.path, QStringLiteral("/data/a;b/n.mdb"));
    EXPECT_EQ(file.connection, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/data/a;b/n.mdb\";"
                                              "Mode=Read;Persist Security Info=False"));
}

TEST_F(SystemImportTest, SourcesListTheirUserTables)
{
    // The names come without the .dbf ending, in the form that the other import functions take.
    EXPECT_EQ(SourceTableNames(fox()), QStringList{QStringLiteral("货物")});
    const QStringList tables = SourceTableNames(access());
    EXPECT_EQ(tables.size(), 9);
    EXPECT_TRUE(tables.contains(QStringLiteral("Orders")));
    for (const QString &name : tables)
        EXPECT_FALSE(name.startsWith(QStringLiteral("MSys"))) << name.toStdString();

    // A metadata store of ours is no Access database: opened as one, it
    // would not only be read.
    const QString plain = QDir(foxFolder.path()).filePath(QStringLiteral("plain.mdb"));
    db::createDatabase(plain, {});
    const Source store = MakeSource(FileType::AccessFile, foxFolder.path(), QStringLiteral("plain.mdb"));
    // Making the source succeeds even for such a file. The refusal comes when the source is opened
    // to list its tables.
    EXPECT_THROW(SourceTableNames(store), db::Error);
}

// Writes a field as name, title, width, decimals and a key mark, so a failed comparison shows
// whole fields. A field that is no row key ends with an empty part, as in 单价|单价|11|2|.
QStringList fieldLines(const std::vector<ImportField> &fields)
{
    QStringList lines;
    for (const ImportField &field : fields)
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(field.name, field.title)
                     .arg(field.width)
                     .arg(field.decimals)
                     .arg(field.rowKey ? QStringLiteral("key") : QString());
    return lines;
}

TEST_F(SystemImportTest, NumbersAreAsWideAsTheirPrecisionFromAFolderAnd20FromAccessAndTheRestEight)
{
    // The Numeric(10,2) column comes out 11 wide with 2 decimals. The integer, the text and the
    // memo take 8, whatever their size in the source, and the column named rowid is marked as the
    // key.
    EXPECT_EQ(fieldLines(ImportFields(fox(), QStringLiteral("货物"))),
              (QStringList{QStringLiteral("rowid|rowid|8|0|key"), QStringLiteral("名称|名称|8|0|"),
                           QStringLiteral("单价|单价|11|2|"), QStringLiteral("说明|说明|8|0|")}));
    const QStringList orders = fieldLines(ImportFields(access(), QStringLiteral("Orders")));
    // The exact count also protects the fixed indexes below.
    ASSERT_EQ(orders.size(), 14);
    EXPECT_EQ(orders[0], QStringLiteral("orderid|orderid|8|0|"));
    // The name requireddate has 12 letters, so the column name keeps the first 10 while the title
    // stays whole.
    EXPECT_EQ(orders[4], QStringLiteral("requiredda|requireddate|8|0|")) << "cut to the 10 bytes of a column name";
    EXPECT_EQ(orders[7], QStringLiteral("freight|freight|20|2|"));
}

// The texts are plain UTF-8 characters, so the table can be a constant array; the test turns them
// into QString where it uses them.
struct Refusal {
    const char *name;
    bool fromAccess;
    const char *table;
    const char *because; // a part of the message
};

// GoogleTest finds this function by the type of its argument and prints the case name. Without it,
// a failure would show the raw bytes of the struct.
void PrintTo(const Refusal &refusal, std::ostream *out) { *out << refusal.name; }

// Joins the fixture's SetUp with the parameter, so each refusal starts from a fresh system and a
// fresh source folder.
class ImportRefusal : public SystemImportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ImportRefusal, NamesTheTableAndWritesNothing)
{
    // The table is made before the snapshot, so it belongs to the state that must stay. Its name
    // is the one the first case tries to import.
    system.createTable(QStringLiteral("货物"), {{QStringLiteral("名称"), 0, 8}});
    const QStringList before = everything();
    const Source source = GetParam().fromAccess ? access() : fox();
    const QString table = QString::fromUtf8(GetParam().table);
    try {
        // The check runs without entering the name in the metadata first, since it has to decide
        // before anything is written.
        CheckImport(source, table, system.connectionString(), system.dbfConnectionString(),
                    MetadataFixture::systemNumber);
        // This line is reached just when no exception came. Another exception type would pass the
        // handler below and fail the test as well.
        FAIL() << "not refused";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("不能导入数据表“%1”").arg(table))) << error.what();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().because))) << error.what();
    }
    EXPECT_EQ(everything(), before);
}

const Refusal refusals[] = {
    {"a table of that name is in the system", false, "货物", "系统中已有"},
    {"a blank in the table name", true, "Order Details", "Order Details"},
    {"a letter GBK lacks", true, "Umsätze", "Umsätze"},
};

INSTANTIATE_TEST_SUITE_P(Checks, ImportRefusal, ::testing::ValuesIn(refusals), casenames::CaseName{});

TEST_F(SystemImportTest, AFoxProTableKeepsItsRowsAndItsRowidUnderATemporaryName)
{
    const QFile source(QDir(foxFolder.path()).filePath(QStringLiteral("货物.dbf")));
    const auto digest = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                              : QByteArray();
    };
    // The fingerprint is taken before the import and compared at the very end, so a change made by
    // any step in between would show.
    const QByteArray sourceBefore = digest(source.fileName());
    const int number = import(fox(), QStringLiteral("货物"));

    const QStringList fields = column(QStringLiteral("select Field_Name, FieldTitle, Field_width, Field_Digital, "
                                                     "FieldOrder from TableField where TableNumber = ?"),
                                      {number});
    ASSERT_EQ(fields.size(), 4);
    // The new name contains a number chosen by the import, so the test cannot know it beforehand.
    // It takes the part before the first bar and uses it in the checks and the query below.
    const QString renamed = fields[0].section(u'|', 0, 0);
    // The number runs from 1 to 9999 without leading zeros. In GBK the two characters take 4
    // bytes, so the longest name has 8 and stays below the 10 bytes of a column name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^临时[1-9][0-9]{0,3}$")).match(renamed).hasMatch())
        << renamed.toStdString();
    // The title takes the new name too, and the last part counts the fields from 1 in the order of
    // the source.
    EXPECT_EQ(fields, (QStringList{renamed + u'|' + renamed + QStringLiteral("|8|0|1"), QStringLiteral("名称|名称|8|0|2"),
                                   QStringLiteral("单价|单价|11|2|3"), QStringLiteral("说明|说明|8|0|4")}));
    EXPECT_EQ(column(QStringLiteral("select count(*) from TableInput where TableNumber = ?"), {number}),
              QStringList{QStringLiteral("4")});
    // Positions index the users' rights: each is set and held once.
    EXPECT_NE(column(QStringLiteral("select TablePosition from TableName where TableNumber = ?"), {number}),
              QStringList{QStringLiteral("null")});
    // The query is not limited to the new table, because positions must not repeat anywhere in the
    // system. Positions 1, 2 and 2 would leave a set of two against a list of three.
    const QStringList positions = column(QStringLiteral("select FieldPosition from TableField"));
    EXPECT_FALSE(positions.contains(QStringLiteral("null")));
    EXPECT_EQ(QSet<QString>(positions.begin(), positions.end()).size(), positions.size());

    // The renamed column still holds the source's numbers 101 to 103, so ordering by it makes
    // index 2 the row with 103.
    const db::ResultSet rows = system.dbfConnection().query(
        QStringLiteral("select `%1`, `名称`, `单价`, `说明` from `货物` order by `%1`").arg(renamed));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[2].at(0).toInt(), 103);
    EXPECT_EQ(rows.rows[2].at(1).toString(), QStringLiteral("货3"));
    EXPECT_DOUBLE_EQ(rows.rows[2].at(2).toDouble(), 4.5);
    EXPECT_EQ(rows.rows[2].at(3).toString(), QStringLiteral("说明3"));
    // The keys are checked in the added RowID column, which stands beside the renamed one and does
    // not take over its values.
    expectFreshKeys(QStringLiteral("货物"), number, 3);
    EXPECT_EQ(digest(source.fileName()), sourceBefore) << "the source is only read";
}

TEST_F(SystemImportTest, AnAccessTableIsCopiedIntoANewFreeTable)
{
    const int number = import(access(), QStringLiteral("Customers"));
    const db::ResultSet source =
        db::Connection(access().connection).query(QStringLiteral("select * from `Customers`"));
    // Access names arrive in lower case and cut to 10 letters, so CompanyName has to be asked for
    // as companynam.
    const db::ResultSet copied = system.dbfConnection().query(
        QStringLiteral("select customerid, companynam, fax from `Customers`"));
    // The loop below counts by the source and reads the copy at the same index, so the sizes have
    // to match first.
    ASSERT_EQ(copied.rows.size(), source.rows.size());
    ASSERT_EQ(source.rows.size(), 91u);
    // Free tables hold GBK, which lacks some Latin letters of the source.
    const auto asStored = [](const db::Value &value) { return text::fromGbk(text::toGbk(value.toString())); };
    // Neither query is ordered, so the comparison also demands that the import keeps the order of
    // the source rows.
    for (std::size_t row = 0; row < source.rows.size(); ++row) {
        EXPECT_EQ(copied.rows[row].at(0).toString(), asStored(source.rows[row].at(0)));
        EXPECT_EQ(copied.rows[row].at(1).toString(), asStored(source.rows[row].at(1)));
        // The copy was asked for three columns, while the source gives all of them. Fax is the
        // eleventh there, which is index 10.
        EXPECT_EQ(copied.rows[row].at(2).toString(), asStored(source.rows[row].at(10)));
    }
    expectFreshKeys(QStringLiteral("Customers"), number, qsizetype(source.rows.size()));
}

TEST_F(SystemImportTest, CounterAnd16BitColumnsOfAnAccessTableBecomeIntegerColumns)
{
    const int number = import(access(), QStringLiteral("Products"));
    const db::ResultSet source = db::Connection(access().connection)
                                     .query(QStringLiteral("select * from `Products`"));
    // Both longer names are cut to 10 letters here: UnitsInStock becomes unitsinsto and
    // ReorderLevel becomes reorderlev.
    const db::ResultSet copied = system.dbfConnection().query(
        QStringLiteral("select productid, unitsinsto, reorderlev from `Products`"));
    ASSERT_EQ(source.rows.size(), 77u);
    ASSERT_EQ(copied.rows.size(), source.rows.size());
    for (std::size_t row = 0; row < source.rows.size(); ++row) {
        EXPECT_EQ(copied.rows[row].at(0).toInt(), source.rows[row].at(0).toInt());
        // The indexes 6 and 8 are the places of these two columns in the full row of the source.
        EXPECT_EQ(copied.rows[row].at(1).toInt(), source.rows[row].at(6).toInt());
        EXPECT_EQ(copied.rows[row].at(2).toInt(), source.rows[row].at(8).toInt());
    }
    expectFreshKeys(QStringLiteral("Products"), number, qsizetype(source.rows.size()));
}

TEST_F(SystemImportTest, ATableThatFailsPartWayLeavesNothingOfItself)
{
    // Large enough that the limit below leaves room for the metadata store.
    const QString large = QDir(foxFolder.path()).filePath(QStringLiteral("大表.dbf"));
    dbf::Table::create(large, {{QStringLiteral("名称"), 'C', 20, 0, false, false}});
    dbf::TableAppender rows(large);
    // The longest text, 第29999行, needs 9 bytes in GBK and fits into the field of 20.
    for (int i = 0; i < 30000; ++i)
        rows.add({QStringLiteral("第%1行").arg(i)});
    rows.write();
    // The snapshot is taken before the name is entered, so the failed import also has to remove
    // that entry for the comparison below to hold.
    const QStringList before = everything();
    // The copy fits, the copy with its RowID column does not.
    const qint64 size = QFileInfo(large).size();
    AddTableNames(system.connectionString(), MetadataFixture::systemNumber, {QStringLiteral("大表")});
    // The number has to be read now, since the entry it belongs to is expected to be gone after
    // the failure.
    const int number = TIM().GetTableNumber(system.connectionString(), QStringLiteral("大表"),
                                            MetadataFixture::systemNumber);
    {
        // One more byte in each of the 30000 rows already adds 30000 bytes, far beyond the 1000
        // allowed on top, so adding a column must fail. The block ends the limit before the checks
        // below run.
        const FileSizeLimit limit(rlim_t(size + 1000));
        EXPECT_THROW(ImportTable(fox(), QStringLiteral("大表"), system.connectionString(),
                                 system.dbfConnectionString(), MetadataFixture::systemNumber),
                     db::Error);
    }
    EXPECT_EQ(everything(), before);
    const RowKeys::KeyPairRegistry &registry = *RowKeys::SystemRowIDRegistry();
    // The system had no rows with keys before, so an empty registry shows that no key of the
    // failed table stayed registered.
    EXPECT_EQ(registry.dataSet().recordCount(), 0) << number;
}

} // namespace
