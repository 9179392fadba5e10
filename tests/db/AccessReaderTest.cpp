// The Access reader against Debian's mdbtools: the tables, the columns and
// every row of real Jet 3 and Jet 4 files as mdb-tables, mdb-schema and
// mdb-export see them; the refusals of statements, writes and damaged files;
// the metadata store still opening under the same connection form.
#include "StoreFixture.h"
#include "tests/support/CaseNames.h"

#include "platform/db/Error.h"
#include "platform/db/Table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The comparison tests open a sample database through db::Connection, run an mdbtools program on
// the same file and check that both give the same answer. tool() launches the program and csvRows,
// schemaColumns and counterColumns parse what it prints, while exportForm turns the reader's
// values into mdb-export's text, so rows are compared as text against text. The parameterised
// suite takes its files from accessFiles. The later tests use errorOf to catch refusals, watch
// standard error, read damaged copies of one sample and open a metadata store through the same
// kind of connection text.
const QString dataFolder = QStringLiteral(ACCESS_DATA_DIR);
// Must describe the same layout as the QDateTime pattern in exportForm, since one formats the
// expected moments and the other the actual ones.
const QString momentFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");

QString dataFile(const QString &name) { return dataFolder + u'/' + name; }

// The program's Access text: a user name and a password the reader ignores.
QString accessText(const QString &file) { return storeConnectionString(file, QStringLiteral("any password")); }

QString tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/") + program, arguments);
    // The wait also drives the process and gathers its output, so no event loop is needed; it
    // gives up after 60 seconds.
    process.waitForFinished(60000);
    // A non-zero exit code is recorded as a failure, but the caller still gets whatever was
    // printed and goes on with it.
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// mdb-export's CSV: doubled quotes inside quotes, line breaks inside quoted texts.
std::vector<QStringList> csvRows(const QString &text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (quoted) {
            // The look-ahead has to come before the closing-quote test, or a doubled quote would
            // end the quoted part and its character would be lost. The bounds check lets a quote
            // at the very end of the text count as a closing one.
            if (c == u'"' && at + 1 < text.size() && text[at + 1] == u'"')
                cell += c, ++at;
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            // The last cell has no comma after it, so the line break stores it together with the
            // row. A row is kept only when its line break arrives; empty output gives no rows.
            row << cell;
            cell.clear();
            rows.push_back(row);
            row.clear();
        } else {
            cell += c;
        }
    }
    return rows;
}

// The size stays 0 when the schema line has no length in parentheses, because converting an absent
// capture to a number gives 0.
struct SchemaColumn {
    QString name;
    QString type;
    int size = 0;
    bool notNull = false;
};

// mdb-schema's Access form: "[Name]<tabs>Type (size) NOT NULL, " per column.
std::vector<SchemaColumn> schemaColumns(const QString &file, const QString &table)
{
    const QString schema = tool(QStringLiteral("mdb-schema"),
                                {QStringLiteral("-T"), table, QStringLiteral("--no-relations"),
                                 QStringLiteral("--no-indexes"), file, QStringLiteral("access")});
    // A line such as [City], tabs, Text (15) NOT NULL gives the name City, the type Text, the size
    // 15 and a present fourth group. The type group is lazy, as a greedy one would swallow NOT
    // NULL in a line without a length. It excludes line breaks, so a match cannot run on into the
    // next column, and the multiline option lets the anchors work on every line.
    static const QRegularExpression line(QStringLiteral(R"(^\t\[(.+)\]\t+([^(\n]+?)(?: \((\d+)\))?( NOT NULL)?,? ?$)"),
                                         QRegularExpression::MultilineOption);
    std::vector<SchemaColumn> columns;
    for (auto match = line.globalMatch(schema); match.hasNext();) {
        const auto found = match.next();
        columns.push_back({found.captured(1), found.captured(2), found.captured(3).toInt(), found.hasCaptured(4)});
    }
    return columns;
}

// The ADO code and field kind that each of mdb-schema's type words stands for.
struct TypeWord {
    const char *word;
    int adoType;
    db::FieldKind kind;
};
// The words must equal mdb-schema's spelling exactly, case included. Single and Double share one
// field kind and differ only in their ADO code, which is why exportForm needs both. A counter has
// no word here and is recognised through counterColumns.
constexpr TypeWord typeWords[] = {
    {"Boolean", db::AdoType::Boolean, db::FieldKind::Boolean},
    {"Byte", db::AdoType::UnsignedTinyInt, db::FieldKind::Word},
    {"Integer", db::AdoType::SmallInt, db::FieldKind::SmallInt},
    {"Long Integer", db::AdoType::Integer, db::FieldKind::Integer},
    {"Currency", db::AdoType::Currency, db::FieldKind::Currency},
    {"Single", db::AdoType::Single, db::FieldKind::Float},
    {"Double", db::AdoType::Double, db::FieldKind::Float},
    {"DateTime", db::AdoType::Date, db::FieldKind::DateTime},
    {"Text", db::AdoType::VarWChar, db::FieldKind::WideString},
    {"Memo/Hyperlink", db::AdoType::LongVarWChar, db::FieldKind::Memo},
    {"OLE", db::AdoType::LongVarBinary, db::FieldKind::Blob},
};

// An unknown word gives a null pointer, which the caller asserts against with the word in the
// message, so a sample with a new type stops the test instead of skipping the column.
const TypeWord *typeWord(const QString &word)
{
    for (const TypeWord &entry : typeWords) {
        if (word == QLatin1String(entry.word))
            return &entry;
    }
    return nullptr;
}

// Counter columns, which mdb-schema's Postgres form writes as SERIAL.
QStringList counterColumns(const QString &file, const QString &table)
{
    const QString schema = tool(QStringLiteral("mdb-schema"), {QStringLiteral("-T"), table, file, QStringLiteral("postgres")});
    // The raw string needs its own delimiter because the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain raw literal early.
    static const QRegularExpression serial(QStringLiteral(R"re(^\t"(.+)"\t+SERIAL)re"), QRegularExpression::MultilineOption);
    QStringList names;
    for (auto match = serial.globalMatch(schema); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

QStringList toolTables(const QString &file)
{
    // The option -1 prints one name per line, and skipping empty parts drops the piece after the
    // last line break. The order is kept, since the test compares the lists in order.
    return tool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}).split(u'\n', Qt::SkipEmptyParts);
}

// A value as mdb-export writes it with the options of exportRows.
QString exportForm(const db::Value &value, db::FieldKind kind, int adoType)
{
    // A null becomes an empty text, the same as the empty cell csvRows makes of a missing value.
    if (db::isNull(value))
        return {};
    char buffer[64];
    switch (kind) {
    case db::FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case db::FieldKind::Currency:
        // Currency is written with four decimals, so 12.5 becomes 12.5000.
        return QString::number(value.toDouble(), 'f', 4);
    case db::FieldKind::Float:
        // The precision has to follow the stored width. A Single 0.1 widened to double prints as
        // 0.1 with eight significant digits, but as 0.1000000014901161 with sixteen.
        std::snprintf(buffer, sizeof buffer, adoType == db::AdoType::Single ? "%.8g" : "%.16g", value.toDouble());
        return QString::fromLatin1(buffer);
    case db::FieldKind::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case db::FieldKind::Blob:
        // Two upper-case hexadecimal digits per byte: the bytes 171 and 1 become AB01.
        return QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
        return value.toString();
    }
}

std::vector<QStringList> exportRows(const QString &file, const QString &table)
{
    // Without the header line (-H), row 0 is the first data row and lines up with row 0 of the
    // query result. Both the date and the date-time format are set to momentFormat, so a value at
    // midnight still shows its time part as exportForm writes it.
    return csvRows(tool(QStringLiteral("mdb-export"),
                        {QStringLiteral("-H"), QStringLiteral("-b"), QStringLiteral("hex"), QStringLiteral("-D"),
                         momentFormat, QStringLiteral("-T"), momentFormat, file, table}));
}

// The name becomes part of the test's name, the file is relative to the data folder, and the
// tables are UTF-8 texts.
struct AccessFile {
    const char *name;
    const char *file;
    std::vector<const char *> tables; // whose rows are compared
};

void PrintTo(const AccessFile &file, std::ostream *out) { *out << file.name; }

// The list includes a table name with a blank and one with an umlaut, so quoting and text decoding
// are exercised along with the rows.
const AccessFile accessFiles[] = {
    {"Jet3_nwind", "nwind.mdb", {"Customers", "Products", "Orders", "Order Details", "Categories", "Employees", "Umsätze"}},
    {"Jet4_dates", "DateTestDatabase.mdb", {"DateTest"}},
};

class AccessAgainstMdbtools : public ::testing::TestWithParam<AccessFile> {
protected:
    QString file() const { return dataFile(QString::fromUtf8(GetParam().file)); }
};

TEST_P(AccessAgainstMdbtools, ListsTheUserTablesInCatalogueOrder)
{
    const db::Connection connection(accessText(file()));
    EXPECT_EQ(connection.tables(), toolTables(file()));
}

TEST_P(AccessAgainstMdbtools, DescribesEveryColumnAsMdbSchemaDoes)
{
    const db::Connection connection(accessText(file()));
    for (const QString &table : connection.tables()) {
        SCOPED_TRACE(table.toStdString());
        const std::vector<db::ColumnInfo> columns = connection.columns(table);
        const std::vector<SchemaColumn> expected = schemaColumns(file(), table);
        const QStringList counters = counterColumns(file(), table);
        // The table is opened as a dataset as well, because the connection reports ADO codes while
        // field kinds are read from the dataset's fields.
        db::Table rows(accessText(file()));
        rows.setTableName(table);
        rows.open();
        // Both counts are asserted before the loop, which indexes the three lists side by side.
        ASSERT_EQ(columns.size(), expected.size());
        ASSERT_EQ(rows.fieldCount(), int(expected.size()));
        for (size_t index = 0; index < columns.size(); ++index) {
            const db::ColumnInfo &column = columns[index];
            SCOPED_TRACE(column.name.toStdString());
            const TypeWord *word = typeWord(expected[index].type);
            ASSERT_NE(word, nullptr) << expected[index].type.toStdString();
            EXPECT_EQ(column.name, expected[index].name);
            EXPECT_EQ(column.type, word->adoType);
            EXPECT_EQ(column.nullable, !expected[index].notNull);
            // Only text columns are held to the declared length; where mdb-schema prints none, the
            // expected size is just the default 0.
            if (word->kind == db::FieldKind::WideString) {
                EXPECT_EQ(column.definedSize, expected[index].size);
            }
            // counterColumns reads the names from the Postgres form, where they are matched in
            // lower case. A counter changes the expected field kind only; its ADO code is still
            // checked against its type word.
            const bool counter = counters.contains(column.name.toLower());
            EXPECT_EQ(rows.field(int(index)).kind(), counter ? db::FieldKind::AutoInc : word->kind);
        }
    }
}

// Dates that mdb-export cannot print (it writes "1900-01-00 00:00:00" for
// them): DateTest's rows 2 to 4 hold New Year's days of years 9999, 1898 to
// 1900 and 632 to 634, as their texts say.
QString unprintableMoment(const QStringList &exported, int column)
{
    // The key is the exported text of the row's first column, and the three dates belong to
    // columns 1 to 3.
    static const std::map<QString, QStringList> moments = {
        {QStringLiteral("2"), {QStringLiteral("9999-01-01"), QStringLiteral("9999-01-01"), QStringLiteral("9999-01-01")}},
        {QStringLiteral("3"), {QStringLiteral("1898-01-01"), QStringLiteral("1899-01-01"), QStringLiteral("1900-01-01")}},
        {QStringLiteral("4"), {QStringLiteral("0632-01-01"), QStringLiteral("0633-01-01"), QStringLiteral("0634-01-01")}},
    };
    const auto found = moments.find(exported[0]);
    if (found == moments.end() || column < 1 || column > 3)
        return {};
    // Column 0 holds the key, so the index is shifted by one: key 3 and column 2 give 1899-01-01
    // 00:00:00. Any other row or column returns an empty text, which then fails the comparison
    // unless the value read is null.
    return found->second[column - 1] + QStringLiteral(" 00:00:00");
}

TEST_P(AccessAgainstMdbtools, ReadsEveryRowAsMdbExportDoes)
{
    const db::Connection connection(accessText(file()));
    for (const char *name : GetParam().tables) {
        const QString table = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        // The back quotes let a name with a blank, such as Order Details, pass as one table.
        const db::ResultSet result = connection.query(QStringLiteral("select * from `%1`").arg(table));
        const std::vector<db::ColumnInfo> columns = connection.columns(table);
        const std::vector<QStringList> expected = exportRows(file(), table);
        ASSERT_EQ(result.rows.size(), expected.size());
        // Without this, a table that both sides report as empty would pass with nothing compared.
        ASSERT_GT(expected.size(), 0u);
        for (size_t row = 0; row < expected.size(); ++row) {
            ASSERT_EQ(expected[row].size(), qsizetype(columns.size()));
            for (size_t column = 0; column < columns.size(); ++column) {
                QString wanted = expected[row][column];
                // Just the cells holding this unprintable text are replaced; the other cells keep
                // mdb-export's own output as the expectation.
                if (wanted == QStringLiteral("1900-01-00 00:00:00"))
                    wanted = unprintableMoment(expected[row], int(column));
                EXPECT_EQ(exportForm(result.rows[row][column], result.fields[column].kind, columns[column].type), wanted)
                    << "row " << row << ", " << columns[column].name.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AccessAgainstMdbtools, ::testing::ValuesIn(accessFiles), casenames::CaseName());

// An empty result means that the step raised no error, so callers test for a non-empty message.
// Exceptions of other types are not caught and fail the test by themselves.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const db::Error &error) {
        return error.message();
    }
    return {};
}

TEST(AccessReader, RefusesEveryStatementButAWholeTableAndEveryWrite)
{
    const db::Connection connection(accessText(dataFile(QStringLiteral("nwind.mdb"))));
    // One statement for each refused shape: a column list, a condition, and two tables.
    const QStringList refused = {
        QStringLiteral("select CustomerID from Customers"),
        QStringLiteral("select * from Customers where Country = 'Germany'"),
        QStringLiteral("select * from `Customers`, `Orders`"),
    };
    for (const QString &statement : refused)
        EXPECT_FALSE(errorOf([&] { connection.query(statement); }).isEmpty()) << statement.toStdString();
    // The statement by itself would be accepted; it is the parameter that makes it refused.
    EXPECT_FALSE(errorOf([&] { connection.query(QStringLiteral("select * from Customers"), {1}); }).isEmpty());
    EXPECT_EQ(errorOf([&] { connection.query(QStringLiteral("select * from [Nobody]")); }),
              QStringLiteral("表“Nobody”不存在。"));
    EXPECT_FALSE(errorOf([&] { connection.execute(QStringLiteral("delete from Customers")); }).isEmpty());
    // Run last on the same connection, this shows that the refusals left it usable, and that
    // keywords and table names are matched without regard to case.
    EXPECT_EQ(connection.query(QStringLiteral("SELECT * FROM [order details]")).rows.size(), 2155u);
}

// Runs the step with the process's standard error caught; returns what was written.
QByteArray standardErrorOf(const std::function<void()> &step)
{
    // Anything still buffered is written out first, so that it does not land in the capture file.
    std::fflush(stderr);
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("stderr")));
    // The redirection works on descriptor 2 itself, so output written by C code is caught too. The
    // duplicate keeps the real standard error for restoring afterwards.
    const int saved = ::dup(2);
    const int caught = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(caught, 2);
    step();
    // This flush must come before descriptor 2 is restored, or buffered output of the step would
    // go to the real standard error and be missed.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(caught);
    QFile file(QString::fromLocal8Bit(path));
    // If the capture cannot be read, the text returned is not empty, so a test expecting silence
    // fails instead of passing by accident.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

TEST(AccessReader, ReadsGoodFilesSilently)
{
    const QByteArray printed = standardErrorOf([] {
        // Every table the connection lists is read here, not just those whose rows are compared.
        for (const AccessFile &file : accessFiles) {
            const db::Connection connection(accessText(dataFile(QString::fromUtf8(file.file))));
            for (const QString &table : connection.tables())
                connection.query(QStringLiteral("select * from `%1`").arg(table));
        }
    });
    EXPECT_EQ(printed, QByteArray());
}

struct Damage {
    const char *name;
    std::function<QByteArray(const QByteArray &)> apply;
};

void PrintTo(const Damage &damage, std::ostream *out) { *out << damage.name; }

const Damage damages[] = {
    {"truncated_in_a_page", [](const QByteArray &file) { return file.left(file.size() / 2 + 1000); }},
    {"truncated_at_a_page", [](const QByteArray &file) { return file.left(file.size() / 2); }},
    {"header_only", [](const QByteArray &file) { return file.left(2048); }},
    {"garbage_after_the_signature",
     [](const QByteArray &file) {
         QByteArray garbage = file;
         // The first 20 bytes stay, so the file still begins like the original. The rest follows a
         // fixed formula, which makes each run identical: at position 20, 158393 modulo 251 gives
         // 12.
         for (qsizetype at = 20; at < garbage.size(); ++at)
             garbage[at] = char((at * 7919 + 13) % 251);
         return garbage;
     }},
};

class DamagedAccessFile : public ::testing::TestWithParam<Damage> {};

// Every table read to the end: a damaged file must refuse somewhere on the way.
TEST_P(DamagedAccessFile, IsRefusedWithAnError)
{
    QFile original(dataFile(QStringLiteral("nwind.mdb")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.mdb"));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(GetParam().apply(original.readAll()));
    // Closing writes the buffered bytes to disk before the reader opens the file.
    copy.close();
    // Opening, listing and reading all sit inside the step, because the kind of damage decides
    // which of them notices it.
    const QString message = errorOf([&] {
        const db::Connection connection(accessText(path));
        for (const QString &table : connection.tables())
            connection.query(QStringLiteral("select * from `%1`").arg(table));
    });
    // The message has to speak of damage; an unrelated error fails here, and so does no error at
    // all.
    EXPECT_TRUE(message.contains(QStringLiteral("已损坏"))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedAccessFile, ::testing::ValuesIn(damages), casenames::CaseName());

TEST(AccessReader, LeavesOtherFilesToTheMetadataStore)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.mdb"));
    // The store gets the same .mdb extension as an Access file, so the name alone does not tell
    // the two apart.
    db::Connection store = createStore(path, {QStringLiteral("create table t (a integer)")});
    store.execute(QStringLiteral("insert into t (a) values (7)"));
    EXPECT_EQ(db::Connection(storeConnectionString(path)).tables(), QStringList{QStringLiteral("t")});
    // The reader ignores passwords, so a refusal over the key shows that the file was handled as a
    // store.
    EXPECT_FALSE(errorOf([&] { db::Connection(accessText(path)).tables(); }).isEmpty()); // wrong key: not Access
}

} // namespace
