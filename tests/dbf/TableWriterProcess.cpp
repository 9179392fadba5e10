// A second program on a free table, for the tests of processes that share
// one table (DbfProcessTest.cpp). It writes or reads the table t of a folder
// the way the program does and says on standard output what it did:
//   insert <folder> <first> <count>  one insert statement per row
//   append <folder> <first> <count>  one record write per row, as the grid saves a row
//       each prints "ack <n>" for every row that was acknowledged and
//       "fail <message>" for one that was refused
//   churn <folder> <first> <count>   moves row n to the end (delete, insert, pack) for
//       every n from first on, so that every pack moves the memos of the rows
//       after it in the memo file; prints as the writers do
//   scan <folder> <stop-file>        selects the whole table again and again until the
//       stop file exists, then prints "scans <s> rows <r> broken <b>", and
//       "fail <message>" for a select that was refused
// Row n of t holds n, its text, and a memo that says n (memoFor).
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

QString memoFor(qint64 n) { return QString(int(n % 300), u'备') + QStringLiteral("#%1").arg(n); }

db::Connection connectionTo(const char *folder)
{
    return db::Connection(QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + QString::fromLocal8Bit(folder));
}

template <typename Write>
int writeRows(qint64 first, qint64 count, Write &&write)
{
    for (qint64 n = first; n < first + count; ++n) {
        try {
            write(n);
            std::printf("ack %lld\n", n);
        } catch (const db::Error &error) {
            std::printf("fail %s\n", error.message().toUtf8().constData());
        }
    }
    return 0;
}

int scan(const char *folder, const char *stopFile)
{
    const db::Connection connection = connectionTo(folder);
    qint64 scans = 0, rows = 0, broken = 0;
    for (bool last = false; !last; ++scans) {
        last = QFileInfo::exists(QString::fromLocal8Bit(stopFile));
        try {
            for (const auto &row : connection.query(QStringLiteral("select n, c, m from t")).rows) {
                const qint64 n = row.at(0).toLongLong();
                ++rows;
                if (row.at(1).toString() != QString::number(n) || row.at(2).toString() != memoFor(n))
                    ++broken;
            }
        } catch (const db::Error &error) {
            std::printf("fail %s\n", error.message().toUtf8().constData());
        }
    }
    std::printf("scans %lld rows %lld broken %lld\n", scans, rows, broken);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "scan") == 0)
        return scan(argv[2], argv[3]);
    if (argc != 5)
        return 2;
    const qint64 first = QByteArray(argv[3]).toLongLong();
    const qint64 count = QByteArray(argv[4]).toLongLong();
    if (std::strcmp(argv[1], "insert") == 0) {
        const db::Connection connection = connectionTo(argv[2]);
        return writeRows(first, count, [&](qint64 n) {
            connection.execute(QStringLiteral("insert into t (n, c, m) values (?, ?, ?)"),
                               {n, QString::number(n), memoFor(n)});
        });
    }
    if (std::strcmp(argv[1], "churn") == 0) {
        const db::Connection connection = connectionTo(argv[2]);
        return writeRows(first, count, [&](qint64 n) {
            connection.execute(QStringLiteral("delete from t where n = ?"), {n});
            connection.execute(QStringLiteral("insert into t (n, c, m) values (?, ?, ?)"),
                               {n, QString::number(n), memoFor(n)});
            connection.execute(QStringLiteral("pack t"));
        });
    }
    if (std::strcmp(argv[1], "append") == 0) {
        dbf::Table table(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("t.dbf")),
                         dbf::Table::Access::ReadWrite);
        return writeRows(first, count, [&](qint64 n) { table.append({n, QString::number(n), memoFor(n)}); });
    }
    return 2;
}
