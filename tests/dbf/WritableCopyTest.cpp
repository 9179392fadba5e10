// Bringing a table file into a folder as a writable Visual FoxPro table: a
// Visual FoxPro table copied with its memo and without its index, any other
// table written anew with the same columns and its live records, and no
// file at the target ever replaced.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbaseWriter.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/WritableCopy.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs dbf::copyAsWritableTable from one temporary folder into another and checks what arrives.
// One source is a Visual FoxPro table flagged as indexed, the other a dBase table with a record
// marked deleted, and both are built from the columns and rows below, so a right copy reads back
// equal to those rows. The fixture supplies paths in both folders and a sorted listing of the
// target, which shows stray or missing files. The last test puts files in the way and expects
// db::Error with their bytes unchanged.
const std::vector<dbf::Column> columns{{QStringLiteral("名称"), 'C', 10, 0, false, false},
                                       {QStringLiteral("说明"), 'M', 4, 0, false, false},
                                       {QStringLiteral("金额"), 'N', 12, 3, false, false}};
// Both amounts are exact in binary and need no more than the three decimals of the column, so they
// come back from the file equal to the bit.
const std::vector<dbftest::Row> rows{{QStringLiteral("苹果"), QStringLiteral("红富士，产地烟台"), 12.125},
                                     {QStringLiteral("梨"), QStringLiteral("雪花梨"), -3.5}};

class WritableCopy : public ::testing::Test {
protected:
    QString from(const QString &name) const { return QDir(source.path()).filePath(name); }
    QString to(const QString &name) const { return QDir(target.path()).filePath(name); }
    // Sorted by name, so a test can compare the whole list; a file too many fails it as surely as
    // one missing.
    QStringList targetFiles() const { return QDir(target.path()).entryList(QDir::Files, QDir::Name); }

    // A Visual FoxPro table marked as having a structural index, with one.
    void makeIndexedFoxProTable() const
    {
        dbf::Table::create(from(QStringLiteral("货物.dbf")), columns);
        dbf::Table table(from(QStringLiteral("货物.dbf")), dbf::Table::Access::ReadWrite);
        for (const dbftest::Row &row : rows)
            table.append(row);
        QByteArray bytes = dbftest::fileBytes(from(QStringLiteral("货物.dbf")));
        // The flag is or-ed in, so the other bits of that byte stay as they were when the table
        // was created.
        bytes[dbf::format::tableFlagsOffset] = char(bytes[dbf::format::tableFlagsOffset] | dbf::format::tableFlagIndex);
        dbftest::writeFileBytes(from(QStringLiteral("货物.dbf")), bytes);
        // The content is arbitrary text. What counts is that a file with the table's base name and
        // the index extension lies beside it.
        dbftest::writeFileBytes(from(QStringLiteral("货物.CDX")), "an index");
    }

    // Every test gets a new fixture and so two new empty folders, which are removed with it.
    QTemporaryDir source;
    QTemporaryDir target;
};

TEST_F(WritableCopy, AFoxProTableComesWithItsMemoAndWithoutItsIndex)
{
    makeIndexedFoxProTable();
    dbf::copyAsWritableTable(from(QStringLiteral("货物.dbf")), to(QStringLiteral("goods.dbf")));

    // The memo takes the base name of the target, not of the source, and there is no goods.cdx.
    EXPECT_EQ(targetFiles(), (QStringList{QStringLiteral("goods.dbf"), QStringLiteral("goods.fpt")}));
    EXPECT_EQ(dbftest::readAll(to(QStringLiteral("goods.dbf"))), rows);
    const QByteArray copied = dbftest::fileBytes(to(QStringLiteral("goods.dbf")));
    // The header bit has to go together with the index file, or the copy would announce an index
    // that is not beside it.
    EXPECT_EQ(quint8(copied[dbf::format::tableFlagsOffset]) & dbf::format::tableFlagIndex, 0);
    // Appending a row with memo text tries the table and its memo file at once: two copied records
    // and this one make 3.
    dbf::Table written(to(QStringLiteral("goods.dbf")), dbf::Table::Access::ReadWrite);
    written.append({QStringLiteral("桃"), QStringLiteral("水蜜桃"), 1.0});
    EXPECT_EQ(dbftest::readAll(to(QStringLiteral("goods.dbf"))).size(), 3u) << "the copy can be written";
}

TEST_F(WritableCopy, ADbaseTableIsWrittenAnewWithTheSameColumnsAndItsLiveRecords)
{
    {
        dbf::DbaseWriter writer(from(QStringLiteral("货物.dbf")), columns);
        for (const dbftest::Row &row : rows)
            writer.append(row);
        // This one is written as a live record too; its deletion mark is set in the file's bytes
        // further down.
        writer.append({QStringLiteral("删去"), QStringLiteral("不要"), 0.0});
        writer.finish();
    }
    {
        // If the source were not a dBase file with a memo, the test would not reach the rewriting
        // it is about. The braces close the table before its bytes are changed.
        dbf::Table dbase(from(QStringLiteral("货物.dbf")), dbf::Table::Access::Read);
        ASSERT_EQ(dbase.layout().version, dbf::format::versionDbase3Memo);
    }
    // The third record marked deleted, as dBase marks it.
    QByteArray bytes = dbftest::fileBytes(from(QStringLiteral("货物.dbf")));
    const int headerLength = dbf::format::readLittle16(bytes.constData() + dbf::format::headerLengthOffset);
    const int recordLength = dbf::format::readLittle16(bytes.constData() + dbf::format::recordLengthOffset);
    // Records have a fixed length and begin with their deletion mark, and counting starts at 0.
    // With a header of 129 bytes and records of 33, the third record's mark is byte 129 + 2 * 33 =
    // 195.
    bytes[headerLength + 2 * recordLength] = dbf::format::recordDeleted;
    dbftest::writeFileBytes(from(QStringLiteral("货物.dbf")), bytes);
    dbf::copyAsWritableTable(from(QStringLiteral("货物.dbf")), to(QStringLiteral("goods.dbf")));

    const dbf::Table copy(to(QStringLiteral("goods.dbf")));
    EXPECT_EQ(copy.layout().version, dbf::format::versionVisualFoxPro);
    EXPECT_EQ(copy.columns(), columns);
    EXPECT_EQ(dbftest::readAll(to(QStringLiteral("goods.dbf"))), rows);
    EXPECT_EQ(targetFiles(), (QStringList{QStringLiteral("goods.dbf"), QStringLiteral("goods.fpt")}));
}

TEST_F(WritableCopy, NoFileAtTheTargetIsReplaced)
{
    makeIndexedFoxProTable();
    // Just the memo's name is taken while goods.dbf is still free, so looking at the table's name
    // alone would not be enough to refuse the copy.
    dbftest::writeFileBytes(to(QStringLiteral("goods.fpt")), "there before");
    EXPECT_THROW(dbf::copyAsWritableTable(from(QStringLiteral("货物.dbf")), to(QStringLiteral("goods.dbf"))), db::Error);
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("goods.fpt")}) << "the half-made copy goes";
    EXPECT_EQ(dbftest::fileBytes(to(QStringLiteral("goods.fpt"))), "there before");

    // Now the table's own name is taken as well, and the bytes there must outlast the failed call.
    dbftest::writeFileBytes(to(QStringLiteral("goods.dbf")), "a table there before");
    EXPECT_THROW(dbf::copyAsWritableTable(from(QStringLiteral("货物.dbf")), to(QStringLiteral("goods.dbf"))), db::Error);
    EXPECT_EQ(dbftest::fileBytes(to(QStringLiteral("goods.dbf"))), "a table there before");
}

} // namespace
