// The tables of a system's metadata store as the new-system command makes
// them, their catalog, and the store's promises for counters and logical
// columns.
#include "StoreFixture.h"

#include "platform/db/Error.h"
#include "platform/db/FieldKind.h"

#include "tests/support/CaseNames.h"
#include "tests/support/FieldKindNames.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>

namespace {

// The 42 columns shared by the two MemoTableInput tables and the two TableInput tables. The text
// has no closing bracket and no comma at either end; each statement adds what it needs. The column
// counts and indexes below depend on this list, so a column added or moved here changes them.
const QString conditionColumns = QStringLiteral(
    "IsAutoNo bit, AutoInc short, StartAutoNo integer, InsertZero bit, IsTwoPartNo bit, BeforeChange bit, "
    "BeforeAutoNo byte, IsEnum bit, IsEnumTable bit, EnumTableID integer, EnumFieldID integer, "
    "IsENumString bit, EnumValue text, IsEnumMemoTable bit, ENumMemoTableNumber integer, "
    "EnumMemoTableFieldNumber integer, EnumMemoTableCondition varchar(255), IsFill bit, IsFillOther bit, "
    "RelationFieldID integer, OtherTableID integer, FillFieldID integer, TRelationFieldID integer, "
    "SRelationFieldID integer, IsMatch bit, MatchTID integer, MatchRFID integer, MatchFID integer, "
    "ReplaceF byte, DMRecord bit, DMCondi varchar(50), DMValue varchar(50), IsRange bit, MinValue real, "
    "MaxValue real, IsAutoInput bit, AISTableID integer, AISFieldID integer, AICondition integer, "
    "DenyReadWrite bit, DenyRepeat bit, DenyShow bit");

// Ends with a comma and a blank so that conditionColumns can follow directly. This and
// conditionColumns must stay above metadataTables, which is built from both at start-up: objects
// in one source file are initialised from top to bottom.
const QString memoInputKeys = QStringLiteral(
    "SystemNumber integer, TableNumber integer, FieldNumber integer, MemoTableNumber integer, "
    "MemoTableFieldNumber integer, ");

// The sixteen statements, in the order the new-system command runs them.
const QStringList metadataTables = {
    QStringLiteral("Create Table Collect (SystemNumber integer, TableNumber integer, CTableID Counter primary key, "
                   "CollectTableName varchar(50), Expression text, ValueFields varchar(255), "
                   "ValueFormatS varchar(255), CTPosition short)"),
    QStringLiteral("Create Table MemoTableField (SystemNumber integer, TableNumber integer, FieldNumber integer, "
                   "MemoTableNumber integer, MemoTableFieldNumber Counter primary key, "
                   "MemoTableFieldName varchar(50), MFieldTitle varchar(50), MDisplayWidth short, "
                   "MFieldOrder short, MFieldwidth short, MFieldDigital byte, MFieldPosition short)"),
    QStringLiteral("Create Table MemoTableInput (") + memoInputKeys + conditionColumns + u')',
    QStringLiteral("Create Table MemoTableInputCur (") + memoInputKeys + conditionColumns + u')',
    QStringLiteral("Create Table MemoTableName (SystemNumber integer, TableNumber integer, FieldNumber integer, "
                   "MemoTableNumber Counter primary key, MemoTableName varchar(50))"),
    QStringLiteral("Create Table MemoTableSort (SystemNumber integer, TableNumber integer, FieldNumber integer, "
                   "MemoTableFieldNumber integer, SortType varchar(4))"),
    QStringLiteral("Create Table Operat (User_id integer, SystemNumber integer, OperatTable text, "
                   "OperatField text, OperatCollect text, OperatReport text, OperatHTable bit, "
                   "OperatHCollect bit, OperatHReport bit)"),
    QStringLiteral("Create Table RelatingTable (SystemNumber integer, MasterTableID integer, "
                   "MasterFieldID integer, DetailTableID integer, DetailFieldID integer, AutoInsert bit)"),
    QStringLiteral("Create Table RelatingUpdate (SystemNumber integer, MasterTableID integer, "
                   "MasterFieldID integer, DetailTableID integer, DetailFieldID integer, UpdateResult byte, "
                   "DeleteResult byte)"),
    QStringLiteral("Create Table ReportName (SystemNumber integer, TableNumber integer, CTableID integer, "
                   "Condition varchar(255), ReportName varchar(255), ReportPosition short)"),
    QStringLiteral("Create Table TableField (SystemNumber integer, TableNumber integer, "
                   "FieldNumber Counter primary key, Field_Name varchar(50), FieldTitle varchar(50), "
                   "DisplayWidth short, FieldOrder integer, Field_width short, Field_Digital byte, "
                   "FieldPosition integer)"),
    QStringLiteral("Create Table TableInput (SystemNumber integer, TableNumber integer, FieldNumber integer, ")
        + conditionColumns + u')',
    QStringLiteral("Create Table TableInputCur (SystemNumber integer, TableNumber integer, FieldNumber integer, ")
        + conditionColumns + u')',
    QStringLiteral("Create Table TableName (SystemNumber integer, TableNumber Counter primary key, "
                   "TableName varchar(50), AutoCalcSum bit, DenyWrite bit, TablePosition short)"),
    QStringLiteral("Create Table TablesExpressionManager (SystemNumber integer, TableNumber integer, "
                   "FieldNumber integer, MemoTableFieldNumber integer, ExpressionID integer, "
                   "TablesNumber integer, Expression text, Expression_Condition text)"),
    QStringLiteral("Create Table TableSort (SystemNumber integer, TableNumber integer, FieldNumber integer, "
                   "SortType varchar(4))"),
};

// Each test has its own store with the sixteen empty tables, so rows written by one test are not
// seen by another.
class MetadataTables : public StoreTest {
protected:
    db::Connection store = newStore(metadataTables);
};

TEST_F(MetadataTables, CatalogListsTheSixteenTablesInCreationOrderWithTheirColumns)
{
    // Compared as a whole, so an extra table listed by the store, such as one of its internal
    // ones, would fail here as well.
    const QStringList expected = {
        "Collect", "MemoTableField", "MemoTableInput", "MemoTableInputCur", "MemoTableName", "MemoTableSort",
        "Operat", "RelatingTable", "RelatingUpdate", "ReportName", "TableField", "TableInput", "TableInputCur",
        "TableName", "TablesExpressionManager", "TableSort"};
    EXPECT_EQ(store.tables(), expected);
    // In step with the names above. The 47 is 5 key columns plus the 42 shared ones, the 45 is 3
    // plus 42.
    const std::vector<size_t> columnCounts = {8, 12, 47, 47, 5, 5, 9, 6, 7, 6, 10, 45, 45, 6, 8, 4};
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(store.columns(expected[i]).size(), columnCounts[static_cast<size_t>(i)]) << expected[i].toStdString();
    // An unknown table is an error and not an empty column list, which lets callers tell a wrong
    // name from a table without columns.
    EXPECT_THROW(store.columns(QStringLiteral("NoSuchTable")), db::Error);
}

// What one declared column must look like from both sides: in the catalog that columns() gives,
// and as a field of a query on its table.
struct ColumnCase {
    const char *table;
    // Counts from 0 in the order of the declaration. MinValue is the 34th shared column and
    // follows 3 keys in TableInput, hence 3 + 33 = 36.
    int index;
    const char *name;
    // The catalog's type number. It does not tell a counter from a plain integer, as both have 3;
    // only the field kind does.
    int adoType;
    // The declared length for varchar columns and 0 for the other types. The field's size must be
    // the same number.
    int definedSize;
    // Not zero just for the number columns: 10 for integer and counter, 7 for real, 5 for short, 3
    // for byte.
    int precision;
    // False here only for the counter, which is the primary key.
    bool nullable;
    db::FieldKind kind;
};

// Spells out the whole expectation, so a failure can be read without looking up the case in the
// list.
void PrintTo(const ColumnCase &c, std::ostream *out)
{
    *out << c.table << " column " << c.index << " " << c.name << ": type " << c.adoType << ", size " << c.definedSize
         << ", precision " << c.precision << (c.nullable ? ", null" : ", not null") << ", "
         << casenames::kindName(c.kind);
}

// The cases only read the catalog and query empty tables, so one store can serve them all.
// Building sixteen tables again for each case would only cost time.
class MetadataColumn : public ::testing::TestWithParam<ColumnCase> {
protected:
    static void SetUpTestSuite() { metadata.make(metadataTables); }
    static void TearDownTestSuite() { metadata.reset(); }
    // Static because SetUpTestSuite() runs without a fixture object, and inline so that no
    // separate definition is needed.
    static inline SharedStore metadata;
};

TEST_P(MetadataColumn, CatalogAndFieldAgreeWithTheDeclaration)
{
    const ColumnCase &c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    const db::Connection &store = *metadata;
    // at() throws on an index past the end, so a wrong index in a case fails the test and does not
    // read outside the list.
    const db::ColumnInfo column = store.columns(table).at(static_cast<size_t>(c.index));
    EXPECT_EQ(column.name, QString::fromLatin1(c.name));
    EXPECT_EQ(column.type, c.adoType);
    EXPECT_EQ(column.definedSize, c.definedSize);
    EXPECT_EQ(column.precision, c.precision);
    EXPECT_EQ(column.nullable, c.nullable);
    // The table holds no rows, so the field definitions have to come from the declaration and not
    // from values found in the data. The field is copied out because the query result is a
    // temporary that is gone after this line.
    const db::FieldDef field = store.query(QStringLiteral("select * from ") + table).fields.at(static_cast<size_t>(c.index));
    EXPECT_EQ(field.name, column.name);
    EXPECT_EQ(field.kind, c.kind);
    // The catalog and the query result must agree, or code that sizes a field from one of them
    // would not fit the other.
    EXPECT_EQ(field.size, c.definedSize);
    EXPECT_EQ(field.nullable, c.nullable);
}

// Covers each type the declarations use: integer, Counter, varchar, text, short, byte, bit and
// real. A byte column becomes a Word field and a real column a Float field. The last shared
// column, DenyShow at 46, also shows that no column before it was lost.
INSTANTIATE_TEST_SUITE_P(
    Declarations, MetadataColumn,
    ::testing::Values(ColumnCase{"Collect", 0, "SystemNumber", 3, 0, 10, true, db::FieldKind::Integer},
                      ColumnCase{"Collect", 2, "CTableID", 3, 0, 10, false, db::FieldKind::AutoInc},
                      ColumnCase{"Collect", 3, "CollectTableName", 202, 50, 0, true, db::FieldKind::String},
                      ColumnCase{"Collect", 4, "Expression", 203, 0, 0, true, db::FieldKind::Memo},
                      ColumnCase{"Collect", 7, "CTPosition", 2, 0, 5, true, db::FieldKind::SmallInt},
                      ColumnCase{"MemoTableField", 10, "MFieldDigital", 17, 0, 3, true, db::FieldKind::Word},
                      ColumnCase{"TableInput", 3, "IsAutoNo", 11, 0, 0, true, db::FieldKind::Boolean},
                      ColumnCase{"TableInput", 36, "MinValue", 4, 0, 7, true, db::FieldKind::Float},
                      ColumnCase{"MemoTableInputCur", 46, "DenyShow", 11, 0, 0, true, db::FieldKind::Boolean},
                      ColumnCase{"TableSort", 3, "SortType", 202, 4, 0, true, db::FieldKind::String}),
    casenames::KeyName{[](const ColumnCase &c) { return std::string(c.table) + " " + c.name; }});

TEST_F(MetadataTables, CountersAreRandomUniqueAndNonZeroAlsoThroughInsertSelect)
{
    // TableNumber is left out, so the store has to supply the number for each row.
    for (int i = 0; i < 40; ++i)
        store.execute(QStringLiteral("insert into TableName (SystemNumber, TableName) values (1, ?)"),
                      {QStringLiteral("表%1").arg(i)});
    // Every row copied by one insert-select gets a number of its own.
    EXPECT_EQ(store.execute(QStringLiteral("Insert Into TableName (SystemNumber, TableName, AutoCalcSum) "
                                           "Select 2, TableName, True From TableName")),
              40);
    // A null given for the counter is treated like a column left out, although the column itself
    // cannot hold null.
    EXPECT_EQ(store.execute(QStringLiteral("insert into TableName (SystemNumber, TableNumber) values (3, null)")), 1);

    std::vector<qint64> numbers;
    // Read as 64-bit numbers, so that a value outside the 32-bit range would show up in the checks
    // below and not be cut to fit.
    for (const auto &row : store.query(QStringLiteral("select TableNumber from TableName")).rows)
        numbers.push_back(row.at(0).toLongLong());
    // 40 inserted one by one, 40 copied from them and 1 with the null.
    ASSERT_EQ(numbers.size(), 81u);
    // A set keeps one of each value, so equal sizes mean that no number came twice.
    EXPECT_EQ(std::set<qint64>(numbers.begin(), numbers.end()).size(), numbers.size());
    for (const qint64 number : numbers) {
        // Zero is ruled out, which leaves it free to mean "no table" in columns that refer to a
        // number.
        EXPECT_NE(number, 0);
        EXPECT_GE(number, std::numeric_limits<qint32>::min());
        EXPECT_LE(number, std::numeric_limits<qint32>::max());
    }
    // Random, not counted: some fall below zero and they come in no order.
    EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [](qint64 n) { return n < 0; }));
    // With 81 numbers a failure by bad luck can be ignored: random values would come out sorted
    // about once in 81 factorial runs.
    EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end()));

    // A number the insert gives is kept.
    store.execute(QStringLiteral("insert into TableName (SystemNumber, TableNumber, TableName) values (4, 77, 'x')"));
    // Only the row just inserted has SystemNumber 4, so the query cannot pick up one of the random
    // numbers.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select TableNumber from TableName where SystemNumber = 4")),
              QStringList{"77"});
}

// Logical values arrive as bound booleans, as words in the statement, as a number and as a text.
// They must all end up as -1 or 0, because conditions compare with those two values.
TEST_F(MetadataTables, LogicalColumnsAreBooleansStoredAsMinusOneAndZero)
{
    const QString insert = QStringLiteral("insert into Operat (User_id, OperatHTable) values (?, ?)");
    store.execute(insert, {1, true});
    store.execute(insert, {2, false});
    store.execute(QStringLiteral("insert into Operat (User_id, OperatHTable) values (3, True)"));
    store.execute(QStringLiteral("insert into Operat (User_id, OperatHTable) values (4, False)"));
    // The number 1 must be stored as -1. Kept as 1 it would not equal True, and the query for True
    // further down would miss user 5.
    store.execute(insert, {5, 1});
    // A text that names a logical value is accepted and stored as -1 as well.
    store.execute(insert, {6, QStringLiteral("yes")});
    // Copies one logical column into another, to show that the values stay the same when no
    // parameter is involved.
    store.execute(QStringLiteral("update Operat set OperatHCollect = OperatHTable"));

    const db::ResultSet result = store.query(QStringLiteral("select OperatHTable from Operat"));
    ASSERT_EQ(result.rows.size(), 6u);
    // In step with User_id 1 to 6, relying on the rows coming back in insertion order.
    const std::vector<bool> expected = {true, false, true, false, true, true};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Checked apart from the value, because toBool() would also turn a plain -1 into true.
        EXPECT_EQ(result.rows[i][0].typeId(), QMetaType::Bool);
        EXPECT_EQ(result.rows[i][0].toBool(), expected[i]);
    }
    // The stored values themselves, seen through a computed column.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select OperatHTable + 0, OperatHCollect * 1 from Operat")),
              (QStringList{"-1|-1", "0|0", "-1|-1", "0|0", "-1|-1", "-1|-1"}));
    // True in a condition stands for -1, so this finds the rows written as 1 and 'yes' only
    // because both were converted on the way in.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select User_id from Operat where OperatHTable = True")),
              (QStringList{"1", "3", "5", "6"}));
    // A bound false has to match the stored 0, just as the word False would.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select User_id from Operat where OperatHTable = :flag"),
                       db::Parameters().set(QStringLiteral("flag"), false)),
              (QStringList{"2", "4"}));

    // A value that is no logical value fails the statement, and nothing is written.
    EXPECT_THROW(store.execute(insert, {7, QStringLiteral("vielleicht")}), db::Error);
    // The same rule holds for an update, not only for inserted rows.
    EXPECT_THROW(store.execute(QStringLiteral("update Operat set OperatHReport = 'nope' where User_id = 1")), db::Error);
    // OperatHReport is not set by any statement that succeeds, so a value in it could only come
    // from the failed update, and a row for user 7 only from the failed insert. Zero rules out
    // both.
    EXPECT_EQ(rowTexts(store, QStringLiteral("select count(*) from Operat where OperatHReport is not null or User_id = 7")),
              QStringList{"0"});
}

TEST_F(MetadataTables, WorkingCopyFilledByOneInsertHoldsTheSameValues)
{
    // The values are chosen to be easily damaged by a copy: a negative number, a doubled quote, a
    // fraction, a False beside columns left null, and a text with a line break. The parameter is
    // written :e and set as "E", as letter case does not matter in names.
    store.execute(QStringLiteral("insert into TableInput (SystemNumber, TableNumber, FieldNumber, IsAutoNo, "
                                 "BeforeAutoNo, EnumValue, DMCondi, MinValue, DenyShow) "
                                 "values (1, -5, 9, True, 3, :e, 'a''b', 1.5, False)"),
                  db::Parameters().set(QStringLiteral("E"), QStringLiteral("甲\n乙")));
    // Without a column list the values go in by position, so this works only as long as TableInput
    // and TableInputCur declare the same columns in the same order. Both are built from
    // conditionColumns for that reason.
    store.execute(QStringLiteral("Insert Into TableInputCur Select * From TableInput Where SystemNumber = 1"));
    const auto original = store.query(QStringLiteral("select * from TableInput")).rows;
    const auto copy = store.query(QStringLiteral("select * from TableInputCur")).rows;
    // Stops the test here if the copy is empty, since copy[0] below would then be out of range.
    ASSERT_EQ(copy.size(), 1u);
    // Compares all 45 columns with their types, including the ones left null.
    EXPECT_EQ(copy, original);
    // Index 15 is 3 key columns plus the 12 shared ones before EnumValue. The line break must come
    // through unchanged.
    EXPECT_EQ(copy[0][15].toString(), QStringLiteral("甲\n乙")); // EnumValue
}

} // namespace
