// The batch copier copying 100,000 rows of 10 columns, timed in the same
// run against a plain loop that writes the same rows straight into the same
// format ("ratio"; the target is at most 2):
// - a free table: the copier (a new table by statement, rows through the
//   file layer) against dbf::Table::create and one Table::append per row;
// - a text file: the copier against building the same lines and writing
//   them to a file;
// - a workbook: the copier against the workbook writer's cell records,
//   written without the workbook model.
// The source rows are in memory (an open table) before the clock starts,
// and the baselines get them as ready vectors, so both sides time writing.
#include "bench/BenchTiming.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Table.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ProgressSeam.h"
#include "store/ADOBatchMove.h"
#include "store/TextFormat.h"
#include "workbook/CompoundFile.h"
#include "workbook/RC_BifBIFF8Sst.h"
#include "workbook/RC_BifWriters.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <vector>

namespace {

using Row = std::vector<db::Value>;

constexpr int rowCount = 100000;

const std::vector<dbf::Column> columns{
    {"编号", 'I', 4},      {"姓名", 'C', 10},     {"部门", 'C', 20},   {"职务", 'C', 12},   {"基本工资", 'N', 12, 2},
    {"奖金", 'N', 10, 2},  {"扣款", 'N', 10, 2},  {"在职", 'L', 1},    {"入职", 'D', 8},    {"备注", 'C', 30},
};

QString connectionOf(const QString &folder)
{
    return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder + QStringLiteral(";Password=\"\"");
}

struct CopyData {
    QTemporaryDir folder;
    QString sourceFolder = folder.filePath(QStringLiteral("source"));
    QString targetFolder = folder.filePath(QStringLiteral("target"));
    std::vector<Row> rows;
    db::Table source;

    CopyData()
    {
        QDir().mkpath(sourceFolder);
        QDir().mkpath(targetFolder);
        const QString path = QDir(sourceFolder).filePath(QStringLiteral("工资.dbf"));
        dbf::Table::create(path, columns);
        dbf::TableAppender appender(path);
        for (int i = 0; i < rowCount; ++i) {
            appender.add({qint64(i), QStringLiteral("职工%1").arg(i % 5000), QStringLiteral("第%1部门").arg(i % 37),
                          QStringLiteral("职务%1").arg(i % 11), 3000.0 + (i % 1000) / 4.0, double(i % 500),
                          (i % 7) / 2.0, i % 3 != 0, QDate(2000, 1, 1).addDays(i % 7000),
                          QStringLiteral("备注,第%1行").arg(i)});
        }
        appender.write();
        source.setConnectionString(connectionOf(sourceFolder));
        source.setTableName(QStringLiteral("工资"));
        source.open();
        for (int row = 0; row < rowCount; ++row) {
            Row values;
            for (int field = 0; field < source.fieldCount(); ++field)
                values.push_back(source.valueAt(row, field));
            rows.push_back(std::move(values));
        }
    }
};

CopyData &data()
{
    static CopyData shared;
    return shared;
}

void copy(TADOBatchFileMode mode, const QString &fileName)
{
    CopyData &copyData = data();
    TADOBatchMove copier;
    copier.SetSourceTable(copyData.source);
    auto destination = std::make_unique<db::Table>(connectionOf(copyData.targetFolder));
    destination->setTableName(QStringLiteral("工资"));
    copier.SetDestTable(std::move(destination));
    copier.Mode = batCopy;
    copier.FileMode = mode;
    copier.FileName = fileName;
    copier.Execute();
}

void plainFreeTable(const QString &path)
{
    QFile::remove(path);
    dbf::Table::create(path, columns);
    dbf::Table writer(path, dbf::Table::Access::ReadWrite);
    for (const Row &row : data().rows)
        writer.append(row);
}

void plainText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString line;
    QByteArray bytes;
    for (const Row &row : data().rows) {
        line.clear();
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += u',';
            line += db::valueText(row[i]);
        }
        line += QStringLiteral("\r\n");
        bytes += text::toGbk(line);
    }
    file.write(bytes);
}

// The cell records of the same sheets (a header row, at most 50000 data
// rows each), the shared strings and the container, without the model.
void plainWorkbook(const QString &path)
{
    using RC_BifWriters::ByteWriter;
    ByteWriter stream;
    std::vector<QString> strings;
    const auto cell = [&](quint16 row, quint16 column, const db::Value &value) {
        const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
        stream.u16(number ? 0x0203 : 0x00FD);
        stream.u16(number ? 14 : 10);
        stream.u16(row);
        stream.u16(column);
        stream.u16(15);
        if (number) {
            stream.f64(value.toDouble());
        } else {
            stream.u32(quint32(strings.size()));
            strings.push_back(db::valueText(value));
        }
    };
    const CopyData &copyData = data();
    quint16 line = 0;
    for (const Row &row : copyData.rows) {
        if (line == 0 || line == 50000) {
            line = 0;
            for (int column = 0; column < copyData.source.fieldCount(); ++column)
                cell(0, quint16(column), copyData.source.field(column).name());
        }
        ++line;
        for (size_t column = 0; column < row.size(); ++column)
            cell(line, quint16(column), row[column]);
    }
    RC_BifBIFF8::WriteSharedStrings(stream, strings);
    workbook::WriteCompoundFile(path, stream.bytes());
}

void compare(benchmark::State &state, TADOBatchFileMode mode, const QString &fileName,
             const std::function<void()> &baseline)
{
    // One untimed round first: what a process does once (the first window,
    // the container library's set-up, the first large allocations) is not
    // the copy's to pay, and the copier would pay it alone, coming first.
    copy(mode, fileName);
    baseline();
    double copier = 0, plain = 0;
    for (auto _ : state) {
        copier += secondsOf([&] { copy(mode, fileName); });
        plain += secondsOf(baseline);
    }
    state.counters["ratio"] = copier / plain;
    state.counters["copier_ms"] = copier * 1000 / double(state.iterations());
    state.counters["plain_ms"] = plain * 1000 / double(state.iterations());
}

void BM_CopyToFreeTable(benchmark::State &state)
{
    const QString plainPath = data().folder.filePath(QStringLiteral("plain.dbf"));
    compare(state, batFoxpro, QString(), [&] { plainFreeTable(plainPath); });
}
BENCHMARK(BM_CopyToFreeTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyToText(benchmark::State &state)
{
    const QString copied = data().folder.filePath(QStringLiteral("copied.txt"));
    const QString plainPath = data().folder.filePath(QStringLiteral("plain.txt"));
    compare(state, batText, copied, [&] { plainText(plainPath); });
}
BENCHMARK(BM_CopyToText)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyToWorkbook(benchmark::State &state)
{
    const QString copied = data().folder.filePath(QStringLiteral("copied.xls"));
    const QString plainPath = data().folder.filePath(QStringLiteral("plain.xls"));
    compare(state, batExcel80, copied, [&] { plainWorkbook(plainPath); });
}
BENCHMARK(BM_CopyToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No window and no answer from a person: the copy alone is timed.
    ui::setProgressHandler([](QWidget &, const ui::ProgressStep &) {});
    ui::setModalHandler([](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("Comma_RadioButton"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
