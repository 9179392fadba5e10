// Workbooks written by our own workbook writer read back through the Excel
// driver's connection text: the sheets as tables in order, the catalog's
// columns, and every value of db::Table's rows; anything but reading is
// refused, and so is a damaged file.
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "workbook/CompoundFile.h"
#include "workbook/RC_BifExcel.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Writes workbooks to a temporary folder and reads them back through db::Connection and db::Table,
// using the connection text built here. The ExcelReader tests share a two-sheet workbook with
// blank, repeated and mixed cells, and check the catalog, the values, the refused statements and
// damaged copies of the file. The later tests put a BIFF5 stream together record by record, wrap
// it in a compound file and check how its texts are decoded. There the globals are laid out first,
// because they hold the position at which the sheet begins.
QString excelText(const QString &file)
{
    return QStringLiteral("Driver={Microsoft Excel Driver (*.xls)};DriverID=790;Dbq=") + file + u';';
}

// Each test gets its own folder and a newly saved workbook, so one test can destroy its file
// without touching the others. QTemporaryDir removes the folder when the fixture goes.
class ExcelReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        TBifXLSWorkbook book;
        TBifXLSWorksheet &pay = *book.AddSheet();
        pay.SetName(QStringLiteral("工资"));
        // Headers: a name, a blank, a repeat of the first in other letters.
        pay.AddCell(0, 0, QStringLiteral("姓名"));
        // Cells are addressed by column first, then row. Column 1 gets no header and is read back
        // as F2, by its position counted from 1. This repeat of column 0's header becomes F3, and
        // "amount" becomes F5 because it equals "Amount" when case is ignored.
        pay.AddCell(2, 0, QStringLiteral("姓名"));
        pay.AddCell(3, 0, QStringLiteral("Amount"));
        pay.AddCell(4, 0, QStringLiteral("amount"));
        pay.AddCell(5, 0, QStringLiteral("入职"));
        pay.AddCell(0, 1, QStringLiteral("张三"));
        pay.AddCell(1, 1, qint64(7));
        pay.AddCell(2, 1, QStringLiteral("甲"));
        pay.AddCell(3, 1, 1234.5);
        // A text of digits in a column that also holds the number 8.25 below. The column is read
        // as text, which keeps the leading zeros and turns the number into "8.25".
        pay.AddCell(4, 1, QStringLiteral("007"));
        addDate(pay, 5, 1, 45000); // 2023-03-15
        pay.AddCell(0, 2, QStringLiteral("李四"));
        pay.AddCell(2, 2, qint64(3)); // a number among texts: the column stays text
        pay.AddCell(3, 2, qint64(-2));
        pay.AddCell(4, 2, 8.25);
        // Row 3 is blank but for the date column.
        addDate(pay, 5, 3, 36526); // 2000-01-01
        TBifXLSWorksheet &other = *book.AddSheet();
        other.SetName(QStringLiteral("Sheet2"));
        other.AddCell(0, 0, QStringLiteral("编号"));
        other.AddCell(0, 1, qint64(1));
        book.SaveAs(file());
    }

    // A workbook stores a date as a day number, and only the cell's number format sets it apart
    // from a plain number. Without the format, 45000 would be an ordinary value.
    static void addDate(TBifXLSWorksheet &sheet, qint32 column, qint32 row, double serial)
    {
        TBifXLSRange &cell = *sheet.AddRange(column, row, column, row);
        cell.SetValue(serial);
        cell.NumberFormat = QStringLiteral("yyyy-mm-dd");
    }

    // The name holds characters outside ASCII, so such paths are exercised by each test that opens
    // the file.
    QString file() const { return folder.filePath(QStringLiteral("导入.xls")); }

    QTemporaryDir folder;
};

TEST_F(ExcelReader, ListsTheSheetsInOrderWithTheirColumns)
{
    const db::Connection connection(excelText(file()));
    EXPECT_EQ(connection.tables(), (QStringList{QStringLiteral("工资"), QStringLiteral("Sheet2")}));

    struct Expected {
        QString name;
        int type, precision, size;
    };
    // The column type follows from the cells below the header: numbers alone give Double with
    // precision 15, texts or a mix give VarWChar of size 255, and date cells give Date. Blank
    // cells do not change the type: F2 holds just one number and stays Double.
    const std::vector<Expected> expected{
        {QStringLiteral("姓名"), db::AdoType::VarWChar, 0, 255},
        {QStringLiteral("F2"), db::AdoType::Double, 15, 0},
        {QStringLiteral("F3"), db::AdoType::VarWChar, 0, 255},
        {QStringLiteral("Amount"), db::AdoType::Double, 15, 0},
        {QStringLiteral("F5"), db::AdoType::VarWChar, 0, 255},
        {QStringLiteral("入职"), db::AdoType::Date, 0, 0},
    };
    const std::vector<db::ColumnInfo> columns = connection.columns(QStringLiteral("工资"));
    // Fatal, because the loop indexes both lists with the same counter.
    ASSERT_EQ(columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].precision, expected[i].precision);
        EXPECT_EQ(columns[i].scale, 0);
        EXPECT_EQ(columns[i].definedSize, expected[i].size);
        EXPECT_TRUE(columns[i].nullable);
    }
    EXPECT_THROW(connection.columns(QStringLiteral("Sheet3")), db::Error);
}

TEST_F(ExcelReader, TableReadsEveryValueInItsColumnsKind)
{
    db::Table table(excelText(file()));
    table.setTableName(QStringLiteral("工资"));
    table.open();
    const db::Value null;
    const QDateTime march(QDate(2023, 3, 15), QTime(0, 0));
    const QDateTime y2k(QDate(2000, 1, 1), QTime(0, 0));
    // The header row is not a record, so four sheet rows give three. The last has nothing but a
    // date and still counts. Values take the kind of their column: the integer 7 comes back as
    // 7.0, and the 3 among texts as "3".
    const std::vector<std::vector<db::Value>> expected{
        {QStringLiteral("张三"), 7.0, QStringLiteral("甲"), 1234.5, QStringLiteral("007"), march},
        {QStringLiteral("李四"), null, QStringLiteral("3"), -2.0, QStringLiteral("8.25"), null},
        {null, null, null, null, null, y2k},
    };
    ASSERT_EQ(table.recordCount(), int(expected.size()));
    ASSERT_EQ(table.fieldCount(), 6);
    EXPECT_EQ(table.field(1).kind(), db::FieldKind::Float);
    EXPECT_EQ(table.field(2).kind(), db::FieldKind::WideString);
    EXPECT_EQ(table.field(5).kind(), db::FieldKind::DateTime);
    for (size_t row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const db::Value value = table.field(column).value();
            const db::Value &wanted = expected[row][size_t(column)];
            // Nullness is checked separately, so the test does not depend on how Value compares a
            // null with something else.
            EXPECT_EQ(db::isNull(value), db::isNull(wanted));
            EXPECT_EQ(value, wanted);
        }
        table.next();
    }

    // The same table object is pointed at another sheet with no close() in between; the next
    // open() delivers that sheet's only record.
    table.setTableName(QStringLiteral("sheet2")); // letters in any case
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.fieldByName(QStringLiteral("编号")).value(), db::Value(1.0));
}

TEST_F(ExcelReader, RefusesEverythingButReadingATable)
{
    const db::Connection connection(excelText(file()));
    // One statement for each refused form: a column list, a where clause, and a table name without
    // backquotes.
    const QString statements[] = {
        QStringLiteral("select 姓名 from `工资`"),
        QStringLiteral("select * from `工资` where F2 > 1"),
        QStringLiteral("select * from 工资"),
    };
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(connection.query(sql), db::Error);
    }
    EXPECT_THROW(connection.execute(QStringLiteral("delete from `工资`")), db::Error);
    // The accepted form is a select of the whole sheet; surrounding blanks, upper case and a
    // closing semicolon do no harm.
    EXPECT_EQ(connection.query(QStringLiteral(" SELECT * FROM `工资` ;")).rows.size(), 3u);
}

TEST_F(ExcelReader, RefusesADamagedWorkbook)
{
    QFile workbook(file());
    ASSERT_TRUE(workbook.open(QIODevice::ReadWrite));
    // Read in full before the file is overwritten, since the shortened copy is made from these
    // bytes.
    const QByteArray whole = workbook.readAll();
    const QString cut = folder.filePath(QStringLiteral("cut.xls"));
    QFile half(cut);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(whole.left(whole.size() / 2));
    // QFile buffers its writes, so each file is closed before the reader opens it.
    half.close();
    // The compound file's sectors overwritten past its header.
    workbook.seek(512);
    // The first 512 bytes, the compound file's header, stay as they were, so the file still begins
    // like a workbook. The fill is 512 bytes shorter than the whole, which keeps the length
    // unchanged.
    workbook.write(QByteArray(whole.size() - 512, '\xff'));
    workbook.close();
    const QString notBook = folder.filePath(QStringLiteral("text.xls"));
    QFile text(notBook);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("姓名,金额\n");
    text.close();
    // Four kinds of damage give the same message: overwritten sectors, a file cut in half, plain
    // text under an .xls name, and a file that does not exist.
    for (const QString &path : {file(), cut, notBook, folder.filePath(QStringLiteral("missing.xls"))}) {
        SCOPED_TRACE(path.toStdString());
        try {
            const db::Connection connection(excelText(path));
            // The query stands inside the try as well, so the test accepts the error from either
            // opening or reading.
            connection.query(QStringLiteral("select * from `工资`"));
            // Not fatal, so the remaining paths are still tried.
            ADD_FAILURE() << "the file was read";
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("无法读取Excel文件"))) << error.message().toStdString();
        }
    }
}

} // namespace

// A BIFF5 workbook as older programs wrote it: texts are bytes of the
// workbook's code page (stated by a CODEPAGE record, or GBK when it has none).
namespace {

// Frames a body as a BIFF record: type and body length as 16-bit words, low byte first, then the
// body. An empty body of type 0x000A gives the bytes 0A 00 00 00. The length has to fit in 16
// bits.
QByteArray record(quint16 type, const QByteArray &body)
{
    QByteArray bytes;
    for (const quint16 word : {type, quint16(body.size())})
        bytes.append(char(word & 0xff)).append(char(word >> 8));
    return bytes + body;
}

// Packs 16-bit values low byte first, so 0x0500 becomes the bytes 00 05.
QByteArray words(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 word : values)
        bytes.append(char(word & 0xff)).append(char(word >> 8));
    return bytes;
}

// A text cell. The length counts encoded bytes, not characters: two Chinese characters in GBK give
// 4. The 15 refers to the last of the sixteen XF records that biff5Book writes.
QByteArray label(quint16 row, quint16 column, const QByteArray &text)
{
    return record(0x0204, words({row, column, 15, quint16(text.size())}) + text);
}

// Builds the whole stream: the globals, then one sheet with the header in row 0 and the value in
// row 1. The texts must already be encoded in the code page stated, as they are copied byte for
// byte. An empty codePage leaves the record out altogether.
QByteArray biff5Book(std::optional<quint16> codePage, const QByteArray &sheetName, const QByteArray &header,
                     const QByteArray &value)
{
    QByteArray globals = record(0x0809, words({0x0500, 0x0005, 0, 0}));
    if (codePage)
        globals += record(0x0042, words({*codePage}));
    // Sixteen format records, numbered from 0. The first fifteen and the last differ in their
    // third word, and the cells use the last one, number 15.
    QByteArray xfs;
    for (int i = 0; i < 16; ++i)
        xfs += record(0x00E0, words({0, 0, quint16(i < 15 ? 0xfff5 : 0x0001), 0x20, 0, 0, 0, 0}));
    // The literal is split because A is a hex digit: "\x05Arial" in one piece would take the A
    // into the escape. The size 6 is the length byte plus five letters.
    globals += record(0x0031, words({200, 0, 0x7fff, 400, 0, 0}) + QByteArray("\x05" "Arial", 6));
    globals += xfs;
    // The name is preceded by its length in a single byte, so the encoded name must stay under 256
    // bytes.
    const QByteArray sheetEntry = QByteArray(1, char(sheetName.size())) + sheetName;
    // Record header 4, sheet offset 4, two zero bytes, then the name entry. For "Sheet1" that is 4
    // + 4 + 2 + 7 = 17.
    const int boundSheetSize = 4 + 4 + 2 + int(sheetEntry.size());
    const int eofSize = 4;
    // The sheet starts after the globals written so far, this sheet entry and the closing record.
    // The entry contains the offset, so its own size has to be worked out beforehand. A record
    // added to the globals after this point must be counted here too, or the offset would miss the
    // sheet.
    const quint32 sheetOffset = quint32(globals.size() + boundSheetSize + eofSize);
    QByteArray offset;
    for (int shift = 0; shift < 32; shift += 8)
        offset.append(char((sheetOffset >> shift) & 0xff));
    globals += record(0x0085, offset + QByteArray(2, '\0') + sheetEntry);
    globals += record(0x000A, {});
    QByteArray sheet = record(0x0809, words({0x0500, 0x0010, 0, 0}));
    // The extent of the cells, with each end one past the last: rows 0 to 2 and columns 0 to 1
    // cover the two labels below.
    sheet += record(0x0000, words({0, 2, 0, 1, 0}));
    sheet += label(0, 0, header) + label(1, 0, value);
    sheet += record(0x000A, {});
    return globals + sheet;
}

// The texts are UTF-8 in the source and are converted with the named encoding. That encoding and
// codePage have to describe the same character set, or the bytes would contradict the record.
struct Biff5Case {
    const char *name;
    std::optional<quint16> codePage;
    const char *encoding;
    const char *sheet, *header, *value;
};

class Biff5Texts : public ::testing::TestWithParam<Biff5Case> {};

TEST_P(Biff5Texts, ComeOutInTheWorkbooksCodePage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.xls"));
    QStringEncoder encode(GetParam().encoding);
    const QString sheetName = QString::fromUtf8(GetParam().sheet);
    const QString header = QString::fromUtf8(GetParam().header);
    const QString value = QString::fromUtf8(GetParam().value);
    workbook::WriteCompoundFile(path, biff5Book(GetParam().codePage, encode(sheetName), encode(header), encode(value)));
    const db::Connection connection(excelText(path));
    // Fatal, since the query below is built from this sheet name.
    ASSERT_EQ(connection.tables(), QStringList{sheetName});
    const db::ResultSet rows = connection.query(QStringLiteral("select * from `%1`").arg(sheetName));
    ASSERT_EQ(rows.fields.size(), 1u);
    EXPECT_EQ(rows.fields[0].name, header);
    // Of the two labels in the sheet the first became the field name, which leaves one row.
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0], db::Value(value));
}

// libfreexl cannot open a BIFF5 workbook that names no code page; the
// reader refuses it cleanly instead of reading a null handle.
TEST(Biff5Workbook, WithoutACodePageIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.xls"));
    // All the texts are plain ASCII, so the refusal cannot come from bytes that fail to decode.
    workbook::WriteCompoundFile(path, biff5Book(std::nullopt, "Sheet1", "Name", "Li"));
    try {
        // The error is expected from the constructor itself; no query is needed to bring it out.
        const db::Connection connection(excelText(path));
        ADD_FAILURE() << "the workbook was opened";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("无法读取Excel文件"))) << error.message().toStdString();
    }
}

// Both cases state their code page, 936 for GBK and 950 for Big5, the latter with traditional
// characters. The lambda's result becomes part of the test name, so the names must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CodePages, Biff5Texts,
                         ::testing::Values(Biff5Case{"gbk_stated", 936, "GBK", "工资", "姓名", "张三"},
                                           Biff5Case{"big5_stated", 950, "Big5", "工資", "姓名", "張三"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
