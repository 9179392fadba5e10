// The stage of the batch copier's tests; see BatchMoveFixture.h.
#include "BatchMoveFixture.h"

#include "platform/db/FieldValue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Sets up the stage for each batch copier test and reads back what a copy produced. The
// constructor creates the source and target folders, fills the free tables through a Fox
// connection, then creates the password-protected store. Tests pass the connection strings built
// here to openTable() for tables that exist and to destination() for tables still to be made, and
// they check results with rowsOf() or readWorkbook(). The stage lives in one temporary folder per
// test, so no test sees another's tables.
const char *storeKey = "b4t7c2m9";

} // namespace

// source and target are computed from folder, so folder must stay declared before them in the
// class.
BatchMoveTest::BatchMoveTest() : source(folder.filePath(QStringLiteral("源"))), target(folder.filePath(QStringLiteral("目标")))
{
    QDir().mkpath(source);
    QDir().mkpath(target);
    const db::Connection fox(foxConnection(source));
    fox.execute(QStringLiteral("create table 工资 (姓名 Char(10) null, 工资 Numeric(10,2) null, 人数 integer, "
                               "在职 logical null, 入职 Date null, 时刻 DateTime null, 备注 Memo null, Code Char(4))"));
    const QString insert = QStringLiteral("insert into 工资 values (?, ?, ?, ?, ?, ?, ?, ?)");
    fox.execute(insert, {QStringLiteral("张三"), 1000.5, 3, true, QDate(2020, 1, 2),
                         QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QStringLiteral("甲,乙"), QStringLiteral("A1")});
    // Only 人数 and Code were created without null, so this row gives them 0 and "B2" and leaves the
    // rest null.
    fox.execute(insert, {db::Value(), db::Value(), 0, db::Value(), db::Value(), db::Value(), db::Value(),
                         QStringLiteral("B2")});
    fox.execute(insert, {QStringLiteral("O'Neil"), -2.25, 7, false, QDate(1999, 12, 31), db::Value(),
                         QStringLiteral("说\"明\""), QStringLiteral("C3")});
    fox.execute(QStringLiteral("create table AB (A Char(2), B Char(2))"));
    fox.execute(QStringLiteral("insert into AB values ('A1', 'B1')"));
    fox.execute(QStringLiteral("insert into AB values ('A2', 'B2')"));

    // The store lies beside source and target, not in them, so listings of target show only what a
    // copy left.
    db::createDatabase(path(QStringLiteral("源.mdb")), QString::fromLatin1(storeKey));
    const db::Connection store(storeConnection());
    // The long name has eight characters, 16 bytes in GBK, over the ten that a free table allows.
    store.execute(QStringLiteral("create table 人员 (编号 Counter primary key, 姓名 varchar(255), 很长很长的字段名 integer, "
                                 "级别 short)"));
    store.execute(QStringLiteral("insert into 人员 (姓名, 很长很长的字段名, 级别) values ('甲', 1, 2)"));
}

QString BatchMoveTest::foxConnection(const QString &folder)
{
    return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder
        + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE");
}

QString BatchMoveTest::dbaseConnection(const QString &folder)
{
    return QStringLiteral("Driver={Microsoft dBASE Driver (*.dbf)};DriverID=277;Dbq=") + folder + u';';
}

QString BatchMoveTest::storeConnection() const
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path(QStringLiteral("源.mdb"))
        + QStringLiteral(";Jet OLEDB:Database Password=") + QString::fromLatin1(storeKey);
}

std::unique_ptr<db::Table> BatchMoveTest::openTable(const QString &connection, const QString &name)
{
    auto table = destination(connection, name);
    table->open();
    return table;
}

// The table stays closed, because a copy may be about to create it.
std::unique_ptr<db::Table> BatchMoveTest::destination(const QString &connection, const QString &name)
{
    auto table = std::make_unique<db::Table>(connection);
    table->setTableName(name);
    return table;
}

QStringList BatchMoveTest::rowsOf(const QString &connection, const QString &table)
{
    QStringList rows;
    for (const auto &row : db::Connection(connection).query(QStringLiteral("select * from `%1`").arg(table)).rows) {
        QStringList values;
        // Writing NULL keeps a null apart from an empty text.
        for (const db::Value &value : row)
            values << (db::isNull(value) ? QStringLiteral("NULL") : db::valueText(value));
        rows << values.join(u'|');
    }
    return rows;
}

std::optional<QStringList> BatchMoveTest::readWorkbook(const QString &file)
{
    // Debian's own python3, where the test dependencies are installed.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return std::nullopt;
    QProcess probe;
    // The probe only imports xlrd, so its failure means a missing dependency, not a bad workbook.
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return std::nullopt;
    const QString script = QStringLiteral(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
for sheet in book.sheets():
    print(sheet.name)
    for r in range(sheet.nrows):
        print('|'.join(repr(c.value) if c.ctype == xlrd.XL_CELL_NUMBER else str(c.value) for c in sheet.row(r)))
)");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), script, file});
    // ASSERT macros cannot be used in a function that returns a value, so failures here are
    // recorded and reading goes on.
    EXPECT_TRUE(reader.waitForFinished(120000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Skipping empty parts drops the piece after the last newline.
    return QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
