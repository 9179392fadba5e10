// Creating tables, writing records and reading them back: values of every
// type, the empty forms, refused values and columns, the bytes of the
// header, memo updates, deleted flags and the lookup of files by name.
#include "tests/dbf/DbfTestSupport.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableFiles.h"
#include "platform/text/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using dbf::Column;
using dbftest::Row;

namespace {

// Drives dbf::Table and dbf::Cursor against real files in a temporary folder that lasts as long as
// one test. The usual path is to create a table, append or change rows through a ReadWrite table,
// and then read the file through a second table opened by path or compare its raw bytes. A change
// therefore has to be in the file itself, even while the writing table is still open. Some tests
// patch header or record bytes to build states for the reader; they rely on each record being one
// flag byte followed by the fields in column order.
class DbfTableTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    // A new table of these columns holding these rows.
    QString tableWith(const std::vector<Column> &columns, const std::vector<Row> &rows,
                      const QString &name = QStringLiteral("t.dbf"))
    {
        // The file has to exist before it can be opened for writing. The writing table ends with
        // this function, so the caller begins with no table open on the path.
        const QString file = path(name);
        dbf::Table::create(file, columns);
        dbf::Table table(file, dbf::Table::Access::ReadWrite);
        for (const Row &row : rows)
            table.append(row);
        return file;
    }

    QTemporaryDir folder;
};

TEST_F(DbfTableTest, EveryTypeReadsBackAsWritten)
{
    // Three rows of eleven columns. Record numbers start at 1 while the vector starts at 0, so
    // seek(2) below must give rows[1].
    const std::vector<Row> rows = dbftest::everyTypeRows();
    const QString file = tableWith(dbftest::everyTypeColumns(), rows);
    EXPECT_EQ(dbftest::readAll(file), rows);

    const dbf::Table table(file);
    EXPECT_EQ(table.recordCount(), qint64(rows.size()));
    EXPECT_EQ(table.columns(), dbftest::everyTypeColumns());
    dbf::Cursor cursor(table);
    // Seeking forward and then back shows that a cursor is not tied to the order of the records.
    // Column 10 of record 2 is the 300-byte picture, which is kept in the memo file.
    cursor.seek(2);
    EXPECT_EQ(cursor.recordNumber(), 2);
    EXPECT_EQ(cursor.value(10), rows[1][10]);
    cursor.seek(1);
    EXPECT_EQ(cursor.value(0), rows[0][0]);
    // With three records the valid numbers are 1 to 3, so both neighbours of that range must
    // throw.
    EXPECT_THROW(cursor.seek(4), db::Error);
    EXPECT_THROW(cursor.seek(0), db::Error);
}

TEST_F(DbfTableTest, NullInColumnsThatAreNotNullableReadsAsTheEmptyForm)
{
    std::vector<Column> columns = dbftest::everyTypeColumns();
    for (Column &column : columns)
        column.nullable = false;
    // Row(columns.size()) is one row of default-made values, so every column is given null
    // although none can store it.
    const QString file = tableWith(columns, {Row(columns.size())});
    // Texts and memos come back empty, numbers as zero and the logical as false. Date and time
    // have no such neutral value, so those two stay null, and the picture becomes empty bytes.
    const Row expected = {QString(), QString(), 0.0, qint64(0), 0.0, 0.0, 0.0, false,
                          db::Value(), db::Value(), QByteArray()};
    const Row read = dbftest::readAll(file).at(0);
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(read[i], expected[i]) << columns[i].name.toStdString();
        // Validity is compared as well, so that a null cannot pass for an empty text or a zero.
        EXPECT_EQ(read[i].isValid(), expected[i].isValid()) << columns[i].name.toStdString();
    }
}

TEST_F(DbfTableTest, StoredFormsOfTextsAndNumbers)
{
    struct Case {
        Column column;
        db::Value value;
        QByteArray stored; // the field's bytes in the record
        // May differ from the value written: padding blanks are dropped, numbers are rounded to
        // the column's decimals, and a date and time put into a D column loses its time.
        db::Value read;
    };
    // The text 中文字 takes six GBK bytes; a field of five keeps the two whole characters and one
    // blank, never half a character. A binary C column is padded too, but its zero byte survives.
    // Halves round away from zero, so 12.5 gives 13 and -2.5 gives -3. Currency is a count of
    // ten-thousandths: 3.25 is 32500, or 0x7EF4, stored low byte first. The T value starts with
    // the Julian day number 2460341, or 0x258AB5, followed by four zero bytes for midnight.
    const Case cases[] = {
        {{"c", 'C', 5}, QStringLiteral("中文字"), text::toGbk(QStringLiteral("中文 ")), QStringLiteral("中文")},
        {{"c", 'C', 4}, QStringLiteral(" a  "), " a  ", QStringLiteral(" a")},
        {{"c", 'C', 4, 0, false, true}, QByteArray("a\0b", 3), QByteArray("a\0b ", 4), QByteArray("a\0b", 3)},
        {{"n", 'N', 8, 2}, 3.14159, "    3.14", 3.14},
        {{"n", 'N', 8, 2}, 2.675, "    2.68", 2.68},
        {{"n", 'N', 8, 2}, -0.001, "    0.00", 0.0},
        {{"n", 'N', 8, 2}, 999.995, " 1000.00", 1000.0},
        {{"n", 'N', 5, 0}, 12.5, "   13", 13.0},
        {{"n", 'N', 5, 0}, -2.5, "   -3", -3.0},
        {{"n", 'N', 6, 3}, qint64(-1), "-1.000", -1.0},
        {{"f", 'F', 20, 4}, 123456789012.345, "   123456789012.3450", 123456789012.345},
        {{"i", 'I', 4}, 2.5, QByteArray("\x03\0\0\0", 4), qint64(3)},
        {{"i", 'I', 4}, qint64(-2), QByteArray("\xfe\xff\xff\xff", 4), qint64(-2)},
        {{"y", 'Y', 8}, 3.25, QByteArray("\xf4\x7e\0\0\0\0\0\0", 8), 3.25},
        {{"l", 'L', 1}, qint64(5), "T", true},
        {{"d", 'D', 8}, QDate(2024, 2, 29), "20240229", QDate(2024, 2, 29)},
        {{"d", 'D', 8}, QDateTime(QDate(99, 3, 4), QTime(1, 2)), "00990304", QDate(99, 3, 4)},
        {{"t", 'T', 8}, QDate(2024, 1, 31), QByteArray("\xb5\x8a\x25\0\0\0\0\0", 8),
         QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Each case needs its own folder because all of them use the name t.dbf and create refuses
        // a file that exists.
        QTemporaryDir caseFolder;
        const QString file = caseFolder.filePath(QStringLiteral("t.dbf"));
        dbf::Table::create(file, {c.column});
        // The temporary table is gone at the end of this statement, before the bytes are read.
        dbf::Table(file, dbf::Table::Access::ReadWrite).append({c.value});
        const QByteArray bytes = dbftest::fileBytes(file);
        // The header's length is also the offset of the first record. One more byte skips the
        // deleted flag, which leads to the only column's field.
        const int headerLength = dbf::format::readLittle16(bytes.constData() + 8);
        EXPECT_EQ(bytes.mid(headerLength + 1, c.column.width), c.stored);
        EXPECT_EQ(dbftest::readAll(file).at(0).at(0), c.read);
    }
}

TEST_F(DbfTableTest, RefusedValuesLeaveTheTableUnchanged)
{
    struct Case {
        Column column;
        db::Value value;
    };
    // Each value fails on type or on range. 2147483648 is one more than a signed 32-bit integer
    // holds, and 1.0e16 in ten-thousandths is 1.0e20, past 64 bits. Texts are not parsed, so "1",
    // "T" and "2024-01-01" are refused for number, logical and date columns.
    const Case cases[] = {
        {{"n", 'N', 6, 2}, 1000.0},          // "1000.00" needs 7 bytes
        {{"n", 'N', 6, 2}, QStringLiteral("1")},
        {{"n", 'N', 6, 2}, std::numeric_limits<double>::quiet_NaN()},
        {{"i", 'I', 4}, qint64(2147483648LL)},
        {{"i", 'I', 4}, true},
        {{"y", 'Y', 8}, 1.0e16},
        {{"l", 'L', 1}, QStringLiteral("T")},
        {{"d", 'D', 8}, QStringLiteral("2024-01-01")},
        {{"d", 'D', 8}, QDate()},
        {{"t", 'T', 8}, QTime(1, 0)},
        {{"c", 'C', 4}, qint64(5)},
        {{"g", 'G', 4}, QStringLiteral("bild")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column.name.toStdString() + " " + c.value.toString().toStdString());
        QTemporaryDir caseFolder;
        const QString file = caseFolder.filePath(QStringLiteral("t.dbf"));
        // The memo column stands beside the tested one so that each refused call also carries a
        // good memo. A writer that stored memos before checking the whole row would leave traces
        // in the memo file.
        dbf::Table::create(file, {c.column, {QStringLiteral("m"), 'M', 4}});
        dbf::Table table(file, dbf::Table::Access::ReadWrite);
        table.append({db::Value(), QStringLiteral("old")});
        // Taken after the row with "old" is stored. The later comparison covers the whole file, so
        // even a moved next-free block number would show.
        const QByteArray memoBefore = dbftest::fileBytes(caseFolder.filePath(QStringLiteral("t.fpt")));
        EXPECT_THROW(table.append({c.value, QStringLiteral("new")}), db::Error);
        EXPECT_THROW(table.update(1, {0, 1}, {c.value, QStringLiteral("new")}), db::Error);
        // Opened anew, so this is the count in the file and not one remembered by the table above.
        EXPECT_EQ(dbf::Table(file).recordCount(), 1);
        EXPECT_EQ(dbftest::readAll(file).at(0).at(1), QStringLiteral("old"));
        EXPECT_EQ(dbftest::fileBytes(caseFolder.filePath(QStringLiteral("t.fpt"))), memoBefore);
    }
}

TEST_F(DbfTableTest, HeaderBytesOfANewTable)
{
    const QString file = tableWith(dbftest::everyTypeColumns(), dbftest::everyTypeRows());
    const QByteArray bytes = dbftest::fileBytes(file);
    const char *b = bytes.constData();
    const int descriptors = 12; // eleven columns and _NullFlags
    // The fixed part, twelve descriptors of 32 bytes, the end mark of the descriptors and a
    // reserved area of 263 bytes: 32 + 384 + 1 + 263 = 680.
    const int headerLength = 32 + 32 * descriptors + 1 + 263;
    // The deleted flag, the eleven column widths in order and one byte of null flags, 83 in all.
    // Changing a width in everyTypeColumns means changing this sum.
    const int recordLength = 1 + 12 + 4 + 14 + 4 + 10 + 8 + 8 + 1 + 8 + 8 + 4 + 1;
    EXPECT_EQ(quint8(b[0]), 0x30);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(int(b[1]), today.year() % 100);
    EXPECT_EQ(int(b[2]), today.month());
    EXPECT_EQ(int(b[3]), today.day());
    EXPECT_EQ(dbf::format::readLittle32(b + 4), 3u);
    EXPECT_EQ(dbf::format::readLittle16(b + 8), headerLength);
    EXPECT_EQ(dbf::format::readLittle16(b + 10), recordLength);
    EXPECT_EQ(quint8(b[28]), 0x02);
    EXPECT_EQ(quint8(b[29]), 0x7A);

    // Within a descriptor the name comes first, the type is at 11, the field's offset in the
    // record at 12, the width at 16 and the flags at 18. The first field has offset 1 because the
    // deleted flag takes byte 0.
    const char *first = b + 32;
    EXPECT_EQ(QByteArray(first), text::toGbk(QStringLiteral("姓名")));
    EXPECT_EQ(first[11], 'C');
    EXPECT_EQ(dbf::format::readLittle32(first + 12), 1u);
    EXPECT_EQ(quint8(first[16]), 12);
    EXPECT_EQ(quint8(first[18]), 0x02);
    // The hidden column follows the eleven visible ones and takes the last byte of the record,
    // offset 82. One byte is enough because only three columns are nullable.
    const char *nullFlags = b + 32 + 32 * 11;
    EXPECT_EQ(QByteArray(nullFlags), QByteArray("_NullFlags"));
    EXPECT_EQ(nullFlags[11], '0');
    EXPECT_EQ(dbf::format::readLittle32(nullFlags + 12), quint32(recordLength - 1));
    EXPECT_EQ(quint8(nullFlags[16]), 1);
    EXPECT_EQ(quint8(nullFlags[18]), 0x05);
    EXPECT_EQ(b[32 + 32 * descriptors], 0x0D);
    // 680 + 3 * 83 + 1 = 930 bytes, the last one being the end mark.
    EXPECT_EQ(bytes.size(), headerLength + 3 * recordLength + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    // Row 2 holds null in the three nullable columns: bits 0, 1 and 2.
    EXPECT_EQ(quint8(bytes[headerLength + 2 * recordLength - 1]), 0x07);

    // Unlike the table, the memo file keeps its numbers high byte first. Its first four bytes
    // number the next free block; times the block size of 64 that must be the file's size, so the
    // file ends on a block boundary.
    const QByteArray memo = dbftest::fileBytes(path(QStringLiteral("t.fpt")));
    EXPECT_EQ(dbf::format::readBig16(memo.constData() + 6), 64);
    EXPECT_EQ(qint64(dbf::format::readBig32(memo.constData())) * 64, memo.size());
}

TEST_F(DbfTableTest, CreateRefusesBadColumns)
{
    const Column good{QStringLiteral("a"), 'C', 10};
    struct Case {
        std::vector<Column> columns;
        // A part of the error's text that tells which rule refused the columns.
        const char *message;
    };
    // The limit on names counts GBK bytes, so six Chinese characters are already 12. Names are
    // compared without regard to case, both with each other and with the reserved name. The last
    // case repeats one column 256 times and still expects the message about the number, so the
    // count has to be checked before duplicates.
    const Case cases[] = {
        {{}, "至少"},
        {{{QString(), 'C', 10}}, "不能为空"},
        {{{QStringLiteral("一二三四五六"), 'C', 10}}, "超过 10 个字节"},
        {{{QStringLiteral("abcdefghijk"), 'C', 10}}, "超过 10 个字节"},
        {{good, {QStringLiteral("A"), 'N', 5}}, "重复"},
        {{{QStringLiteral("a b"), 'C', 10}}, "不允许的字符"},
        {{{QStringLiteral("1a"), 'C', 10}}, "不允许的字符"},
        {{{QStringLiteral("_nullflags"), 'C', 10}}, "保留"},
        {{{QStringLiteral("한"), 'C', 10}}, "GBK"},
        {{{QStringLiteral("a"), 'C', 0}}, "宽度"},
        {{{QStringLiteral("a"), 'C', 255}}, "宽度"},
        {{{QStringLiteral("a"), 'N', 21}}, "宽度"},
        {{{QStringLiteral("a"), 'N', 5, 4}}, "小数位数"},
        {{{QStringLiteral("a"), 'I', 8}}, "宽度"},
        {{{QStringLiteral("a"), 'X', 1}}, "类型"},
        {{{QStringLiteral("a"), 'N', 5, 0, false, true}}, "二进制"},
        {std::vector<Column>(256, good), "超过 255 个"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            dbf::Table::create(path(QStringLiteral("bad.dbf")), c.columns);
            ADD_FAILURE() << "created";
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
        // A refusal must leave no file behind. The next case uses the same path and would
        // otherwise be refused for the existing file instead of for its columns.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bad.dbf"))));
    }
    // The columns are good here; only the existing file makes the second create fail.
    tableWith({good}, {});
    EXPECT_THROW(dbf::Table::create(path(QStringLiteral("t.dbf")), {good}), db::Error);
}

// A changed memo never goes over the old one, even where it would fit: the
// record's write alone switches the row to its new memo.
TEST_F(DbfTableTest, UpdateWritesChangedMemosIntoFreshBlocks)
{
    const QString file = tableWith({{QStringLiteral("n"), 'I', 4}, {QStringLiteral("m"), 'M', 4, 0, true}},
                                   {{qint64(1), QString(100, u'a')}, {qint64(2), QStringLiteral("b")}});
    const QString memoFile = path(QStringLiteral("t.fpt"));
    const QByteArray memoBefore = dbftest::fileBytes(memoFile);
    dbf::Table table(file, dbf::Table::Access::ReadWrite);

    table.update(1, {1}, {QString(110, u'c')}); // 8 + 110 bytes would fit the old two 64-byte blocks
    // The first four bytes are left out because the next-free number has to move on when blocks
    // are added. Everything else of the old file, the replaced memo included, must be untouched.
    EXPECT_EQ(dbftest::fileBytes(memoFile).left(memoBefore.size()).mid(4), memoBefore.mid(4)); // all but next-free
    EXPECT_GT(QFileInfo(memoFile).size(), memoBefore.size());
    const qint64 memoSize = QFileInfo(memoFile).size();
    // Values belong to the listed columns by position: the text goes to column 1 and 20 to column
    // 0, whatever their order in the table.
    table.update(2, {1, 0}, {QString(200, u'd'), qint64(20)});
    EXPECT_GT(QFileInfo(memoFile).size(), memoSize);
    table.update(1, {1}, {db::Value()});

    const std::vector<Row> expected = {{qint64(1), db::Value()}, {qint64(20), QString(200, u'd')}};
    EXPECT_EQ(dbftest::readAll(file), expected);
    EXPECT_FALSE(dbftest::readAll(file)[0][1].isValid());
    // Record 3 is past the two rows, and column 2 is past the two columns.
    EXPECT_THROW(table.update(3, {0}, {qint64(1)}), db::Error);
    EXPECT_THROW(table.update(1, {2}, {qint64(1)}), db::Error);
}

TEST_F(DbfTableTest, DeletedFlagIsSetAndCleared)
{
    const QString file = tableWith({{QStringLiteral("n"), 'I', 4}}, {{qint64(1)}, {qint64(2)}, {qint64(3)}});
    dbf::Table table(file, dbf::Table::Access::ReadWrite);
    // Record 3 is flagged and then cleared, so that it can be told from record 2, which stays
    // flagged.
    table.setDeleted(2, true);
    table.setDeleted(3, true);
    table.setDeleted(3, false);
    EXPECT_EQ(dbftest::deletedFlags(file), (std::vector<bool>{false, true, false}));
    // The cursor still delivers deleted records; skipping them is left to the caller.
    EXPECT_EQ(dbftest::readAll(file).size(), 3u);
    EXPECT_THROW(table.setDeleted(4, true), db::Error);
}

TEST_F(DbfTableTest, WritesNeedAWritableVisualFoxProTable)
{
    const QString file = tableWith({{QStringLiteral("n"), 'I', 4}}, {{qint64(1)}});
    // Without an access argument the table is opened for reading only.
    dbf::Table readOnly(file);
    EXPECT_THROW(readOnly.append({qint64(2)}), db::Error);
    EXPECT_THROW(readOnly.setDeleted(1, true), db::Error);

    QByteArray bytes = dbftest::fileBytes(file);
    bytes[28] = char(bytes[28] | 0x01); // a structural index we could not keep up to date
    dbftest::writeFileBytes(file, bytes);
    // Opening for writing succeeds despite the index flag; it is the append that throws.
    dbf::Table indexed(file, dbf::Table::Access::ReadWrite);
    EXPECT_THROW(indexed.append({qint64(2)}), db::Error);
    EXPECT_EQ(dbftest::readAll(file).size(), 1u);
}

TEST_F(DbfTableTest, FilesAreFoundWhateverTheCaseOfNamesAndExtensions)
{
    const std::vector<Column> columns = {{QStringLiteral("m"), 'M', 4}};
    const QString upper = path(QStringLiteral("工资.DBF"));
    dbf::Table::create(upper, columns);
    // The memo file's extension follows the case of the table's: .DBF brings .FPT.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("工资.FPT"))));
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("工资")), upper);
    dbf::Table(upper, dbf::Table::Access::ReadWrite).append({QStringLiteral("备注")});

    // A mixed-case extension matches neither usual spelling, so the memo file has to be found
    // without regard to case.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("工资.FPT")), path(QStringLiteral("工资.Fpt"))));
    EXPECT_EQ(dbftest::readAll(upper).at(0).at(0), QStringLiteral("备注"));

    tableWith(columns, {}, QStringLiteral("Mixed.dbf"));
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("MIXED")), path(QStringLiteral("Mixed.dbf")));
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("mixed")), path(QStringLiteral("Mixed.dbf")));
    // Now two names differ only in case, and the exact spelling must win over the other. This
    // needs a file system that keeps such names apart.
    tableWith(columns, {}, QStringLiteral("mixed.dbf"));
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("mixed")), path(QStringLiteral("mixed.dbf")));
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("missing")), QString());
    // A name has to match as a whole; 工 is only the beginning of 工资.
    EXPECT_EQ(dbf::findTable(folder.path(), QStringLiteral("工")), QString());

    // A table with a memo column cannot be opened without its memo file, so the constructor itself
    // throws.
    QFile::remove(path(QStringLiteral("工资.Fpt")));
    EXPECT_THROW(dbf::Table{upper}, db::Error);
}

// A record written without its count (the program stopped between the two
// writes) is not there, and the next append takes its place.
TEST_F(DbfTableTest, ARecordWithoutItsCountIsNotThere)
{
    const QString file = tableWith({{QStringLiteral("n"), 'I', 4}}, {{qint64(1)}});
    QByteArray bytes = dbftest::fileBytes(file);
    bytes.chop(1); // the end mark
    // A blank as the deleted flag, the integer 9 with its low byte first, and a new end mark. The
    // header still counts one record.
    bytes += QByteArray(" \x09\0\0\0\x1A", 6);
    dbftest::writeFileBytes(file, bytes);
    EXPECT_EQ(dbftest::readAll(file), std::vector<Row>{{qint64(1)}});
    // The new row must land on the bytes of the uncounted one: the result is 1 and 2, with no 9
    // between or after them.
    dbf::Table(file, dbf::Table::Access::ReadWrite).append({qint64(2)});
    EXPECT_EQ(dbftest::readAll(file), (std::vector<Row>{{qint64(1)}, {qint64(2)}}));
}

// Tables with varchar columns (version 0x32) are read: the length bit
// (after the null bit of the same column) says that the last byte of the
// field holds the length. They are not written.
TEST_F(DbfTableTest, VarcharColumnsOfOtherProgramsAreRead)
{
    // The column starts as a nullable C so that the writer adds the byte of null flags, in which
    // the length bit can then be set by hand.
    const QString file = tableWith({{QStringLiteral("v"), 'C', 6, 0, true}},
                                   {{QStringLiteral("ab")}, {QStringLiteral("abcdef")}, {db::Value()},
                                    {QStringLiteral("abcdef")}});
    QByteArray bytes = dbftest::fileBytes(file);
    bytes[0] = char(0x32);
    bytes[32 + 11] = 'V';
    const int headerLength = dbf::format::readLittle16(bytes.constData() + 8);
    const int recordLength = dbf::format::readLittle16(bytes.constData() + 10); // 1 + 6 + 1
    // Records count from 0 here. Byte 0 is the deleted flag and the field takes bytes 1 to 6, so 6
    // is its last byte and 7 holds the flags.
    const auto patch = [&](int record, char lengthByte, char flags) {
        bytes[headerLength + record * recordLength + 6] = lengthByte;
        bytes[headerLength + record * recordLength + 7] = flags;
    };
    patch(0, 2, 0x02);             // length 2
    patch(1, char(0xFF), 0x02);    // a length past the field: no more than the field
    patch(2, 1, 0x03);             // null wins
    dbftest::writeFileBytes(file, bytes);
    // In record 2 the last byte of the field is the length, which leaves five characters, "abcde".
    // The fourth record was not patched: its length bit is clear, so all six bytes are text.
    const std::vector<Row> rows = dbftest::readAll(file);
    EXPECT_EQ(rows, (std::vector<Row>{{QStringLiteral("ab")}, {QStringLiteral("abcde")}, {db::Value()},
                                      {QStringLiteral("abcdef")}}));
    EXPECT_FALSE(rows[2][0].isValid());
    EXPECT_THROW(dbf::Table(file, dbf::Table::Access::ReadWrite).append({QStringLiteral("x")}), db::Error);
}

} // namespace
