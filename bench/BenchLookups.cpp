// 10,000 field-number lookups (TIM::GetFieldNumber) on a system of 50 tables
// with 40 fields each, timed against the same number of bare prepared
// SQLCipher selects of the same rows on the same keyed file, in the same
// run. "ratio" is the lookups' time over selects that are prepared, bound,
// stepped and finalized per call, as each lookup does; the target is at
// most 3. "ratio_reused" is over one prepared statement that is only reset
// and bound again per call, the floor of what the engine can do.
#include "bench/BenchTiming.h"
#include "platform/db/Connection.h"
#include "store/ProgramSettings.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

constexpr int tableCount = 50;
constexpr int fieldCount = 40;
constexpr int lookupCount = 10000;
constexpr int systemNumber = 3;
const char *const baselineSql = "SELECT FieldNumber FROM TableField WHERE SystemNumber = ? AND TableNumber = ? "
                                "AND lower(Field_Name) = lower(?) ORDER BY _rowid_";

struct System {
    QTemporaryDir folder;
    QString password = ProgramSettings::defaultDatabasePassword();
    QString connectionString;
    std::vector<int> tables;
    std::vector<QString> fields; // the same names in every table
};

const System &lookupSystem()
{
    static System made;
    static const bool filled = [] {
        CreateSystemDatabase(made.folder.path(), made.password);
        made.connectionString =
            TIM().BuildJetConnectionString(made.folder.path(), QStringLiteral("Data.mdb"), made.password);
        const db::Connection store(made.connectionString);
        store.execute(QStringLiteral("begin"));
        for (int field = 0; field < fieldCount; ++field)
            made.fields.push_back(QStringLiteral("字段Field%1").arg(field));
        for (int table = 0; table < tableCount; ++table) {
            store.execute(QStringLiteral("insert into TableName (SystemNumber, TableName) values (?, ?)"),
                          {systemNumber, QStringLiteral("表%1").arg(table)});
            const int number = store.query(QStringLiteral("select top 1 TableNumber from TableName "
                                                          "order by _rowid_ desc"))
                                   .rows.at(0)
                                   .at(0)
                                   .toInt();
            made.tables.push_back(number);
            for (const QString &field : made.fields)
                store.execute(QStringLiteral("insert into TableField (SystemNumber, TableNumber, Field_Name) "
                                             "values (?, ?, ?)"),
                              {systemNumber, number, field});
        }
        store.execute(QStringLiteral("commit"));
        return true;
    }();
    (void)filled;
    return made;
}

sqlite3 *openRaw(const System &keyed)
{
    sqlite3 *handle = nullptr;
    const QByteArray path = QFile::encodeName(keyed.folder.filePath(QStringLiteral("Data.mdb")));
    sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = keyed.password.toUtf8();
    sqlite3_key(handle, key.constData(), int(key.size()));
    return handle;
}

// The field asked for in call i, in a case the store does not hold; the
// answers are added up so that the three loops can be compared.
QString askedField(const System &keyed, int call) { return keyed.fields[call % fieldCount].toLower(); }
int askedTable(const System &keyed, int call) { return keyed.tables[(call / fieldCount) % tableCount]; }

qint64 bareSelect(sqlite3_stmt *statement, int table, const QByteArray &field)
{
    sqlite3_bind_int(statement, 1, systemNumber);
    sqlite3_bind_int(statement, 2, table);
    sqlite3_bind_text(statement, 3, field.constData(), int(field.size()), SQLITE_TRANSIENT);
    const qint64 number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    return number;
}

void BM_GetFieldNumber(benchmark::State &state)
{
    const System &keyed = lookupSystem();
    const TIM im;
    sqlite3 *raw = openRaw(keyed);
    std::vector<QString> fields;
    std::vector<QByteArray> rawFields;
    for (int call = 0; call < lookupCount; ++call) {
        fields.push_back(askedField(keyed, call));
        rawFields.push_back(fields.back().toUtf8());
    }
    im.GetFieldNumber(keyed.connectionString, systemNumber, keyed.tables[0], keyed.fields[0]); // pools the handle

    double lookups = 0, prepared = 0, reused = 0;
    for (auto _ : state) {
        qint64 lookupSum = 0, preparedSum = 0, reusedSum = 0;
        lookups += secondsOf([&] {
            for (int call = 0; call < lookupCount; ++call)
                lookupSum += im.GetFieldNumber(keyed.connectionString, systemNumber, askedTable(keyed, call),
                                               fields[call]);
        });
        prepared += secondsOf([&] {
            for (int call = 0; call < lookupCount; ++call) {
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(raw, baselineSql, -1, &statement, nullptr);
                preparedSum += bareSelect(statement, askedTable(keyed, call), rawFields[call]);
                sqlite3_finalize(statement);
            }
        });
        reused += secondsOf([&] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(raw, baselineSql, -1, &statement, nullptr);
            for (int call = 0; call < lookupCount; ++call) {
                reusedSum += bareSelect(statement, askedTable(keyed, call), rawFields[call]);
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
        });
        if (lookupSum != preparedSum || lookupSum != reusedSum || lookupSum == 0)
            state.SkipWithError("the lookups and the baselines disagree");
    }
    sqlite3_close_v2(raw);
    const double runs = double(state.iterations());
    state.counters["ratio"] = lookups / prepared;
    state.counters["ratio_reused"] = lookups / reused;
    state.counters["lookup_us"] = lookups * 1e6 / (runs * lookupCount);
    state.counters["baseline_us"] = prepared * 1e6 / (runs * lookupCount);
}
BENCHMARK(BM_GetFieldNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
