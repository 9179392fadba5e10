// The metadata store refuses what its declared column types cannot hold:
// texts longer than their length, numbers outside their integer type.
#include "StoreFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"

#include <QDir>

namespace {

// The bounds are checked by writing one value at a time into a table that has a column for each
// tested type. Every case goes through both an insert and an update, and expectWrite compares the
// outcome with the case's accepted flag. The table is shared by the whole suite, so the test
// empties it before each of the two writes. Two further tests create stores of their own: one for
// the wording of refusals, one for a table that was made without going through the connection.
const QString boundedTable = QStringLiteral(
    "create table Bounded (Id Counter primary key, Name varchar(5), Code text(3), Pair char(2), "
    "Plain varchar, Note text, Body memo, Small short, Tiny byte, Whole integer, Wide long)");

// The column is named without brackets, since the statements add them and the expected message
// quotes the bare name. A default-constructed value stands for null.
struct BoundCase {
    const char *name;
    const char *column;
    db::Value value;
    bool accepted;
};

void PrintTo(const BoundCase &c, std::ostream *out) { *out << c.name; }

class ColumnBounds : public ::testing::TestWithParam<BoundCase> {
protected:
    // The store is made once for the suite and released after its last case, so cases share one
    // file and must not rely on rows left by another.
    static void SetUpTestSuite() { bounded.make({boundedTable}); }
    static void TearDownTestSuite() { bounded.reset(); }
    static inline SharedStore bounded;

    // Runs the write and tells the stored value, or the refusal.
    static void expectWrite(const QString &sql, const db::Parameters &values)
    {
        // Both outcomes are checked: a write that succeeds must have been expected to, and a
        // refusal must have been expected and must name the column. The text stored by an accepted
        // write is not read back here.
        const BoundCase &c = GetParam();
        const QString column = QString::fromLatin1(c.column);
        try {
            (*bounded).execute(sql, values);
            EXPECT_TRUE(c.accepted) << "stored " << sql.toStdString();
        } catch (const db::Error &error) {
            EXPECT_FALSE(c.accepted) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("字段“%1”").arg(column))) << error.what();
        }
    }
};

TEST_P(ColumnBounds, InsertAndUpdateTakeOnlyWhatTheTypeHolds)
{
    const BoundCase &c = GetParam();
    const QString column = QString::fromLatin1(c.column);
    (*bounded).execute(QStringLiteral("delete * from Bounded"));
    // The value travels as a parameter and just the column name is put into the statement, so
    // numbers, texts and nulls reach the store with their own types.
    expectWrite(QStringLiteral("insert into Bounded ([%1]) values (?)").arg(column), {c.value});
    (*bounded).execute(QStringLiteral("delete * from Bounded"));
    (*bounded).execute(QStringLiteral("insert into Bounded (Name) values (null)"));
    // An update needs a row to work on, so a row with a null name was inserted just before; its
    // texts are taken now for comparison after a refusal.
    const QString select = QStringLiteral("select * from Bounded");
    const QStringList before = rowTexts(*bounded, select);
    expectWrite(QStringLiteral("update Bounded set [%1] = ?").arg(column), {c.value});
    // A refused update leaves the row as it was.
    if (!c.accepted) {
        // This matters because a refusal that came after the row was changed would still raise the
        // expected error.
        EXPECT_EQ(rowTexts(*bounded, select), before);
    }
}

// At 300 characters it exceeds the 255 that a varchar without a length allows, so accepting it
// shows that the column has no such limit.
const QString longText = QString(300, u'长');

// Most limits are approached from both sides, the last value that fits and the first that does
// not: 32767 and 32768 for short, 255 and 256 for byte. The three supplementary characters make
// six 16-bit units, one more than varchar(5) holds. The number 1234567 is refused for its seven
// digits, as it is measured as text.
INSTANTIATE_TEST_SUITE_P(
    Types, ColumnBounds,
    ::testing::Values(
        BoundCase{"VarcharAtLength", "Name", QStringLiteral("12345"), true},
        BoundCase{"VarcharOneOver", "Name", QStringLiteral("123456"), false},
        BoundCase{"VarcharTenCharacters", "Name", QStringLiteral("0123456789"), false},
        // Characters, not bytes: five Chinese characters fill varchar(5).
        BoundCase{"VarcharFiveChinese", "Name", QStringLiteral("一二三四五"), true},
        BoundCase{"VarcharSixChinese", "Name", QStringLiteral("一二三四五六"), false},
        // A character beyond the 16-bit range takes two units, as Jet counts.
        BoundCase{"VarcharSupplementaryOver", "Name", QStringLiteral("𠀀𠀀𠀀"), false},
        BoundCase{"VarcharNumberAsText", "Name", qint64(1234567), false},
        BoundCase{"VarcharNull", "Name", db::Value(), true},
        BoundCase{"TextWithLengthOver", "Code", QStringLiteral("abcd"), false},
        BoundCase{"CharOver", "Pair", QStringLiteral("abc"), false},
        BoundCase{"VarcharWithoutLengthIs255", "Plain", QString(256, u'x'), false},
        BoundCase{"VarcharWithoutLengthAt255", "Plain", QString(255, u'x'), true},
        // text without a length and memo are long texts.
        BoundCase{"TextIsLong", "Note", longText, true},
        BoundCase{"MemoIsLong", "Body", QString(70000, u'x'), true},
        BoundCase{"ShortHighest", "Small", qint64(32767), true},
        BoundCase{"ShortLowest", "Small", qint64(-32768), true},
        BoundCase{"ShortOver", "Small", qint64(32768), false},
        BoundCase{"ShortUnder", "Small", qint64(-32769), false},
        BoundCase{"ShortSeventyThousand", "Small", qint64(70000), false},
        BoundCase{"ShortNumberText", "Small", QStringLiteral("123"), true},
        BoundCase{"ShortNoNumber", "Small", QStringLiteral("abc"), false},
        BoundCase{"ShortNull", "Small", db::Value(), true},
        BoundCase{"ByteZero", "Tiny", qint64(0), true},
        BoundCase{"ByteHighest", "Tiny", qint64(255), true},
        BoundCase{"ByteOver", "Tiny", qint64(256), false},
        BoundCase{"ByteThreeHundred", "Tiny", qint64(300), false},
        BoundCase{"ByteNegative", "Tiny", qint64(-1), false},
        BoundCase{"IntegerHighest", "Whole", qint64(2147483647), true},
        BoundCase{"IntegerLowest", "Whole", qint64(-2147483647 - 1), true},
        BoundCase{"IntegerOver", "Whole", qint64(2147483648), false},
        BoundCase{"IntegerUnder", "Whole", qint64(-2147483649), false},
        BoundCase{"LongOver", "Wide", qint64(1) << 40, false},
        BoundCase{"CounterOver", "Id", qint64(2147483648), false}),
    [](const ::testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

TEST(ColumnBoundsMessage, NamesTableColumnAndLimit)
{
    QTemporaryDir folder;
    const db::Connection store = createStore(folder.filePath(QStringLiteral("Data.mdb")),
                                             {QStringLiteral("create table 工资 (姓名 varchar(4), 年龄 byte)")});
    // The name has six characters against a limit of four, and 300 lies above the byte limit of
    // 255. The messages are searched for as parts, so text around them may change.
    const std::pair<const char *, QString> refusals[] = {
        {"insert into 工资 (姓名) values ('欧阳小明同学')", QStringLiteral("表“工资”的字段“姓名”最多容纳4个字符")},
        {"insert into 工资 (年龄) values (300)", QStringLiteral("表“工资”的字段“年龄”只能存放0到255之间的数值")},
    };
    for (const auto &[statement, message] : refusals) {
        try {
            store.execute(QString::fromUtf8(statement));
            ADD_FAILURE() << "stored " << statement;
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(message)) << error.what();
        }
    }
}

// A table made before the store refused such values keeps what it holds and
// takes what it took.
TEST(ColumnBoundsMessage, TablesMadeBeforeKeepWorking)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Data.mdb"));
    // The file gets the same password that storeConnectionString supplies later, so both ways of
    // opening it fit.
    db::createDatabase(file, QString::fromLatin1(storePassword));
    {
        // Writing through the SQLite layer bypasses the connection's own handling of create table.
        // The inner block closes this handle before the store opens the file.
        db::sqlite::Database old(file, SQLITE_OPEN_READWRITE, QString::fromLatin1(storePassword));
        old.run(QStringLiteral("CREATE TABLE Old (Name varchar(5), Small short)"));
        old.run(QStringLiteral("INSERT INTO Old VALUES ('0123456789', 70000)"));
    }
    const db::Connection store(storeConnectionString(file));
    // Both values exceed the declared types, eight characters for five and 99999 for a short, and
    // must still be accepted in this table.
    store.execute(QStringLiteral("insert into Old (Name, Small) values (?, ?)"), {QStringLiteral("abcdefgh"), 99999});
    // The update touches the old row as well as the new one: 70000 becomes 70001 and 99999 becomes
    // 100000.
    store.execute(QStringLiteral("update Old set Small = Small + 1"));
    EXPECT_EQ(rowTexts(store, QStringLiteral("select Name, Small from Old")),
              QStringList({QStringLiteral("0123456789|70001"), QStringLiteral("abcdefgh|100000")}));
}

} // namespace
