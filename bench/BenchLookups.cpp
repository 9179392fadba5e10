// Lookups against bare prepared selects of the same rows, in the same run.
//
// BM_GetFieldNumber: 10,000 field-number lookups (TIM::GetFieldNumber) on
// a system of 50 tables with 40 fields each, timed against the same number
// of bare prepared SQLCipher selects of the same rows on the same keyed
// file. "ratio" is the lookups' time over selects that are prepared, bound,
// stepped and finalized per call, as each lookup does; the target is at
// most 3. "ratio_reused" is over one prepared statement that is only reset
// and bound again per call, the floor of what the engine can do.
//
// BM_CellInTableOverRows: the formula cellintable({商品},商品.名称,商品.编号,
// 表.键) compiled once and evaluated for each of 100,000 rows inside one
// calculation run, as a recalculation does, looking up a free table of 200
// or 2,000 goods (the argument). The baseline is a bare prepared select per
// row: the select the lookup runs, translated by the dialect once, prepared
// once on a native SQLite copy of the goods (declared as the engine declares
// them), then bound with the row's key, stepped to its first row and read.
// "ratio" is the lookups' processor time over the baseline's; the target is
// at most 3 (2.5 aimed at).
#include "bench/BenchTiming.h"
#include "formula/LookupRun.h"
#include "formula/TransExpression.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FoxFunctions.h"
#include "platform/dbf/FoxTranslator.h"
#include "platform/dbf/FreeTableValues.h"
#include "store/ProgramSettings.h"
#include "store/SystemDatabase.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDir>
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

constexpr int calculatedRows = 100000;

QString goodsCode(int good) { return QStringLiteral("%1").arg(good, 8, 10, QChar(u'0')); }
QString goodsName(int good) { return QStringLiteral("商品名称%1").arg(good); }

// The goods as a free table of the open system's folder and as a native
// SQLite table, and the rows to calculate, each naming one of the goods.
struct Goods {
    QTemporaryDir folder;
    sqlite3 *native = nullptr;
    db::MemoryDataSet rows{{{QStringLiteral("键"), db::FieldKind::String, 8}}};

    explicit Goods(int count)
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("商品.dbf"));
        dbf::Table::create(path, {{"编号", 'C', 8}, {"名称", 'C', 20}, {"单价", 'N', 10, 2}});
        dbf::Table table(path, dbf::Table::Access::ReadWrite);
        sqlite3_open(":memory:", &native);
        dbf::registerFoxFunctions(native);
        sqlite3_exec(native, "CREATE TABLE 商品 (编号 TEXT COLLATE GBK, 名称 TEXT COLLATE GBK, 单价 REAL); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(native, "INSERT INTO 商品 VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int good = 0; good < count; ++good) {
            const std::vector<db::Value> values = {goodsCode(good), goodsName(good), 1.5 * good};
            table.append(values);
            for (int i = 0; i < 3; ++i)
                dbf::bindValue(insert, i + 1, values[size_t(i)]);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(native, "COMMIT", nullptr, nullptr, nullptr);
        rows.createDataSet();
        rows.disableControls();
        for (int row = 0; row < calculatedRows; ++row) {
            rows.append();
            rows.field(0).setValue(goodsCode(int((qint64(row) * 7919) % count)));
            rows.post();
        }
        rows.enableControls();
    }
    ~Goods() { sqlite3_close(native); }
};

// A digest of the found names, so that the two loops can be compared.
size_t digest(size_t sum, const QString &text) { return sum * 31 + qHash(text); }

constexpr int chunkRows = 5000;

// The formula, compiled once, evaluated on the next chunkRows rows of the
// data set.
struct Lookups {
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString error;

    explicit Lookups(db::DataSet &rows)
    {
        TransExpression::ParseExpression(&rows, QStringLiteral("cellintable({商品},商品.名称,商品.编号,表.键)"),
                                         operators, error, postfix, tokens);
    }
    size_t evaluateChunk(db::DataSet &rows, size_t sum)
    {
        for (int i = 0; i < chunkRows; ++i, rows.next()) {
            db::Value result;
            TransExpression::EvaluateExpression(*operators, *tokens, *postfix, error, result, nullptr, &rows);
            sum = digest(sum, result.toString());
        }
        return sum;
    }
};

// The lookup's select, translated once and prepared once on the native
// copy, run on the keys of the same chunk of rows.
struct PreparedSelects {
    sqlite3_stmt *select = nullptr;

    explicit PreparedSelects(sqlite3 *native)
    {
        const QString sql =
            std::get<dbf::QueryPlan>(dbf::planFoxStatement(QStringLiteral("select 名称 from 商品 where 编号 == ?")))
                .sql;
        sqlite3_prepare_v2(native, sql.toUtf8().constData(), -1, &select, nullptr);
    }
    ~PreparedSelects() { sqlite3_finalize(select); }
    size_t runChunk(const std::vector<db::Value> &keys, int first, size_t sum)
    {
        for (int row = first; row < first + chunkRows; ++row) {
            dbf::bindValue(select, 1, keys[size_t(row)]);
            const bool found = sqlite3_step(select) == SQLITE_ROW;
            sum = digest(sum, found ? db::valueText(dbf::fieldValue(db::FieldKind::String,
                                                                    sqlite3_column_value(select, 0)))
                                    : QString());
            sqlite3_reset(select);
        }
        return sum;
    }
};

// The two loops take turns by chunks of rows, so that both meet the same
// state of a shared machine.
void BM_CellInTableOverRows(benchmark::State &state)
{
    Goods goods(int(state.range(0)));
    Unit_Initialize::DbfConnStr = TIM().BuildVfpConnectionString(goods.folder.path());
    Unit_Initialize::CurTableName = QStringLiteral("表");
    std::vector<db::Value> keys;
    for (goods.rows.first(); !goods.rows.eof(); goods.rows.next())
        keys.push_back(goods.rows.field(0).value());
    Lookups lookups(goods.rows);
    PreparedSelects selects(goods.native);
    double lookupSeconds = 0, selectSeconds = 0;
    for (auto _ : state) {
        const FormulaLookup::Run run;
        size_t lookupSum = 0, selectSum = 0;
        goods.rows.first();
        for (int first = 0; first < calculatedRows; first += chunkRows) {
            lookupSeconds += threadSecondsOf([&] { lookupSum = lookups.evaluateChunk(goods.rows, lookupSum); });
            selectSeconds += threadSecondsOf([&] { selectSum = selects.runChunk(keys, first, selectSum); });
        }
        if (lookupSum != selectSum)
            state.SkipWithError("the lookups and the selects disagree");
    }
    const double evaluations = double(state.iterations()) * calculatedRows;
    state.counters["ratio"] = lookupSeconds / selectSeconds;
    state.counters["lookup_us"] = lookupSeconds * 1e6 / evaluations;
    state.counters["select_us"] = selectSeconds * 1e6 / evaluations;
}
BENCHMARK(BM_CellInTableOverRows)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
