// Damaged files: each kind of lie a header or memo file can tell is refused
// with an error naming the file, and no mutation of the seed files in
// corpus/ (every byte flipped, every truncation) makes reading do more
// than throw db::Error.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The reason of an error (empty when reading all went through).
QString readError(const QString &tablePath)
{
    try {
        dbftest::readAll(tablePath);
        return {};
    } catch (const db::Error &error) {
        return error.message();
    }
}

TEST(DbfDamageTest, LiesOfHeadersAndMemoFilesAreRefusedNamingTheFile)
{
    using Patch = std::function<void(QByteArray &table, QByteArray &memo)>;
    const auto setLittle16 = [](QByteArray &bytes, int at, quint16 value) {
        dbf::format::writeLittle16(bytes.data() + at, value);
    };
    const auto setLittle32 = [](QByteArray &bytes, int at, quint32 value) {
        dbf::format::writeLittle32(bytes.data() + at, value);
    };
    // Columns n I(4) at 1, c C(10) at 5, m M(4) at 15 nullable, _NullFlags at 19.
    const int headerLength = 32 + 4 * 32 + 1 + 263;
    const int memoField = headerLength + 15;
    struct Case {
        const char *reason;
        bool inMemo; // the message names the memo file
        Patch patch;
    };
    const Case cases[] = {
        {"文件头不完整", false, [](QByteArray &t, QByteArray &) { t.truncate(20); }},
        {"文件头不完整", false, [&](QByteArray &t, QByteArray &) { setLittle16(t, 8, 0xFFFF); }},
        {"文件头长度不对", false, [&](QByteArray &t, QByteArray &) { setLittle16(t, 8, 20); }},
        {"字段说明超出文件头", false, [&](QByteArray &t, QByteArray &) { setLittle16(t, 8, 32 + 32 + 10); }},
        {"记录长度不对", false, [&](QByteArray &t, QByteArray &) { setLittle16(t, 10, 0); }},
        {"记录数超出文件长度", false, [&](QByteArray &t, QByteArray &) { setLittle32(t, 4, 1000); }},
        {"记录数超出文件长度", false, [&](QByteArray &t, QByteArray &) { t.chop(10); }},
        {"格式不认识", false, [](QByteArray &t, QByteArray &) { t[0] = char(0x99); }},
        {"超出记录", false, [&](QByteArray &t, QByteArray &) { setLittle32(t, 32 + 32 + 12, 200); }},
        {"超出记录", false, [&](QByteArray &t, QByteArray &) { setLittle32(t, 32 + 32 + 12, 0); }},
        {"宽度不对", false, [](QByteArray &t, QByteArray &) { t[32 + 16] = 3; }},
        {"类型", false, [](QByteArray &t, QByteArray &) { t[32 + 11] = 'X'; }},
        {"没有字段", false, [](QByteArray &t, QByteArray &) { t[32] = 0x0D; }},
        {"空值标志列太短", false, [](QByteArray &t, QByteArray &) { t[32 + 96 + 11] = 'C'; }},
        {"备注指针", true, [&](QByteArray &t, QByteArray &) { setLittle32(t, memoField, 9999); }},
        {"备注指针", true, [&](QByteArray &t, QByteArray &) { setLittle32(t, memoField, 1); }},
        {"备注长度超出文件末尾", true, [](QByteArray &, QByteArray &m) { dbf::format::writeBig32(m.data() + 512 + 4, 100000); }},
        {"备注长度超出文件末尾", true, [](QByteArray &, QByteArray &m) { m.chop(100); }},
        {"文件头不完整", true, [](QByteArray &, QByteArray &m) { m.truncate(100); }},
        {"块大小不对", true, [](QByteArray &, QByteArray &m) { m[6] = 0; m[7] = 0; }},
    };
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("t.dbf"));
    const QString memo = folder.filePath(QStringLiteral("t.fpt"));
    dbf::Table::create(table, {{QStringLiteral("n"), 'I', 4}, {QStringLiteral("c"), 'C', 10},
                               {QStringLiteral("m"), 'M', 4, 0, true}});
    {
        dbf::Table writer(table, dbf::Table::Access::ReadWrite);
        writer.append({qint64(1), QStringLiteral("a"), QString(100, u'm')});
        writer.append({qint64(2), QStringLiteral("b"), QStringLiteral("short")});
    }
    const QByteArray goodTable = dbftest::fileBytes(table);
    const QByteArray goodMemo = dbftest::fileBytes(memo);
    ASSERT_EQ(readError(table), QString());

    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        QByteArray tableBytes = goodTable;
        QByteArray memoBytes = goodMemo;
        c.patch(tableBytes, memoBytes);
        dbftest::writeFileBytes(table, tableBytes);
        dbftest::writeFileBytes(memo, memoBytes);
        const QString message = readError(table);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.inMemo ? memo : table)) << message.toStdString();
    }
}

TEST(DbfDamageTest, AFileCutShortUnderAnOpenTableIsRefused)
{
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("t.dbf"));
    dbf::Table::create(table, {{QStringLiteral("n"), 'I', 4}});
    dbf::Table writer(table, dbf::Table::Access::ReadWrite);
    for (int i = 0; i < 100; ++i)
        writer.append({qint64(i)});
    dbf::Cursor cursor(writer);
    QFile::resize(table, QFileInfo(table).size() - 50);
    EXPECT_THROW(while (cursor.next()) {}, db::Error);
    EXPECT_THROW(writer.refresh(), db::Error);
}

// Every truncation and three changes of every byte, of the table file and
// of its memo file, for each seed of corpus/ (each a .dbf with perhaps a
// memo file of the same name).
TEST(DbfDamageTest, MutatedSeedsReadOrThrowDbError)
{
    const QDir corpus(QStringLiteral(DBF_CORPUS_DIR));
    const QStringList seeds = corpus.entryList({QStringLiteral("*.dbf")}, QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    QTemporaryDir folder;
    for (const QString &seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        const QString base = QFileInfo(seed).completeBaseName();
        const QByteArray table = dbftest::fileBytes(corpus.filePath(seed));
        QString memoExtension;
        QByteArray memo;
        for (const QString &extension : {QStringLiteral("fpt"), QStringLiteral("dbt")}) {
            if (QFileInfo::exists(corpus.filePath(base + u'.' + extension))) {
                memoExtension = extension;
                memo = dbftest::fileBytes(corpus.filePath(base + u'.' + extension));
            }
        }
        const QString tablePath = folder.filePath(QStringLiteral("s.dbf"));
        const QString memoPath = folder.filePath(QStringLiteral("s.") + memoExtension);
        dbftest::writeFileBytes(tablePath, table);
        if (!memoExtension.isEmpty())
            dbftest::writeFileBytes(memoPath, memo);
        ASSERT_EQ(readError(tablePath), QString());

        // Changes bytes in place and cuts the file shorter and shorter, so
        // that no attempt rewrites the whole file.
        const auto mutate = [&](const QString &path, const QByteArray &original) {
            int refused = 0;
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            const auto put = [&](qsizetype at, char byte) {
                file.seek(at);
                file.write(&byte, 1);
                file.flush();
            };
            const auto attempt = [&] { refused += readError(tablePath).isEmpty() ? 0 : 1; };
            for (qsizetype at = 0; at < original.size(); ++at) {
                for (const char change : {char(0x00), char(0x0D), char(0xFF)}) {
                    put(at, original[at] == change ? char(~change) : change);
                    attempt();
                }
                put(at, original[at]);
            }
            for (qsizetype length = original.size() - 1; length >= 0; --length) {
                file.resize(length);
                attempt();
            }
            file.seek(0);
            file.write(original);
            file.flush();
            return refused;
        };
        EXPECT_GT(mutate(tablePath, table), 0);
        if (!memoExtension.isEmpty()) {
            EXPECT_GT(mutate(memoPath, memo), 0);
        }
    }
}

} // namespace
