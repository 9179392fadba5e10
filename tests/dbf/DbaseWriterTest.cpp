// The dBase writer: the level-5 layout with its .dbt memo file, the type
// mapping for the kinds dBase lacks, and what Debian's python3-dbf (the
// independent reader) and our own file layer read back.
#include "platform/dbf/DbaseWriter.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"
#include "tests/dbf/DbfTestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString &text, std::ostream *out) { *out << text.toStdString(); }

namespace {

using dbf::Column;

const std::vector<Column> sourceColumns{
    {"姓名", 'C', 10},  {"长文本", 'C', 255}, {"工资", 'N', 10, 2}, {"比率", 'F', 20, 4}, {"人数", 'I', 4},
    {"分数", 'B', 8},   {"金额", 'Y', 8},     {"在职", 'L', 1},     {"入职", 'D', 8},    {"时刻", 'T', 8},
    {"备注", 'M', 4},   {"照片", 'G', 4, 0, false, true},
};

struct Mapped {
    char type;
    int width;
    int decimals;
};

TEST(DbaseColumns, TheKindsDbaseLacksAreMapped)
{
    const std::vector<Mapped> expected{{'C', 10, 0}, {'C', 254, 0}, {'N', 10, 2}, {'F', 20, 4}, {'N', 11, 0}, {'N', 20, 4},
                                       {'N', 20, 4}, {'L', 1, 0},   {'D', 8, 0},  {'D', 8, 0},  {'M', 10, 0}, {'M', 10, 0}};
    const std::vector<Column> mapped = dbf::checkedDbaseColumns(sourceColumns);
    ASSERT_EQ(mapped.size(), expected.size());
    for (size_t i = 0; i < mapped.size(); ++i) {
        SCOPED_TRACE(mapped[i].name.toStdString());
        EXPECT_EQ(mapped[i].type, expected[i].type);
        EXPECT_EQ(mapped[i].width, expected[i].width);
        EXPECT_EQ(mapped[i].decimals, expected[i].decimals);
        EXPECT_FALSE(mapped[i].nullable);
        EXPECT_FALSE(mapped[i].binary);
    }
}

class DbaseWriterTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("导出.dbf")) const { return folder.filePath(name); }

    void writeRows() const
    {
        dbf::DbaseWriter writer(path(), sourceColumns);
        writer.append({QStringLiteral("张三"), QStringLiteral("长"), 1234.5, 0.125, qint64(7), 2.5, 3.25, true,
                       QDate(2020, 1, 2), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QStringLiteral("备注一"),
                       QByteArray("\x01\x02", 2)});
        writer.append({db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), db::Value(), db::Value(),
                       false, db::Value(), db::Value(), db::Value(), db::Value()});
        writer.append({QStringLiteral("李四"), QStringLiteral("x"), -1.0, 0.0, qint64(-3), 0.0, 0.0, true,
                       QDate(1999, 12, 31), db::Value(), longMemo, db::Value()});
        writer.finish();
    }

    const QString longMemo = QString(700, QChar(u'汉'));
    QTemporaryDir folder;
};

TEST_F(DbaseWriterTest, WritesTheLevelFiveHeaderAndADbtMemoFile)
{
    writeRows();
    QFile table(path());
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray bytes = table.readAll();
    EXPECT_EQ(quint8(bytes[0]), 0x83);
    EXPECT_EQ(bytes[4], 3); // records
    EXPECT_EQ(quint8(bytes[29]), 0x7A);
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    EXPECT_EQ(headerLength, 32 + 12 * 32 + 1);
    EXPECT_EQ(bytes[headerLength - 1], 0x0D);
    EXPECT_EQ(bytes.back(), 0x1A);
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("导出.dbt"))));
    QFile memo(folder.filePath(QStringLiteral("导出.dbt")));
    ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
    const QByteArray memoBytes = memo.readAll();
    EXPECT_EQ(memoBytes.size() % 512, 0);
    // Block 1: the first memo, ended by two 0x1A.
    EXPECT_EQ(memoBytes.mid(512, 8), QByteArray("\xB1\xB8\xD7\xA2\xD2\xBB\x1A\x1A"));
}

TEST_F(DbaseWriterTest, OurReaderAndPythonDbfReadTheValuesBack)
{
    writeRows();
    // The readers differ only in a blank number: FoxPro and we read it as 0.
    const QString first =
        R"([false,"张三","长",1234.5,0.125,7,2.5,3.25,true,"2020-01-02","2021-03-04","备注一","\u0001\u0002"])";
    const QString third = R"([false,"李四","x",-1,0,-3,0,0,true,"1999-12-31",null,")" + longMemo + R"(",""])";
    const QStringList expected{first, R"([false,"","",0,0,0,0,0,false,null,null,"",""])", third};
    const QStringList expectedByPython{first, R"([false,"","",null,null,null,null,null,false,null,null,"",""])",
                                       third};

    // Our file layer reads dBase tables as it reads FoxPro ones.
    const dbf::Table ours(path());
    dbf::Cursor cursor(ours);
    QStringList ourRows;
    while (cursor.next()) {
        QJsonArray row{cursor.isDeleted()};
        for (int i = 0; i < int(ours.columns().size()); ++i) {
            const db::Value value = cursor.value(i);
            if (value.typeId() == QMetaType::QDate)
                row.append(value.toDate().toString(Qt::ISODate));
            else if (value.typeId() == QMetaType::QByteArray)
                row.append(QString::fromLatin1(value.toByteArray()));
            else
                row.append(QJsonValue::fromVariant(value));
        }
        ourRows << QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
    }
    EXPECT_EQ(ourRows, expected);

    const auto printed = dbftest::runPythonDbf(QStringLiteral(R"(
import dbf, datetime, decimal, json, sys
def plain(v):
    if v is None or v is dbf.Null: return None
    if isinstance(v, bool): return v
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, (decimal.Decimal, float)): return float(v) if v != int(v) else int(v)
    if isinstance(v, str): return v.rstrip(' ')
    return v
table = dbf.Table(sys.argv[1])
table.open()
print(table.codepage.name)
for r in table:
    print(json.dumps([dbf.is_deleted(r)] + [plain(r[i]) for i in range(len(r))], ensure_ascii=False, separators=(',', ':')))
)"),
                                               {path()});
    if (!printed)
        GTEST_SKIP() << "Debian's python3-dbf is not installed";
    QStringList lines = QString::fromUtf8(*printed).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("cp936"));
    EXPECT_EQ(lines, expectedByPython);
}

TEST_F(DbaseWriterTest, RefusesBeforeWritingAnything)
{
    EXPECT_THROW(dbf::DbaseWriter(path(), {{"名字超过十个字节了", 'C', 4}}), db::Error);
    EXPECT_THROW(dbf::DbaseWriter(path(), {{"a", 'C', 4}, {"A", 'N', 5}}), db::Error);
    EXPECT_FALSE(QFile::exists(path()));

    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    EXPECT_THROW(dbf::DbaseWriter(path(), {{"a", 'C', 4}}), db::Error);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep"));

    dbf::DbaseWriter writer(path(QStringLiteral("数.dbf")), {{"n", 'N', 4, 1}});
    EXPECT_THROW(writer.append({123456.0}), db::Error);
    EXPECT_THROW(writer.append({1.0, 2.0}), db::Error);
    writer.append({12.5});
    writer.finish();
    EXPECT_EQ(dbf::Table(path(QStringLiteral("数.dbf"))).recordCount(), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("数.dbt"))));
}

} // namespace
