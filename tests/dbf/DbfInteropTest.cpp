// Other tools read what we write and we read what they write: Debian's
// python3-dbf is the independent reader and writer. Both sides print each
// record as the same JSON (deleted flag first, then the values: texts
// without trailing blanks, dates as ISO texts, bytes as "hex:..."), and the
// printouts must agree.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes the table path as its only argument and prints one JSON array per record. The datetime
// test must come before the date test, because a Python datetime is also a date and would lose its
// time of day. Decimals become floats because json.dumps refuses them.
const QString printTable = QStringLiteral(R"(
import dbf, datetime, decimal, json, sys
def plain(v):
    if v is None or v is dbf.Null: return None
    if isinstance(v, bool): return v
    if isinstance(v, datetime.datetime): return v.strftime('%Y-%m-%dT%H:%M:%S')
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, decimal.Decimal): return float(v)
    if isinstance(v, bytes): return 'hex:' + v.hex()
    if isinstance(v, str): return v.rstrip(' ')
    return v
table = dbf.Table(sys.argv[1])
table.open()
print(json.dumps([[dbf.is_deleted(r)] + [plain(r[i]) for i in range(len(r))] for r in table]))
)");

// The C++ half of the script's plain(): both must give the same JSON form for each type, or equal
// tables compare as different.
QJsonValue plain(const db::Value &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QJsonValue::Null;
    case QMetaType::Bool: return value.toBool();
    // Nothing is trimmed here, unlike the script's rstrip, so texts must already come from the
    // cursor without their padding.
    case QMetaType::QString: return value.toString();
    case QMetaType::QByteArray: return QStringLiteral("hex:") + QString::fromLatin1(value.toByteArray().toHex());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Integers and doubles both end up here; a whole number beyond 2^53 would be rounded.
    default: return value.toDouble();
    }
}

QJsonArray ourPrintout(const QString &tablePath)
{
    const dbf::Table table(tablePath);
    dbf::Cursor cursor(table);
    QJsonArray rows;
    // Deleted records are visited too, so a table of three records with one deleted gives three
    // rows.
    while (cursor.next()) {
        // The flag takes index 0, which moves column 0 to index 1 in every row.
        QJsonArray row{cursor.isDeleted()};
        for (size_t column = 0; column < table.columns().size(); ++column)
            row.append(plain(cursor.value(int(column))));
        rows.append(row);
    }
    return rows;
}

// python3-dbf's printout, or nullopt when it is not installed.
std::optional<QJsonArray> pythonPrintout(const QString &tablePath)
{
    const std::optional<QByteArray> output = dbftest::runPythonDbf(printTable, {tablePath});
    if (!output)
        return std::nullopt;
    // Output that is not JSON gives an empty array, so it shows up as a mismatch and not as a
    // skipped test.
    return QJsonDocument::fromJson(*output).array();
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define PYTHON_PRINTOUT(variable, path)                                                                                \
    const std::optional<QJsonArray> variable = pythonPrintout(path);                                                   \
    if (!variable)                                                                                                     \
        GTEST_SKIP() << "Debian's python3-dbf is not installed";

TEST(DbfInteropTest, PythonDbfReadsWhatWeWrite)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("工资.dbf"));
    dbf::Table::create(file, dbftest::everyTypeColumns());
    // This table is still open when Python reads the file, so appends and the deletion mark must
    // reach the file without waiting for the destructor.
    dbf::Table table(file, dbf::Table::Access::ReadWrite);
    for (const dbftest::Row &row : dbftest::everyTypeRows())
        table.append(row);
    table.setDeleted(3, true);

    PYTHON_PRINTOUT(python, file);
    const QJsonArray ours = ourPrintout(file);
    ASSERT_EQ(ours.size(), 3);
    EXPECT_EQ(ours[0].toArray()[1], QStringLiteral("张三丰"));
    // A null text has to stay null and not turn into an empty string.
    EXPECT_EQ(ours[1].toArray()[1], QJsonValue::Null);
    EXPECT_EQ(*python, ours) << QJsonDocument(*python).toJson().toStdString();
}

// The second argument picks the columns: "vfp" gets the nullable and binary types, any other kind
// a plain set of five. The long memo of 300 characters takes 600 bytes in cp936, more than one
// 512-byte dBase III block.
const QString makeTable = QStringLiteral(R"(
import dbf, datetime, sys
kind = sys.argv[2]
if kind == 'vfp':
    spec = 'xm C(10) NULL; je N(12,2) NULL; bz M NULL; bh I; sl B; qian Y; zz L; rq D; sj T; tp G; bl F(10,3)'
    rows = [('王五', 88.8, '备注：一二三' * 20, 5, 0.25, 7.5, True, datetime.date(2023, 3, 4),
             datetime.datetime(2023, 3, 4, 5, 6, 7), b'\x01\x02', 2.5),
            (dbf.Null, dbf.Null, dbf.Null, -1, -2.5, -0.01, False, datetime.date(2000, 1, 1),
             datetime.datetime(1999, 12, 31, 23, 59, 59), b'', -0.125)]
else:
    spec = 'xm C(10); je N(12,2); rq D; zz L; bz M'
    rows = [('赵六', 1.5, datetime.date(2020, 2, 29), True, '长备注' * 100),
            ('钱七', -2.25, datetime.date(1999, 1, 2), False, '短')]
table = dbf.Table(sys.argv[1], spec, dbf_type=kind, codepage='cp936')
table.open(mode=dbf.READ_WRITE)
for row in rows:
    table.append(row)
table.close()
)");

// Makes a table of that python3-dbf kind; false when python3-dbf is missing.
bool pythonMakes(const QString &tablePath, const QString &kind)
{
    // The script prints nothing, so empty output still counts as success.
    return dbftest::runPythonDbf(makeTable, {tablePath, kind}).has_value();
}

TEST(DbfInteropTest, WeReadWhatPythonDbfWrites)
{
    // Visual FoxPro (0x30 with .fpt), FoxPro 2 (0xF5 with .fpt), dBase III (0x83 with .dbt).
    for (const QString &kind : {QStringLiteral("vfp"), QStringLiteral("fp"), QStringLiteral("db3")}) {
        SCOPED_TRACE(kind.toStdString());
        // A new folder for each kind keeps the .fpt of one round from lying beside the next
        // round's table.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("made.dbf"));
        if (!pythonMakes(file, kind))
            GTEST_SKIP() << "Debian's python3-dbf is not installed";
        PYTHON_PRINTOUT(python, file);
        const QJsonArray ours = ourPrintout(file);
        EXPECT_EQ(ours, *python) << QJsonDocument(ours).toJson().toStdString();
        // Both sides could agree on a blank or null first field; this rules that out.
        EXPECT_EQ(ours[0].toArray()[1].toString().isEmpty(), false);
    }
}

TEST(DbfInteropTest, PythonDbfReadsOurChangesToItsTable)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("made.dbf"));
    if (!pythonMakes(file, QStringLiteral("vfp")))
        GTEST_SKIP() << "Debian's python3-dbf is not installed";
    dbf::Table table(file, dbf::Table::Access::ReadWrite);
    const int memo = table.columnIndex(QStringLiteral("bz"));
    ASSERT_EQ(memo, 2);
    table.append({QStringLiteral("新行"), 12.34, QStringLiteral("新的备注"), qint64(77), 1.5, 2.25, true,
                  QDate(2024, 12, 1), QDateTime(QDate(2024, 12, 1), QTime(8, 0, 1)), QByteArray("\xff", 1), 0.5});
    // Columns and values pair up by position: field 0 becomes null, and the memo grows from 120 to
    // 414 characters, too long for its old place.
    table.update(1, {0, memo}, {db::Value(), QStringLiteral("改过的备注，比原来的长得多。") + QString(400, u'长')});
    // Record 2 had a null memo, so this gives it its first memo data.
    table.update(2, {memo}, {QStringLiteral("短")});
    table.setDeleted(2, true);

    PYTHON_PRINTOUT(python, file);
    const QJsonArray ours = ourPrintout(file);
    ASSERT_EQ(ours.size(), 3);
    EXPECT_EQ(ours[2].toArray()[1], QStringLiteral("新行"));
    EXPECT_EQ(*python, ours) << QJsonDocument(*python).toJson().toStdString();
}

} // namespace
