// Paradox tables written by Debian's pxlib, read back through the Paradox
// driver's connection text: the folder's tables and their columns, every
// kind of value in the table's code page, memos in the record, in pxlib's
// memo file and in small memo files made by hand; anything but reading is
// refused, and so is every damaged table or memo file, without a crash.
#include "tests/db/ParadoxFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/text/Gbk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

// Readable values in failures; found beside QVariant, in the global namespace.
static void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << (db::isNull(value) ? std::string("null") : value.toString().toStdString());
}

namespace {

QString paradoxText(const QString &folder)
{
    return QStringLiteral("Driver={Microsoft Paradox Driver (*.db)};DriverID=538;Fil=Paradox 5.X;DefaultDir=") + folder
        + QStringLiteral(";Dbq=") + folder + QStringLiteral(";CollatingSequence=ASCII;");
}

QByteArray gbk(const char *utf8) { return text::toGbk(QString::fromUtf8(utf8)); }

// Opens a new db::Table on each call, so the files are read as they stand at that moment, and
// copies the values out by row and column. A db::Error from opening or reading passes through to
// the caller, which the tests of damaged files rely on.
std::vector<std::vector<db::Value>> rowsOf(const QString &folder, const QString &table)
{
    db::Table rows(paradoxText(folder));
    rows.setTableName(table);
    rows.open();
    std::vector<std::vector<db::Value>> result;
    for (int row = 0; row < rows.recordCount(); ++row) {
        std::vector<db::Value> values;
        for (int field = 0; field < rows.fieldCount(); ++field)
            values.push_back(rows.valueAt(row, field));
        result.push_back(values);
    }
    return result;
}

class ParadoxReader : public ::testing::Test {
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    // 人员: a field of every kind the reader takes, a full row, an empty
    // one and one whose memo lies in pxlib's memo file.
    void writeStaff()
    {
        // The writer's destructor closes the table and its memo file as this function returns, so
        // a caller can read both at once. Names go in as GBK bytes to match code page 936.
        ParadoxWriter table(path(QStringLiteral("人员.db")),
                            {{gbk("姓名"), pxfAlpha, 10}, {gbk("年龄"), pxfShort, 2}, {gbk("编号"), pxfLong, 4},
                             {gbk("序号"), pxfAutoInc, 4}, {gbk("工资"), pxfNumber, 8}, {gbk("奖金"), pxfCurrency, 8},
                             {gbk("生日"), pxfDate, 4}, {gbk("在职"), pxfLogical, 1}, {gbk("时刻"), pxfTime, 4},
                             {gbk("登记"), pxfTimestamp, 8}, {gbk("简历"), pxfMemoBLOb, 15},
                             {gbk("照片"), pxfGraphic, 10}, {gbk("代码"), pxfBytes, 3}},
                            936, path(QStringLiteral("人员.mb")));
        table.text(0, gbk("张三"));
        PX_put_data_short(table.doc, table.at(1), 2, -7);
        PX_put_data_long(table.doc, table.at(2), 4, 123456);
        PX_put_data_long(table.doc, table.at(3), 4, 1);
        PX_put_data_double(table.doc, table.at(4), 8, -2.5);
        PX_put_data_double(table.doc, table.at(5), 8, 1000.25);
        // The date is stored as a day count in which 1 January of year 1 is day 1:
        // PX_GregorianToSdn gives 2458851 for 2 January 2020, and taking off 1721425 leaves
        // 737426.
        PX_put_data_long(table.doc, table.at(6), 4, int(PX_GregorianToSdn(2020, 1, 2) - 1721425));
        PX_put_data_byte(table.doc, table.at(7), 1, 1);
        pxval_t *time = PX_make_time(table.doc, 8, 30, 15);
        PX_put_data_long(table.doc, table.at(8), 4, int(time->value.lval));
        FREE_PXVAL(table.doc, time);
        pxval_t *stamp = PX_make_timestamp(table.doc, 2021, 3, 4, 5, 6, 7);
        PX_put_data_double(table.doc, table.at(9), 8, stamp->value.dval);
        FREE_PXVAL(table.doc, stamp);
        // Two GBK characters take 4 bytes. The field is 15 wide and its last ten bytes are the
        // reference to the memo file, so the 5 bytes in front can hold this text within the
        // record.
        table.memo(10, gbk("短句"));
        table.raw(12, QByteArray("\x01\x00\x03", 3));
        table.add();
        // The first add() has just cleared the record, so this one stores nothing but zero bytes,
        // which must read back as null in every field.
        table.add();
        table.text(0, gbk("李四"));
        // False and zero are put explicitly. An untouched field stays zeroed and means null, so
        // the reader has to tell these two values from it.
        PX_put_data_byte(table.doc, table.at(7), 1, 0);
        PX_put_data_long(table.doc, table.at(2), 4, 0);
        // Both values outgrow the record: the text is 60 * 4 + 10 + 50 * 2 = 350 bytes against 5
        // leading ones, and the graphic field is only as wide as the reference. The 5000 bytes
        // also exceed one 4096-byte chunk of the memo file.
        table.memo(10, longMemo());
        table.memo(11, QByteArray(5000, '\x7f'));
        table.add();
    }

    static QByteArray longMemo()
    {
        QByteArray memo;
        for (int i = 0; i < 60; ++i)
            memo += gbk("备注") + QByteArray::number(i);
        return memo;
    }

    QTemporaryDir folder;
};

TEST_F(ParadoxReader, ListsTheFolderTablesWithTheirColumns)
{
    writeStaff();
    // The upper-case extension still has to count as a table. Small a before capital B in the
    // expected list shows an order that ignores case, since by character code B would come first.
    // The text file and 人员.mb must not be listed.
    ParadoxWriter(path(QStringLiteral("B.DB")), {{"x", pxfAlpha, 4}}, 936).close();
    ParadoxWriter(path(QStringLiteral("a.db")), {{"y", pxfAlpha, 4}}, 936).close();
    QFile(path(QStringLiteral("c.txt"))).open(QIODevice::WriteOnly);
    const db::Connection connection(paradoxText(folder.path()));
    EXPECT_EQ(connection.tables(), QStringList({"a", "B", "人员"}));

    struct Expected {
        const char *name;
        int type;
        int size;
    };
    // In the order of writeStaff(). Only the text and the bytes field report a size, the width
    // they were made with. Date, time and timestamp share one ADO type, as do the long and the
    // auto-increment field.
    const Expected expected[] = {
        {"姓名", db::AdoType::VarWChar, 10}, {"年龄", db::AdoType::SmallInt, 0}, {"编号", db::AdoType::Integer, 0},
        {"序号", db::AdoType::Integer, 0},   {"工资", db::AdoType::Double, 0},   {"奖金", db::AdoType::Currency, 0},
        {"生日", db::AdoType::Date, 0},      {"在职", db::AdoType::Boolean, 0},  {"时刻", db::AdoType::Date, 0},
        {"登记", db::AdoType::Date, 0},      {"简历", db::AdoType::LongVarWChar, 0},
        {"照片", db::AdoType::LongVarBinary, 0}, {"代码", db::AdoType::VarBinary, 3},
    };
    const std::vector<db::ColumnInfo> columns = connection.columns(QStringLiteral("人员"));
    ASSERT_EQ(columns.size(), std::size(expected));
    for (size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].definedSize, expected[i].size);
    }
    EXPECT_THROW(connection.columns(QStringLiteral("无此表")), db::Error);
}

TEST_F(ParadoxReader, ReadsEveryKindAsItsFieldAndMemosWhereverTheyLie)
{
    writeStaff();
    db::Table table(paradoxText(folder.path()));
    table.setTableName(QStringLiteral("人员"));
    table.open();
    const db::FieldKind kinds[] = {db::FieldKind::String,  db::FieldKind::SmallInt, db::FieldKind::Integer,
                                   db::FieldKind::AutoInc, db::FieldKind::Float,    db::FieldKind::Currency,
                                   db::FieldKind::Date,    db::FieldKind::Boolean,  db::FieldKind::Time,
                                   db::FieldKind::DateTime, db::FieldKind::Memo,    db::FieldKind::Graphic,
                                   db::FieldKind::Bytes};
    ASSERT_EQ(table.fieldCount(), int(std::size(kinds)));
    for (int i = 0; i < table.fieldCount(); ++i)
        EXPECT_EQ(table.field(i).kind(), kinds[i]) << i;
    EXPECT_EQ(table.field(0).size(), 10);

    const db::Value null;
    const std::vector<std::vector<db::Value>> expected{
        {QStringLiteral("张三"), qint64(-7), qint64(123456), qint64(1), -2.5, 1000.25, QDate(2020, 1, 2), true,
         QTime(8, 30, 15), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QStringLiteral("短句"), null,
         QByteArray("\x01\x00\x03", 3)},
        {null, null, null, null, null, null, null, null, null, null, null, null, null},
        {QStringLiteral("李四"), null, qint64(0), null, null, null, null, false, null, null, text::fromGbk(longMemo()),
         QByteArray(5000, '\x7f'), null},
    };
    EXPECT_EQ(rowsOf(folder.path(), QStringLiteral("人员")), expected);
}

TEST_F(ParadoxReader, DecodesTextsInTheTablesCodePage)
{
    const QByteArray cafe = QStringEncoder("windows-1252").encode(QStringLiteral("Café"));
    // The escape \xef ends at the v, which is no hex digit, and is ï in windows-1252. No memo path
    // is given, because the four bytes of Café fit in the 5 leading bytes of the memo field.
    ParadoxWriter table(path(QStringLiteral("west.db")), {{"Na\xefve", pxfAlpha, 8}, {"Note", pxfMemoBLOb, 15}},
                        1252);
    table.text(0, cafe);
    table.memo(1, cafe);
    table.add();
    table.close();
    const db::Connection connection(paradoxText(folder.path()));
    EXPECT_EQ(connection.columns(QStringLiteral("west")).front().name, QStringLiteral("Naïve"));
    EXPECT_EQ(rowsOf(folder.path(), QStringLiteral("west")),
              (std::vector<std::vector<db::Value>>{{QStringLiteral("Café"), QStringLiteral("Café")}}));
}

TEST_F(ParadoxReader, RefusesEverythingButReadingATableOfTheFolder)
{
    writeStaff();
    const db::Connection connection(paradoxText(folder.path()));
    // A column list, a condition, a step out of the folder and an absolute path. The plain select
    // further down succeeds on the same table, so these refusals come from the statements and not
    // from the file.
    const QString statements[] = {
        QStringLiteral("select 姓名 from `人员`"),
        QStringLiteral("select * from `人员` where 年龄 > 1"),
        QStringLiteral("select * from `../人员`"),
        QStringLiteral("select * from `/tmp/人员`"),
    };
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(connection.query(sql), db::Error);
    }
    EXPECT_THROW(connection.execute(QStringLiteral("delete from `人员`")), db::Error);
    EXPECT_EQ(connection.query(QStringLiteral("SELECT * FROM `人员`")).rows.size(), 3u);
    EXPECT_THROW(db::Connection(paradoxText(path(QStringLiteral("无此文件夹")))).tables(), db::Error);
}

// --- memo files made by hand

// A memo file: its head, a block that holds one value (at 0x1000) and a
// block shared by small values (at 0x2000) whose entry 0 holds the second
// value at paragraph 0x15.
struct HandMadeMemo {
    static inline const QByteArray single = QByteArray(300, 'S');
    static inline const QByteArray shared = QByteArray("shared value", 12);
    static constexpr quint16 singleModification = 3;
    static constexpr quint16 sharedModification = 4;

    // Three chunks of 4096 bytes: the head and the two blocks. Each starts with its kind (0, 2 or
    // 3); the 16-bit number after it is the length in chunks, here 1. Numbers are little-endian.
    static QByteArray file()
    {
        QByteArray bytes(3 * 4096, '\0');
        bytes[0] = 0;
        put16(bytes, 1, 1);
        bytes[0x1000] = 2;
        put16(bytes, 0x1001, 1);
        // The value's length and modification number stand here and again in the record's
        // reference, and a pair that disagrees is refused. These nine bytes of block head end at
        // 0x1009, where the value starts.
        put32(bytes, 0x1003, quint32(single.size()));
        put16(bytes, 0x1007, singleModification);
        bytes.replace(0x1009, single.size(), single);
        bytes[0x2000] = 3;
        put16(bytes, 0x2001, 1);
        // Entry 0 takes five bytes: the start in 16-byte paragraphs, the number of paragraphs, a
        // 16-bit modification number and the bytes used in the last paragraph. 0x15 * 16 = 0x150
        // leads to the value at 0x2150, and one paragraph with 12 bytes used gives the length 12.
        bytes[0x200C] = 0x15;
        bytes[0x200D] = 1; // one paragraph
        put16(bytes, 0x200E, sharedModification);
        bytes[0x2010] = char(shared.size() % 16);
        bytes.replace(0x2150, shared.size(), shared);
        return bytes;
    }
    // The last ten bytes of a value's field in its record.
    static QByteArray reference(quint32 offset, quint32 length, quint16 modification)
    {
        QByteArray tail(10, '\0');
        // The low byte of the offset picks the entry in a shared block, so 0x2000 is entry 0 of
        // the block at 0x2000. For a block with a single value it is 0xFF, so 0x10FF means the
        // block at 0x1000. With offset 0 the value lies in the record itself.
        put32(tail, 0, offset);
        put32(tail, 4, length);
        put16(tail, 8, modification);
        return tail;
    }
    static void put16(QByteArray &bytes, qsizetype at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
    static void put32(QByteArray &bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
};

struct MemoCase {
    const char *name;
    // What the record says and what the file holds, changed from a sound pair.
    std::function<void(QByteArray &reference, QByteArray &file)> damage;
};

class DamagedMemo : public ParadoxReader, public testing::WithParamInterface<MemoCase> {
protected:
    // 备注.db: one record whose memo field points at the reference, and the memo file.
    void write(const QByteArray &reference, const QByteArray &memoFile)
    {
        // No memo path is passed, so pxlib makes no memo file and the reader finds the hand-made
        // one or none.
        ParadoxWriter table(path(QStringLiteral("备注.db")), {{"Id", pxfLong, 4}, {"Memo", pxfMemoBLOb, 15}}, 936);
        PX_put_data_long(table.doc, table.at(0), 4, 1);
        table.raw(1, QByteArray("lead!", 5) + reference);
        table.add();
        table.close();
        // A null array stands for no memo file at all; an empty one that is not null would still
        // create an empty file.
        if (memoFile.isNull())
            return;
        QFile memo(path(QStringLiteral("备注.mb")));
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        memo.write(memoFile);
    }
};

TEST_F(DamagedMemo, ASoundHandMadeFileReadsBothBlockKinds)
{
    // The third case uses no block: offset 0 and length 4 take "lead" from the "lead!" in the
    // record and leave out the exclamation mark. The cast quint16(0) keeps the tuples of one type,
    // which the braced list needs.
    for (const auto &[offset, value, modification] :
         {std::tuple{0x10FFu, HandMadeMemo::single, HandMadeMemo::singleModification},
          std::tuple{0x2000u, HandMadeMemo::shared, HandMadeMemo::sharedModification},
          std::tuple{0u, QByteArray("lead"), quint16(0)}}) {
        write(HandMadeMemo::reference(offset, quint32(value.size()), modification), HandMadeMemo::file());
        EXPECT_EQ(rowsOf(folder.path(), QStringLiteral("备注")),
                  (std::vector<std::vector<db::Value>>{{qint64(1), QString::fromLatin1(value)}}));
    }
}

TEST_P(DamagedMemo, IsRefusedWithoutACrash)
{
    // Starts from the pair that the test above reads without an error, so the refusal comes from
    // what damage() changed.
    QByteArray reference = HandMadeMemo::reference(0x10FF, 300, HandMadeMemo::singleModification);
    QByteArray file = HandMadeMemo::file();
    GetParam().damage(reference, file);
    write(reference, file);
    EXPECT_THROW(rowsOf(folder.path(), QStringLiteral("备注")), db::Error);
}

// Turns the reference from the single value to the shared one. A case calls it first, because it
// replaces the whole reference and would wipe out an earlier change.
const auto sharedEntry = [](QByteArray &reference) {
    reference = HandMadeMemo::reference(0x2000, 12, HandMadeMemo::sharedModification);
};

// The first cases point at block 0, which is the head; at 0x1800, which is no multiple of 0x1000;
// and at 0x900000, beyond the 0x3000 bytes of the file. The truncated file ends at 0x1100, while
// its value runs from 0x1009 to 0x1135.
INSTANTIATE_TEST_SUITE_P(
    Memos, DamagedMemo,
    testing::Values(
        MemoCase{"TheHeadBlock", [](QByteArray &r, QByteArray &) { HandMadeMemo::put32(r, 0, 0x00FF); }},
        MemoCase{"ABlockOffAChunkBoundary", [](QByteArray &r, QByteArray &) { HandMadeMemo::put32(r, 0, 0x18FF); }},
        MemoCase{"ABlockPastTheFile", [](QByteArray &r, QByteArray &) { HandMadeMemo::put32(r, 0, 0x9000FF); }},
        MemoCase{"ALengthTheBlockDoesNotRecord", [](QByteArray &r, QByteArray &) { HandMadeMemo::put32(r, 4, 301); }},
        MemoCase{"ALengthPastTheBlock",
                 [](QByteArray &r, QByteArray &f) {
                     // Record and block agree on 5000, so comparing them finds nothing. The block
                     // is one chunk of 4096 bytes, yet 0x1009 + 5000 = 0x2391 still lies within
                     // the file: only the bounds of the block rule the value out.
                     HandMadeMemo::put32(r, 4, 5000);
                     HandMadeMemo::put32(f, 0x1003, 5000);
                 }},
        MemoCase{"AnotherModificationNumber", [](QByteArray &r, QByteArray &) { HandMadeMemo::put16(r, 8, 9); }},
        MemoCase{"AWrongBlockKind", [](QByteArray &, QByteArray &f) { f[0x1000] = 4; }},
        MemoCase{"ANoBlockCount", [](QByteArray &, QByteArray &f) { HandMadeMemo::put16(f, 0x1001, 0); }},
        MemoCase{"ATruncatedFile", [](QByteArray &, QByteArray &f) { f.truncate(0x1100); }},
        MemoCase{"AFileWithoutItsHead", [](QByteArray &, QByteArray &f) { f[0] = 2; }},
        MemoCase{"AMissingFile", [](QByteArray &, QByteArray &f) { f = QByteArray(); }},
        MemoCase{"AnEntryPastTheTable",
                 [](QByteArray &r, QByteArray &) {
                     sharedEntry(r);
                     // Entries take five bytes each from 0x200C, so entry 0x40 would start at
                     // 0x214C, behind the 64 entries of the table.
                     HandMadeMemo::put32(r, 0, 0x2040);
                 }},
        MemoCase{"AnEntryInsideTheEntryTable",
                 [](QByteArray &r, QByteArray &f) {
                     sharedEntry(r);
                     // Paragraph 1 is address 0x2010, which still belongs to the entries.
                     f[0x200C] = 1;
                 }},
        MemoCase{"AnEntryRunningPastItsBlock",
                 [](QByteArray &r, QByteArray &f) {
                     // Twelve bytes would still fit: paragraph 0xFF starts at 0xFF0 in the block,
                     // and 0xFF0 + 12 stays under 0x1000, while 0xFF0 + 20 = 0x1004 passes it. Two
                     // paragraphs keep the entry long enough, at 16 + 12 = 28 bytes, so its length
                     // is not what fails.
                     r = HandMadeMemo::reference(0x2000, 20, HandMadeMemo::sharedModification);
                     f[0x200C] = char(0xFF);
                     f[0x200D] = 2;
                 }},
        MemoCase{"AnEntryTooShortForTheValue",
                 [](QByteArray &r, QByteArray &) {
                     sharedEntry(r);
                     HandMadeMemo::put32(r, 4, 40);
                 }},
        MemoCase{"AValueLongerThanItsLeaderWithoutABlock",
                 [](QByteArray &r, QByteArray &) { r = HandMadeMemo::reference(0, 6, 0); }}),
    [](const testing::TestParamInfo<MemoCase> &info) { return std::string(info.param.name); });

// --- damaged tables

struct TableCase {
    const char *name;
    std::function<void(QByteArray &file)> damage;
};

class DamagedTable : public ParadoxReader, public testing::WithParamInterface<TableCase> {};

TEST_P(DamagedTable, IsRefusedWithoutACrash)
{
    ParadoxWriter table(path(QStringLiteral("t.db")), {{"Name", pxfAlpha, 10}, {"Age", pxfLong, 4}}, 936);
    for (int row = 0; row < 3; ++row) {
        table.text(0, "row" + QByteArray::number(row));
        PX_put_data_long(table.doc, table.at(1), 4, row);
        table.add();
    }
    table.close();
    QFile file(path(QStringLiteral("t.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The table has to read in full first; otherwise the error expected at the end could have
    // another cause.
    ASSERT_EQ(rowsOf(folder.path(), QStringLiteral("t")).size(), 3u);
    GetParam().damage(bytes);
    // Emptied first, since a shortened table written over the old bytes would leave the old tail
    // in place.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_THROW(rowsOf(folder.path(), QStringLiteral("t")), db::Error);
}

void put16(QByteArray &bytes, qsizetype at, quint16 value) { HandMadeMemo::put16(bytes, at, value); }
// Where the blocks start: the first one is the only one of these tables.
qsizetype firstBlock(const QByteArray &bytes) { return qFromLittleEndian<quint16>(bytes.constData() + 2); }

// The header holds the record size at 0, its own length at 2 and the record count from 6, where 4
// and 2 contradict the three stored records. A record size of 15 does not match fields of 10 + 4
// bytes. A block starts with the number of the next one, so 1 makes the only block its own
// successor. Its word at 4 is the offset of the last record, 2 * 14 = 28 here, and 29 falls
// between records.
INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedTable,
    testing::Values(TableCase{"ACutHeader", [](QByteArray &f) { f.truncate(0x40); }},
                    TableCase{"AnIndexFile", [](QByteArray &f) { f[4] = 1; }},
                    TableCase{"NoFields", [](QByteArray &f) { put16(f, 0x21, 0); }},
                    TableCase{"ARecordSizeTheFieldsDoNotFill", [](QByteArray &f) { put16(f, 0, 15); }},
                    TableCase{"AHeaderLongerThanTheFile", [](QByteArray &f) { put16(f, 2, 0xF000); }},
                    TableCase{"AHeaderEndingBeforeTheNames", [](QByteArray &f) { put16(f, 2, 0x80); }},
                    TableCase{"AnUnknownVersion", [](QByteArray &f) { f[0x39] = 40; }},
                    TableCase{"AnUnknownFieldType", [](QByteArray &f) { f[0x78] = 0x30; }},
                    TableCase{"AnEncryptedTable", [](QByteArray &f) { f[0x5C] = 1; }},
                    TableCase{"AFirstBlockPastTheFile", [](QByteArray &f) { put16(f, 0x0E, 9); }},
                    TableCase{"ABlockChainLoopingBack", [](QByteArray &f) { put16(f, firstBlock(f), 1); }},
                    TableCase{"MoreRecordsInTheHeaderThanStored", [](QByteArray &f) { f[6] = 4; }},
                    TableCase{"FewerRecordsInTheHeaderThanStored", [](QByteArray &f) { f[6] = 2; }},
                    TableCase{"ALastRecordOffsetOffARecord", [](QByteArray &f) { put16(f, firstBlock(f) + 4, 29); }},
                    TableCase{"ATruncatedBlock", [](QByteArray &f) { f.chop(100); }}),
    [](const testing::TestParamInfo<TableCase> &info) { return std::string(info.param.name); });

} // namespace
