// Saving a changed field-table design (one sub-field widened, another
// renamed) on a field table of 100,000 rows, timed against one bare
// dbf::rewrite of a copy of the same file to the same columns, in the same
// run. The "ratio" counter is the save's time over the rewrite's; the
// target is at most 1.5. Each iteration changes the design one way and the
// next one back, on both sides.
#include "bench/BenchTiming.h"
#include "tests/support/SystemFixture.h"

#include "platform/dbf/DbfRewrite.h"
#include "platform/dbf/DbfTable.h"
#include "store/FieldTableAlteration.h"
#include "store/FieldTableCreation.h"
#include "store/TIM.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <numeric>
#include <stdexcept>

namespace {

constexpr int rowCount = 100000;

struct Scene {
    Scene()
    {
        const int table = system.createTable(QStringLiteral("订单"), {{QStringLiteral("明细"), 0, 20}});
        owner = {system.connectionString(), system.dbfConnectionString(), SystemFixture::systemNumber, table,
                 TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                      QStringLiteral("明细"))};
        fieldtables::CreateFieldTable(owner, QStringLiteral("订单明细"),
                                      {{QStringLiteral("品名"), 0, 20},
                                       {QStringLiteral("规格"), 0, 20},
                                       {QStringLiteral("数量"), 5},
                                       {QStringLiteral("单价"), 8, 10, 2},
                                       {QStringLiteral("日期"), 1}});
        path = QDir(system.folder()).filePath(QStringLiteral("订单明细.dbf"));
        dbf::Table rows(path, dbf::Table::Access::ReadWrite);
        for (int i = 0; i < rowCount; ++i)
            rows.append({qint64(i / 10), qint64(i), QStringLiteral("商品%1").arg(i % 997),
                         QStringLiteral("规格%1").arg(i % 31), qint64(i % 100), double(i % 1000) / 4,
                         QDate(2020, 1, 1).addDays(i % 1500)});
        copy = QDir(system.folder()).filePath(QStringLiteral("副本.dbf"));
        if (!QFile::copy(path, copy))
            throw std::runtime_error("no copy of the field table");
    }

    // The designer's records: 品名 from width `from` to `to`, 规格 renamed
    // from `oldName` to `newName`, the others as they are.
    std::vector<Unit_DM::Field_NameList> design(int from, int to, const QString &oldName, const QString &newName) const
    {
        const auto record = [](const QString &before, const QString &after, quint8 kind, int widthBefore,
                               int widthAfter, int decimals) {
            Unit_DM::Field_NameList made;
            made.OldName = before;
            made.NewName = after;
            made.OldType = made.NewType = kind;
            made.OldWidth = widthBefore;
            made.NewWidth = widthAfter;
            made.OldDigits = made.NewDigits = decimals;
            return made;
        };
        return {record(QStringLiteral("品名"), QStringLiteral("品名"), 0, from, to, 0),
                record(oldName, newName, 0, 20, 20, 0),
                record(QStringLiteral("数量"), QStringLiteral("数量"), 5, 10, 10, 0),
                record(QStringLiteral("单价"), QStringLiteral("单价"), 8, 10, 10, 2),
                record(QStringLiteral("日期"), QStringLiteral("日期"), 1, 8, 8, 0)};
    }

    // The bare rewrite of the copy to the columns the save leaves.
    void rewriteCopy() const
    {
        const std::vector<dbf::Column> columns = dbf::Table(path).columns();
        std::vector<int> sources(columns.size());
        std::iota(sources.begin(), sources.end(), 0);
        dbf::rewrite(copy, columns, sources);
    }

    SystemFixture system{QStringLiteral("账目")};
    fieldtables::FieldTableOwner owner;
    QString path;
    QString copy;
};

void BM_SaveChangedFieldTableDesign(benchmark::State &state)
{
    Scene scene;
    double saveSeconds = 0, rewriteSeconds = 0;
    bool widened = false;
    for (auto _ : state) {
        const auto records = widened ? scene.design(30, 20, QStringLiteral("型号"), QStringLiteral("规格"))
                                     : scene.design(20, 30, QStringLiteral("规格"), QStringLiteral("型号"));
        widened = !widened;
        saveSeconds += secondsOf([&] { fieldtables::AlterFieldTable(scene.owner, records); });
        rewriteSeconds += secondsOf([&] { scene.rewriteCopy(); });
    }
    if (dbf::Table(scene.path).columns() != dbf::Table(scene.copy).columns())
        throw std::runtime_error("the save and the rewrite made different columns");
    state.counters["ratio"] = saveSeconds / rewriteSeconds;
    state.counters["baseline_ms"] = rewriteSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveChangedFieldTableDesign)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();
