// The batch copier into free tables, dBase tables and text files: types,
// values, the columns chosen, what a failing copy leaves, appends, the
// progress window's steps and the separator window.
#include "BatchMoveFixture.h"

#include "platform/db/Error.h"
#include "platform/db/FieldKind.h"
#include "platform/db/Query.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/TableAppender.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ModalDialog.h"
#include "store/TextFormat.h"

#include "tests/support/CaseNames.h"
#include "tests/support/FieldKindNames.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <ostream>
#include <string>

namespace {

using db::FieldKind;

// Runs the batch copier against real files and compares what it leaves on disk, row by row or byte
// by byte. A typical test opens a source, hands the copier a destination or a file name, sets Mode
// and FileMode, calls Execute() and then reads the result through a separate connection or reader.
// The type cases need no stage, since they only ask for the SQL column type of a field kind. Text
// copies also need a scripted answer to the separator window, which must be in place before
// Execute(). Progress steps and message boxes come from the recorders in the shared fixture.
struct TypeCase {
    TADOBatchFileMode mode;
    FieldKind kind;
    int size;
    const char *type;
};

// Builds the readable name of a case from mode, kind and size. The mode value indexes the array
// directly, so the names must stay in the order of the enumeration's values.
std::string typeKey(const TypeCase &c)
{
    static const char *const modes[] = {"Access", "Foxpro", "Dbase50", "Text", "Excel80"};
    return std::string(modes[c.mode]) + " " + casenames::kindName(c.kind) + " " + std::to_string(c.size);
}

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages, so
// it must stay in the namespace of TypeCase.
void PrintTo(const TypeCase &c, std::ostream *out) { *out << typeKey(c) << " -> \"" << c.type << '"'; }

class BatchMoveColumnType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(BatchMoveColumnType, FollowsTheDestinationKind)
{
    const TypeCase &c = GetParam();
    // An empty expected text stands for a kind that has no column type in that destination, such
    // as LargeInt or Time for Foxpro.
    EXPECT_EQ(TADOBatchMove::FieldTypeToSql(c.mode, c.kind, c.size), QString::fromLatin1(c.type));
}

// The same kind can differ by destination: a String of 255 becomes Char(254) for Foxpro but stays
// Char(255) for dBase, and Bytes has a type for Foxpro but none for dBase.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BatchMoveColumnType,
    ::testing::Values(
        TypeCase{batAccess, FieldKind::String, 20, "varchar(20)"}, TypeCase{batAccess, FieldKind::SmallInt, 2, "smallint"},
        TypeCase{batAccess, FieldKind::AutoInc, 4, "integer"}, TypeCase{batAccess, FieldKind::Word, 2, "TinyInt"},
        TypeCase{batAccess, FieldKind::Boolean, 2, "BIT"}, TypeCase{batAccess, FieldKind::Currency, 8, "currency"},
        TypeCase{batAccess, FieldKind::BCD, 10, "decimal(14,2)"}, TypeCase{batAccess, FieldKind::Date, 8, "varchar(8)"},
        TypeCase{batAccess, FieldKind::Memo, 0, "TEXT"}, TypeCase{batAccess, FieldKind::Guid, 38, "varchar(38)"},
        TypeCase{batFoxpro, FieldKind::String, 255, "Char(254)"}, TypeCase{batFoxpro, FieldKind::FixedChar, 10, "Char(10)"},
        TypeCase{batFoxpro, FieldKind::WideString, 254, "Char(254)"}, TypeCase{batFoxpro, FieldKind::SmallInt, 2, "integer"},
        TypeCase{batFoxpro, FieldKind::Integer, 4, "integer"}, TypeCase{batFoxpro, FieldKind::LargeInt, 8, ""},
        TypeCase{batFoxpro, FieldKind::Boolean, 1, "logical"}, TypeCase{batFoxpro, FieldKind::Float, 8, "Numeric(20,2)"},
        TypeCase{batFoxpro, FieldKind::BCD, 10, "Numeric(20,2)"}, TypeCase{batFoxpro, FieldKind::DateTime, 8, "DateTime"},
        TypeCase{batFoxpro, FieldKind::Bytes, 255, "Char(254) NOCPTRANS"},
        TypeCase{batFoxpro, FieldKind::Blob, 0, "memo NOCPTRANS"}, TypeCase{batFoxpro, FieldKind::Graphic, 0, "General"},
        TypeCase{batFoxpro, FieldKind::Time, 8, ""}, TypeCase{batFoxpro, FieldKind::AutoInc, 4, "integer"},
        TypeCase{batFoxpro, FieldKind::Word, 1, "integer"}, TypeCase{batDbase50, FieldKind::SmallInt, 2, "integer"}, TypeCase{batDbase50, FieldKind::String, 255, "Char(255)"},
        TypeCase{batDbase50, FieldKind::Currency, 8, "Float"}, TypeCase{batDbase50, FieldKind::Date, 8, "Date"},
        TypeCase{batDbase50, FieldKind::Bytes, 4, ""}, TypeCase{batDbase50, FieldKind::Blob, 0, ""},
        TypeCase{batDbase50, FieldKind::Memo, 0, "Memo"}, TypeCase{batDbase50, FieldKind::Graphic, 0, "General"}),
    casenames::NumberedName{typeKey});

// The three rows of 工资 as rowsOf() prints them, in the order the fixture inserts them. Tests pick
// single rows by index, so index 0 is 张三, 1 the row of nulls and 2 O'Neil.
const QStringList sourceRows{"张三|1000.5|3|True|2020-01-02|2021-03-04 05:06:07|甲,乙|A1",
                             "NULL|NULL|0|NULL|NULL|NULL|NULL|B2",
                             "O'Neil|-2.25|7|False|1999-12-31|NULL|说\"明\"|C3"};

TEST_F(BatchMoveTest, CopiesATableIntoANewFreeTableReplacingTheOldOne)
{
    // The old table has one column that the source lacks, so anything kept from it would show in
    // the rows or the column list below.
    db::Connection(foxConnection(target)).execute(QStringLiteral("create table 工资 (旧 Char(3))"));
    const auto table = openTable(foxConnection(source), QStringLiteral("工资"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    // The copier takes over the destination through its unique_ptr, while the source is passed by
    // reference and must outlive the copy.
    copier.SetDestTable(destination(foxConnection(target), QStringLiteral("工资")));
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    copier.Execute();

    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("工资")), sourceRows);
    const dbf::Table copied(QDir(target).filePath(QStringLiteral("工资.dbf")));
    QStringList types;
    // Each column is written as name, type letter, "?" if nullable, then width and decimals, so
    // "工资 N?(20,2)" is a nullable numeric of width 20 with two decimals.
    for (const dbf::Column &column : copied.columns())
        types << QStringLiteral("%1 %2%3(%4,%5)").arg(column.name).arg(QChar::fromLatin1(column.type)).arg(column.nullable ? "?" : "").arg(column.width).arg(column.decimals);
    // Column types follow the field kind, not the source's declaration: 工资 is Numeric(10,2) in the
    // source and arrives as 20,2. Nullability is carried over, so 人数 and Code have no "?".
    EXPECT_EQ(types, (QStringList{"姓名 C?(10,0)", "工资 N?(20,2)", "人数 I(4,0)", "在职 L?(1,0)", "入职 D?(8,0)",
                                  "时刻 T?(8,0)", "备注 M?(4,0)", "Code C(4,0)"}));
    // The exact listing also proves that no working file stays behind; the .fpt holds the memo
    // column 备注.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"工资.dbf", "工资.fpt"}));
    EXPECT_TRUE(boxes.messages().isEmpty());

    // The window appears with the first row, moves with each (a third of
    // the gauge each), and goes.
    QStringList steps;
    for (const ui::ProgressStep &step : progress.steps())
        steps << QStringLiteral("%1 %2 %3/%4").arg(int(step.kind)).arg(step.gauge).arg(step.position).arg(step.maximum);
    // Kind 1 is a move of the gauge, while kinds 0 and 2 carry no gauge and print as "0/0". The
    // first move is recorded before the window appears, so it opens already showing 1/3.
    EXPECT_EQ(steps, (QStringList{"1 Gauge 1/3", "0  0/0", "1 Gauge 2/3", "1 Gauge 3/3", "2  0/0"}));
    EXPECT_EQ(progress.steps().front().window, QStringLiteral("Frmgauge"));
}

TEST_F(BatchMoveTest, FieldListChoosesTheColumnsAndTheirOrder)
{
    const auto table = openTable(foxConnection(source), QStringLiteral("工资"));
    {
        // The inner scope ends the first copier, and the destination it owns, before the new table
        // is read and then named as a destination again.
        TADOBatchMove copier;
        copier.SetSourceTable(*table);
        copier.SetDestTable(destination(foxConnection(target), QStringLiteral("两列")));
        copier.Mode = batCopy;
        copier.FileMode = batFoxpro;
        copier.FieldList = QStringList{"code", "姓名"}; // a table source matches names ignoring case
        copier.Execute();
    }
    // Columns stand in the order of FieldList, not of the source, where 姓名 comes first and Code
    // last.
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("两列")), (QStringList{"A1|张三", "B2|NULL", "C3|O'Neil"}));

    // A query source matches names exactly: a name that is no field is
    // refused before the destination is touched.
    db::Query query(foxConnection(source));
    query.setSQL(QStringLiteral("select * from 工资"));
    query.open();
    TADOBatchMove copier;
    copier.SetSourceQuery(query);
    copier.SetDestTable(destination(foxConnection(target), QStringLiteral("两列")));
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    copier.FieldList = QStringList{"code", "姓名"};
    // The only difference from the first copy is the kind of source: "code" does not match the
    // field Code here, so Execute() throws.
    EXPECT_THROW(copier.Execute(), db::Error);
    // The rows of the first copy are still there, which shows that the names are checked before
    // the old table is replaced.
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("两列")), (QStringList{"A1|张三", "B2|NULL", "C3|O'Neil"}));
}

TEST_F(BatchMoveTest, ACopyThatCannotBeMadeLeavesTheDestinationAsItWas)
{
    const db::Connection out(foxConnection(target));
    // The existing table and its single row are the witness: each failed attempt below must leave
    // both as they are.
    out.execute(QStringLiteral("create table 人员 (旧 Char(3))"));
    out.execute(QStringLiteral("insert into 人员 values ('留')"));
    // The time column has to be added before the source table is opened, so that it is among the
    // fields the copier sees.
    db::Connection(storeConnection()).execute(QStringLiteral("alter table 人员 add column 时刻 time"));
    const auto table = openTable(storeConnection(), QStringLiteral("人员"));
    // A column name longer than free tables allow; a kind free tables lack;
    // an Access destination, which nothing here can write.
    const std::vector<std::pair<QStringList, TADOBatchFileMode>> attempts{
        {{"姓名", "很长很长的字段名"}, batFoxpro}, {{"姓名", "时刻"}, batFoxpro}, {{"姓名", "时刻"}, batDbase50},
        {{}, batAccess}};
    // Where fields are listed, 姓名 comes first and could be copied, so the refusal is caused by the
    // second column. The empty list in the last attempt means all columns.
    for (const auto &[fields, mode] : attempts) {
        TADOBatchMove copier;
        copier.SetSourceTable(*table);
        // Both connections point at the same folder, so the dBase attempt threatens the same 人员
        // file as the Fox ones.
        copier.SetDestTable(destination(mode == batDbase50 ? dbaseConnection(target) : foxConnection(target),
                                        QStringLiteral("人员")));
        copier.Mode = batCopy;
        copier.FileMode = mode;
        copier.FieldList = fields;
        EXPECT_THROW(copier.Execute(), db::Error) << fields.join(u',').toStdString();
        EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("人员")), QStringList{"留"});
        // Besides the old table no file may exist, neither a memo file nor a half-written copy.
        EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"人员.dbf"});
    }
}

TEST_F(BatchMoveTest, AStoreTextOf255CharactersBecomesA254CharacterColumn)
{
    const auto table = openTable(storeConnection(), QStringLiteral("人员"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.SetDestTable(destination(foxConnection(target), QStringLiteral("人员")));
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    // The list leaves out the store's long column name, which a free table refuses and which would
    // make the whole copy fail.
    copier.FieldList = QStringList{"姓名"};
    copier.Execute();
    const dbf::Table copied(QDir(target).filePath(QStringLiteral("人员.dbf")));
    // The count is asserted, not merely expected, because the next line indexes the first column.
    ASSERT_EQ(copied.columns().size(), 1u);
    EXPECT_EQ(copied.columns()[0].width, 254);
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("人员")), QStringList{"甲"});
}

TEST_F(BatchMoveTest, AQuerySourceGivesTheRowsItShowsInItsOrderAndKeepsItsCursor)
{
    db::Query query(foxConnection(source));
    query.setSQL(QStringLiteral("select * from 工资"));
    query.open();
    // The filter drops the row with 人数 0, and the descending sort puts 7 before 3, so the copy
    // must hold O'Neil first and then 张三.
    query.setFilter(QStringLiteral("人数 > 0"));
    query.setFiltered(true);
    query.setSort(QStringLiteral("人数 DESC"));
    // The cursor starts on the last shown row. A copy that began at the cursor would miss the
    // first row, and one that did not restore it would fail the recNo() check.
    query.last();
    TADOBatchMove copier;
    copier.SetSourceQuery(query);
    copier.SetDestTable(destination(foxConnection(target), QStringLiteral("筛选")));
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    copier.Execute();
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("筛选")), (QStringList{sourceRows[2], sourceRows[0]}));
    // Two rows pass the filter, so record 2 is where last() had put the cursor; the count shows
    // that the filter is still on.
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(query.recordCount(), 2);
}

TEST_F(BatchMoveTest, AppendWantsTheSameColumnsAndAddsTheRows)
{
    const auto source2 = openTable(foxConnection(source), QStringLiteral("AB"));
    // The columns are called X and Y while the source has A and B, so the successful append shows
    // that names need not agree.
    db::Connection(foxConnection(target)).execute(QStringLiteral("create table AB (X Char(2), Y Char(2))"));
    // Only the width of the first column differs, Char(3) against the source's Char(2), and that
    // is enough for the append to be refused.
    db::Connection(foxConnection(target)).execute(QStringLiteral("create table 不同 (X Char(3), Y Char(2))"));
    for (const QString &name : {QStringLiteral("不同"), QStringLiteral("AB")}) {
        TADOBatchMove copier;
        copier.SetSourceTable(*source2);
        // An append needs its destination to exist already, so the table is opened here, unlike in
        // the copy tests.
        copier.SetDestTable(openTable(foxConnection(target), name));
        copier.Mode = batAppend;
        copier.FileMode = batFoxpro;
        copier.Execute();
    }
    // Two appends ran but only one box was recorded. A mismatch in an append is reported in a box,
    // and Execute() returns normally instead of throwing.
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("传输数据失败！"));
    EXPECT_TRUE(rowsOf(foxConnection(target), QStringLiteral("不同")).isEmpty());
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("AB")), (QStringList{"A1|B1", "A2|B2"}));
}

TEST_F(BatchMoveTest, CopiesIntoADbaseTableThatTheDbaseConnectionReadsBack)
{
    // A memo file left from an earlier table, with its extension in upper case. On a file system
    // that tells case apart it is a different file from 工资.dbt, so it would show up in the listing
    // below if the copy left it.
    QFile stale(QDir(target).filePath(QStringLiteral("工资.DBT")));
    db::Connection(foxConnection(target)).execute(QStringLiteral("create table 工资 (旧 Char(3))"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const auto table = openTable(foxConnection(source), QStringLiteral("工资"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.SetDestTable(destination(dbaseConnection(target), QStringLiteral("工资")));
    copier.Mode = batCopy;
    copier.FileMode = batDbase50;
    copier.Execute();

    // The upper-case .DBT is gone and the memo file now has the lower-case extension.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"工资.dbf", "工资.dbt"}));
    QFile file(QDir(target).filePath(QStringLiteral("工资.dbf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The cast matters because char may be signed, and then a byte above 0x7F would compare as a
    // negative number.
    EXPECT_EQ(quint8(file.read(1)[0]), 0x83);
    // dBase has no nulls nor date-times: a blank text reads as empty, a
    // blank number as 0, and a date-time keeps its date.
    EXPECT_EQ(rowsOf(dbaseConnection(target), QStringLiteral("工资")),
              (QStringList{"张三|1000.5|3|True|2020-01-02|2021-03-04|甲,乙|A1", "|0|0|False|NULL|NULL||B2",
                           "O'Neil|-2.25|7|False|1999-12-31|NULL|说\"明\"|C3"}));
}

// One text export: the object name of the radio button to choose, the fields to write, the source
// table and the expected text in UTF-8. An empty radio leaves the window's default choice, and an
// empty field list writes all columns.
struct TextCase {
    const char *radio;
    QStringList fields;
    const char *table;
    QByteArray expected;
};

// Names the case by button, table and fields. An empty button name is shown as "Tab", the
// separator the window starts with.
std::string textKey(const TextCase &c)
{
    std::string key = std::string(*c.radio ? c.radio : "Tab") + " " + c.table;
    if (!c.fields.isEmpty()) {
        key += ' ';
        key += c.fields.join(u' ').toStdString();
    }
    return key;
}

void PrintTo(const TextCase &c, std::ostream *out) { *out << textKey(c); }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BatchMoveText : public BatchMoveTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(BatchMoveText, WritesOneLinePerRowQuotingOnlyWhatNeedsIt)
{
    const TextCase &c = GetParam();
    const auto table = openTable(foxConnection(source), QString::fromUtf8(c.table));
    // Answers the separator window in place of a user: it checks the wanted button, if one is
    // named, and accepts. The lambda refers to the case, which lives as long as the test does.
    ui::ModalScript separator([&](QDialog &dialog) {
        if (*c.radio)
            dialog.findChild<QRadioButton *>(QString::fromLatin1(c.radio))->setChecked(true);
        return int(QDialog::Accepted);
    });
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    // A text copy goes to FileName, so this connection string only fills the place and names no
    // real database.
    copier.SetDestTable(destination(QStringLiteral("unused"), QString::fromUtf8(c.table)));
    copier.Mode = batCopy;
    copier.FileMode = batText;
    copier.FileName = path(QStringLiteral("导出.txt"));
    copier.FieldList = c.fields;
    copier.Execute();
    // The window must come up once per transfer; a second showing would add another entry to the
    // list.
    EXPECT_EQ(separator.shown(), QStringList{"FrmTextFormat"});
    QFile written(copier.FileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is written in GBK, so its bytes are decoded before they are compared with the UTF-8
    // literal.
    EXPECT_EQ(text::fromGbk(written.readAll()), QString::fromUtf8(c.expected));
}

// Quoting depends on the separator: 甲,乙 is quoted when the comma separates but not when the space
// does. A quote inside a text is doubled and the whole is enclosed, so 说"明" becomes "说""明""".
// Nulls give empty fields, which leaves ",," for three columns and a lone space for two.
INSTANTIATE_TEST_SUITE_P(
    Separators, BatchMoveText,
    ::testing::Values(TextCase{"Comma_RadioButton", {}, "AB", "A1,B1\r\nA2,B2\r\n"},
                      TextCase{"", {}, "AB", "A1\tB1\r\nA2\tB2\r\n"},
                      TextCase{"Space_RadioButton", {"B", "A"}, "AB", "B1 A1\r\nB2 A2\r\n"},
                      TextCase{"Comma_RadioButton", {"姓名", "备注", "在职"}, "工资",
                               "张三,\"甲,乙\",True\r\n,,\r\nO'Neil,\"说\"\"明\"\"\",False\r\n"},
                      TextCase{"Space_RadioButton", {"姓名", "备注"}, "工资", "张三 甲,乙\r\n \r\nO'Neil \"说\"\"明\"\"\"\r\n"}),
    casenames::NumberedName{textKey});

TEST_F(BatchMoveTest, CancelInTheSeparatorWindowWritesNothing)
{
    // The file exists beforehand with known content, so both overwriting and truncating it would
    // be noticed.
    QFile existing(path(QStringLiteral("导出.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    const auto table = openTable(foxConnection(source), QStringLiteral("AB"));
    ui::ModalScript cancel([](QDialog &) { return int(QDialog::Rejected); });
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.Mode = batCopy;
    copier.FileMode = batText;
    copier.FileName = existing.fileName();
    copier.Execute();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep"));
    // Cancelling ends the transfer before the first row, so the progress window never appears
    // either.
    EXPECT_TRUE(progress.steps().isEmpty());
}

TEST_F(BatchMoveTest, AppendingToATextFileAddsItsLines)
{
    QFile existing(path(QStringLiteral("导出.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The existing line differs from the source's column names, and the expected result has no
    // header between it and the new rows. It ends in a line break, so the first appended row
    // starts on a line of its own.
    existing.write("X,Y\r\n");
    existing.close();
    const auto table = openTable(foxConnection(source), QStringLiteral("AB"));
    ui::ModalScript comma([](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("Comma_RadioButton"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.Mode = batAppend;
    copier.FileMode = batText;
    copier.FileName = existing.fileName();
    copier.Execute();
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("X,Y\r\nA1,B1\r\nA2,B2\r\n"));
}

TEST(TextFormatWindow, OffersTheThreeSeparatorsWithTabFirst)
{
    // The form is tested directly and never shown; its buttons and result work without an event
    // loop.
    TFrmTextFormat form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("文本格式"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("分隔符"));
    EXPECT_EQ(form.Ok_Button->text(), QStringLiteral("确定"));
    EXPECT_EQ(form.Cancel_Button->text(), QStringLiteral("取消"));
    // The default has to be checked before the loop below starts to change the selection.
    EXPECT_TRUE(form.Tab_RadioButton->isChecked());
    const std::vector<std::tuple<QRadioButton *, QString, char>> choices{
        {form.Tab_RadioButton, QStringLiteral("Tab"), '\t'},
        {form.Space_RadioButton, QStringLiteral("空格"), ' '},
        {form.Comma_RadioButton, QStringLiteral("逗号"), ','}};
    // Checking one button must change what separator() returns, so each pass reads the character
    // right after choosing its button.
    for (const auto &[button, caption, separator] : choices) {
        button->setChecked(true);
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(form.separator(), separator);
    }
    form.Cancel_Button->click();
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    // Accepting comes last, so the result has to change from Rejected to Accepted.
    form.Ok_Button->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_F(BatchMoveTest, ASeriesShowsTheTransfersDoneInItsSecondGauge)
{
    const auto table = openTable(foxConnection(source), QStringLiteral("AB"));
    TADOBatchMove copier;
    copier.Mode = batCopy;
    copier.FileMode = batFoxpro;
    // Announcing two transfers is what brings up the window with two gauges instead of the single
    // one.
    copier.FileCount = 2;
    for (const QString &name : {QStringLiteral("一"), QStringLiteral("二")}) {
        // The same copier serves the whole series, because it counts the finished transfers; only
        // source and destination are set anew each time.
        copier.SetSourceTable(*table);
        copier.SetDestTable(destination(foxConnection(target), name));
        copier.Execute();
    }
    QStringList series;
    for (const ui::ProgressStep &step : progress.steps()) {
        EXPECT_EQ(step.window, QStringLiteral("FrmDoublegauge"));
        // The row gauge moves in the same window, so only the steps of the file gauge are
        // collected: one after each transfer, 1/2 and then 2/2.
        if (step.gauge == QStringLiteral("FileCount_Gauge"))
            series << QStringLiteral("%1/%2").arg(step.position).arg(step.maximum);
    }
    EXPECT_EQ(series, (QStringList{"1/2", "2/2"}));
    EXPECT_EQ(rowsOf(foxConnection(target), QStringLiteral("二")), (QStringList{"A1|B1", "A2|B2"}));
}

TEST_F(BatchMoveTest, AWorkbookHoldsAHeaderRowAndTheValuesThatSpreadsheetReadersRead)
{
    const auto table = openTable(foxConnection(source), QStringLiteral("工资"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.SetDestTable(destination(QStringLiteral("unused"), QStringLiteral("工资")));
    copier.Mode = batCopy;
    copier.FileMode = batExcel80;
    copier.FileName = path(QStringLiteral("导出.xls"));
    // The header shows "code" as it is spelled here, although the field itself is called Code.
    copier.FieldList = QStringList{"姓名", "工资", "人数", "在职", "入职", "备注", "code"};
    copier.Execute();
    const auto sheets = readWorkbook(copier.FileName);
    // The check for xlrd comes after the copy, so Execute() still runs on machines that cannot
    // read the workbook back.
    if (!sheets)
        GTEST_SKIP() << "Debian's python3-xlrd is not installed";
    // Numbers are numeric cells and print in Python's repr, so 3 reads as 3.0. Logicals and dates
    // are text cells: a boolean cell would print as 1 and a date cell as a serial number. The row
    // of nulls keeps its empty cells, and its 人数 stays 0.0.
    EXPECT_EQ(*sheets, (QStringList{"Sheet1", "姓名|工资|人数|在职|入职|备注|code",
                                    "张三|1000.5|3.0|True|2020-01-02|甲,乙|A1", "||0.0||||B2",
                                    "O'Neil|-2.25|7.0|False|1999-12-31|说\"明\"|C3"}));
}

TEST_F(BatchMoveTest, AWorkbookPutsAtMost50000RowsOnASheet)
{
    const QString many = QDir(source).filePath(QStringLiteral("多.dbf"));
    // The table is written directly with the dbf classes, which avoids 50001 insert statements.
    dbf::Table::create(many, {{"n", 'I', 4}});
    {
        dbf::TableAppender rows(many);
        // One row more than a sheet takes, so the second sheet must hold exactly one. Each row
        // carries its own number, which makes a lost or repeated row visible.
        for (int i = 1; i <= 50001; ++i)
            rows.add({qint64(i)});
        rows.write();
    }
    const auto table = openTable(foxConnection(source), QStringLiteral("多"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.Mode = batCopy;
    copier.FileMode = batExcel80;
    copier.FileName = path(QStringLiteral("多.xls"));
    copier.Execute();
    const auto sheets = readWorkbook(copier.FileName);
    if (!sheets)
        GTEST_SKIP() << "Debian's python3-xlrd is not installed";
    // Two sheet names, two header rows and 50001 values make 50005 lines: 1 + 50001 for the first
    // sheet, then 1 + 2 for the second. The assertion guards the indexing below.
    ASSERT_EQ(sheets->size(), 1 + 50001 + 1 + 2);
    EXPECT_EQ(sheets->mid(0, 3), (QStringList{"Sheet1", "n", "1.0"}));
    EXPECT_EQ(sheets->at(50001), QStringLiteral("50000.0"));
    EXPECT_EQ(sheets->mid(50002), (QStringList{"Sheet2", "n", "50001.0"}));
}

TEST_F(BatchMoveTest, AWorkbookAppendWritesNothing)
{
    const auto table = openTable(foxConnection(source), QStringLiteral("AB"));
    TADOBatchMove copier;
    copier.SetSourceTable(*table);
    copier.Mode = batAppend;
    copier.FileMode = batExcel80;
    copier.FileName = path(QStringLiteral("不写.xls"));
    copier.Execute();
    // Unlike a text file, a workbook is not extended: the call returns without throwing and no
    // file is created.
    EXPECT_FALSE(QFile::exists(copier.FileName));
}

} // namespace
