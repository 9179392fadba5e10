// Opening a 100,000-row, 10-column select of the metadata store into a
// db::Query, timed against a bare sqlite3 step loop that reads the same rows
// of the same file into plain per-column vectors, in the same run. The
// "ratio" counter is the query's time over the loop's; the target is at most 2.
#include "bench/BenchTiming.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Fills an encrypted SQLite file once per process, then reads it back in turn through db::Query
// and through the plain SQLite API. store() creates and fills the file on first use, and the
// benchmark opens a raw handle and warms the pool before the timed loop starts. Each pass builds
// and frees its own results on both sides, and the two row counts must agree with rowCount.
constexpr int rowCount = 100000;
constexpr const char *password = "w3qd1nu51qo7js6fw2";
// The baseline reads columns by position in this list, Qty as 0 up to Day as 9, so a change of
// order here must be made there too.
const QString selectAll = QStringLiteral("select Qty, Stock, Code, Amount, Price, Rate, Name, Note, Unit, Day from Goods");

// Members are initialised in declaration order: path needs folder, and connectionString needs
// path. Destroying folder removes the directory with the database in it.
struct Store {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("Data.mdb"));
    QString connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path
        + QStringLiteral(";Jet OLEDB:Database Password=") + QString::fromLatin1(password);
};

// The file must exist already, as the flags do not include SQLITE_OPEN_CREATE. The key has to be
// set before the first statement touches the file. The caller closes the handle.
sqlite3 *openRaw(const QString &path)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(handle, password, static_cast<int>(strlen(password)));
    return handle;
}

// The rows go in through a bare handle in one transaction, so the table is
// made there too: the data layer's triggers would call functions that only
// its own handles know. The declared types are the store's words.
void fill(const Store &result)
{
    db::createDatabase(result.path, QString::fromLatin1(password));
    sqlite3 *raw = openRaw(result.path);
    // BEGIN holds all inserts in one transaction; otherwise each of the 100,000 steps would commit
    // on its own.
    sqlite3_exec(raw,
                 "create table Goods (ID Counter primary key, Qty integer, Stock short, Code integer, "
                 "Amount real, Price float, Rate real, Name varchar(50), Note text, Unit varchar(10), Day date);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(raw,
                       "insert into Goods (ID, Qty, Stock, Code, Amount, Price, Rate, Name, Note, Unit, Day) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    static const char *names[] = {"张伟", "李芳芳", "王娜", "赵敏", "Smith", "刘强东西", "陈静", "lee"};
    // The fixed seed gives the same rows on every run, as long as the order of the draws below
    // stays the same.
    std::mt19937 random(20040101);
    const QDate start(2000, 1, 1);
    for (int i = 0; i < rowCount; ++i) {
        const QByteArray note = QStringLiteral("备注第%1号，数量%2").arg(i).arg(random() % 1000).toUtf8();
        // Offsets run from 0 to 3649 days, so the dates lie between 2000-01-01 and 2009-12-28.
        const QByteArray day = start.addDays(static_cast<int>(random() % 3650)).toString(u"yyyy-MM-dd").toUtf8();
        sqlite3_bind_int64(insert, 1, i + 1);
        sqlite3_bind_int64(insert, 2, random() % 100000);
        sqlite3_bind_int64(insert, 3, random() % 1000);
        // The full 32-bit draw can reach 4294967295, beyond a signed 32-bit integer, hence the
        // 64-bit bind here and the 64-bit read in the baseline.
        sqlite3_bind_int64(insert, 4, random());
        sqlite3_bind_double(insert, 5, (random() % 1000000) / 100.0);
        sqlite3_bind_double(insert, 6, (random() % 100000) / 10.0);
        sqlite3_bind_double(insert, 7, (random() % 1000) / 1000.0);
        sqlite3_bind_text(insert, 8, names[random() % 8], -1, SQLITE_STATIC);
        // note and day end with each pass, so SQLite is told to copy them; the names and units are
        // literals that outlive the statement and need no copy.
        sqlite3_bind_text(insert, 9, note.constData(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 10, i % 2 ? "件" : "kg", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 11, day.constData(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A stepped statement must be reset before it can be bound again. Old bindings survive the
        // reset, but every pass overwrites all eleven.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
}

const Store &store()
{
    // Function statics are initialised once, in this order, so the path exists before fill uses it
    // and later calls return the filled store.
    static const Store made;
    static const bool filled = (fill(made), true);
    (void)filled;
    return made;
}

// Copies the text, since SQLite's pointer is good only until the next step. A NULL column gives a
// null pointer and 0 bytes, and so a null QString.
QString textOf(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

void BM_OpenQueryOfOneHundredThousandRows(benchmark::State &state)
{
    const Store &goods = store();
    sqlite3 *raw = openRaw(goods.path); // keyed once, like the pooled handle
    const QByteArray rawSql = selectAll.toUtf8();
    {
        db::Query warm(goods.connectionString); // puts the handle into the pool
        warm.setSQL(selectAll);
        warm.open();
    }
    double client = 0, baseline = 0;
    for (auto _ : state) {
        int clientRows = 0;
        // The query is made, opened and destroyed inside the span, just as the baseline prepares,
        // finalizes and frees its vectors inside its own.
        client += secondsOf([&] {
            db::Query query(goods.connectionString);
            query.setSQL(selectAll);
            query.open();
            clientRows = query.recordCount();
        });
        size_t baselineRows = 0;
        baseline += secondsOf([&] {
            std::vector<qint64> qty, stock, code;
            std::vector<double> amount, price, rate;
            std::vector<QString> name, note, unit, day;
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(raw, rawSql.constData(), static_cast<int>(rawSql.size()), &statement, nullptr);
            // An error ends this loop just as the last row does; the row count check after the
            // timing catches a short read.
            while (sqlite3_step(statement) == SQLITE_ROW) {
                qty.push_back(sqlite3_column_int64(statement, 0));
                stock.push_back(sqlite3_column_int64(statement, 1));
                code.push_back(sqlite3_column_int64(statement, 2));
                amount.push_back(sqlite3_column_double(statement, 3));
                price.push_back(sqlite3_column_double(statement, 4));
                rate.push_back(sqlite3_column_double(statement, 5));
                name.push_back(textOf(statement, 6));
                note.push_back(textOf(statement, 7));
                unit.push_back(textOf(statement, 8));
                day.push_back(textOf(statement, 9));
            }
            sqlite3_finalize(statement);
            baselineRows = qty.size();
        });
        if (clientRows != rowCount || baselineRows != static_cast<size_t>(rowCount))
            state.SkipWithError("the query and the baseline disagree on the rows");
    }
    sqlite3_close_v2(raw);
    // With 2.4 s for the query and 1.6 s for the loop over 10 passes, ratio is 1.5 and baseline_ms
    // is 160.
    state.counters["ratio"] = client / baseline;
    state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenQueryOfOneHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// Supplies the main function that runs every benchmark registered in the executable, so no other
// source linked into it may define one.
BENCHMARK_MAIN();
