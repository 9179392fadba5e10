// Fixtures shared by the free-table tests.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace dbftest {

// Supplies the free-table tests with a sample table, ways to read it back and direct access to its
// bytes. Columns and rows belong together by position, so a new column needs a value in every row,
// and tests that use column indexes or widths have to follow. The readers open the path anew on
// each call and thus see what is in the file, not what a writing table remembers.
std::vector<dbf::Column> everyTypeColumns()
{
    return {
        {QStringLiteral("姓名"), 'C', 12, 0, true, false},
        {QStringLiteral("备注"), 'M', 4, 0, true, false},
        {QStringLiteral("金额"), 'N', 14, 2, true, false},
        {QStringLiteral("编号"), 'I', 4, 0, false, false},
        {QStringLiteral("比率"), 'F', 10, 3, false, false},
        {QStringLiteral("实数"), 'B', 8, 0, false, false},
        {QStringLiteral("工资"), 'Y', 8, 0, false, false},
        {QStringLiteral("在职"), 'L', 1, 0, false, false},
        {QStringLiteral("生日"), 'D', 8, 0, false, false},
        {QStringLiteral("登记时间"), 'T', 8, 0, false, false},
        {QStringLiteral("照片"), 'G', 4, 0, false, true},
    };
}

std::vector<Row> everyTypeRows()
{
    // The bytes step by 7 and wrap at 256, so zeros and high values both occur. At 300 bytes the
    // picture needs several 64-byte memo blocks.
    QByteArray picture(300, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7);
    // The second row is null in the three nullable columns. The third has an empty memo instead,
    // which must stay distinct from null, and it also holds the largest 32-bit integer and the
    // first day of year 1.
    return {
        {QStringLiteral("张三丰"), QStringLiteral("多行\r\n备注：中文"), 12345.67, qint64(42), 1.25, 2.5, 3.25, true,
         QDate(2024, 1, 31), QDateTime(QDate(2024, 1, 31), QTime(12, 30, 5)), QByteArray("\x00\x01\x02\xff", 4)},
        {db::Value(), db::Value(), db::Value(), qint64(-7), -0.5, -1.0e10, -12.3456, false, QDate(1999, 12, 31),
         QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59)), picture},
        {QStringLiteral("Plain ASCII"), QString(QStringLiteral("")), 0.0, qint64(2147483647), 0.001, 0.1, 0.0, true,
         QDate(1, 1, 1), QDateTime(QDate(1970, 1, 1), QTime(0, 0)), QByteArray()},
    };
}

std::vector<Row> readAll(const QString &tablePath)
{
    const dbf::Table table(tablePath);
    dbf::Cursor cursor(table);
    std::vector<Row> rows;
    // A new cursor stands before the first record, so next comes before any value is read. Deleted
    // records are included.
    while (cursor.next()) {
        Row row;
        for (size_t column = 0; column < table.columns().size(); ++column)
            row.push_back(cursor.value(int(column)));
        rows.push_back(row);
    }
    return rows;
}

std::vector<bool> deletedFlags(const QString &tablePath)
{
    const dbf::Table table(tablePath);
    dbf::Cursor cursor(table);
    std::vector<bool> flags;
    while (cursor.next())
        flags.push_back(cursor.isDeleted());
    return flags;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A fatal assertion leaves only this function; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::optional<QByteArray> runPythonDbf(const QString &script, const QStringList &arguments)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return std::nullopt;
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbf")});
    // A failed import means the module is missing, which callers learn from nullopt and not from a
    // failed test.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return std::nullopt;
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    // Non-fatal checks, because the fatal ones cannot be used in a function that returns a value.
    // The output is returned even after a failure.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace dbftest

// Stands in the global namespace because QVariant does, which is where the test library looks for
// a printer of that type. Bytes are shown in hex since they need not be readable text.
void PrintTo(const QVariant &value, std::ostream *out)
{
    if (!value.isValid()) {
        *out << "null";
        return;
    }
    const QString shown = value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                   : value.toString();
    *out << value.typeName() << "(" << shown.toStdString() << ")";
}
