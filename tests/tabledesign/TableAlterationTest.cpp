// Changing an existing table: each kind of change keeps the rows and the
// values the new columns can hold, leaves the metadata rows and the file
// one to one, and tells the program when field names changed; a change
// that fails part way leaves the table exactly as it was.
#include "DesignFixture.h"

#include "platform/db/Error.h"
#include "store/TIM.h"
#include "tabledesign/DesignChecks.h"
#include "tabledesign/DesignWriting.h"
#include "tests/support/CaseNames.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using tabledesign::TableDesign;

namespace {

// Where the design holds the field of that name.
int indexOf(const TableDesign &design, const QString &name)
{
    // The index is an int because the design's own calls, such as setKind and moveField, are given
    // the result directly.
    for (int index = 0; index < int(design.fields().size()); ++index) {
        if (design.fields()[std::size_t(index)].name == name)
            return index;
    }
    // Throwing makes a misspelt name in a case fail the test at once, where a returned -1 would go
    // on as an index into the design.
    throw std::runtime_error("no such field");
}

// What the designer shows of each field.
QStringList shown(const TableDesign &design)
{
    QStringList fields;
    for (const tabledesign::DesignedField &f : design.fields())
        fields << QStringLiteral("%1 %2 %3,%4 %5 %6")
                      .arg(f.name)
                      .arg(f.kind)
                      .arg(f.width)
                      .arg(f.decimals)
                      .arg(f.effectiveTitle())
                      .arg(f.displayWidth);
    return fields;
}

// Gives each test a fresh table of five fields and two rows, with sort and input rows that hang on
// some of the fields. A test loads the design, edits it in memory, hands it to WriteDesign and
// then reads the file and the metadata again. The table's number is set in SetUp, so number(),
// design() and the checks work only after it has run.
class Alteration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each entry is name, kind, width and decimals. The integer field gives no width, and its
        // file column comes out as 4,0.
        table = fixture.system.createTable(QStringLiteral("职工"),
                                           {{QStringLiteral("姓名"), 0, 8},
                                            {QStringLiteral("备注"), 0, 20},
                                            {QStringLiteral("年龄"), 5},
                                            {QStringLiteral("工资"), 8, 10, 2},
                                            {QStringLiteral("编号"), 0, 6}});
        // The values are picked for the changes to come: the note is too long for a width of 4,
        // the salary has a fraction, and this 编号 reads as a number while the next row's does not.
        fixture.system.appendRow(QStringLiteral("职工"), {{QStringLiteral("RowID"), 1},
                                                          {QStringLiteral("姓名"), QStringLiteral("张三")},
                                                          {QStringLiteral("备注"), QStringLiteral("长长的备注")},
                                                          {QStringLiteral("年龄"), 30},
                                                          {QStringLiteral("工资"), 1234.5},
                                                          {QStringLiteral("编号"), QStringLiteral("123")}});
        // 备注 and 年龄 are left out on purpose and read back as null, so the cases also show that a
        // null survives a change.
        fixture.system.appendRow(QStringLiteral("职工"), {{QStringLiteral("RowID"), 2},
                                                          {QStringLiteral("姓名"), QStringLiteral("李四")},
                                                          {QStringLiteral("工资"), 0.25},
                                                          {QStringLiteral("编号"), QStringLiteral("A1")}});
        // Two sorts with different directions let a test tell by SortType alone which of them is
        // left after a field is dropped.
        fixture.system.addSort(table, number(QStringLiteral("年龄")), QStringLiteral("desc"));
        fixture.system.addSort(table, number(QStringLiteral("姓名")), QStringLiteral("asc"));
        // Gives 年龄 a row in TableInputCur as well, so that dropping the field has something to
        // remove there.
        fixture.system.insert(QStringLiteral("TableInputCur"),
                              {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber")},
                              {MetadataFixture::systemNumber, table, number(QStringLiteral("年龄"))});
    }

    // Looks the number up by the field's present name, so a test that drops or renames a field
    // must ask before the design is written.
    int number(const QString &field) const
    {
        return TIM().GetFieldNumber(fixture.system.connectionString(), MetadataFixture::systemNumber, table, field);
    }

    // Loads from the database on each call, so edits to one returned design do not show in the
    // next until they are written.
    TableDesign design() const { return TableDesign::load(fixture.target(), table); }

    // The file's fields as "name width,decimals" in the metadata's order
    // when they match it one to one.
    QStringList fieldsOfFile() const
    {
        QStringList columns = fixture.fileColumns(QStringLiteral("职工"));
        // RowID is a column of the file but has no TableField row, so it must go before the two
        // are compared.
        columns.removeFirst(); // RowID
        // Cuts out the type number that fileColumns() puts between name and width: with a type of
        // 3, "姓名 3 8,0" becomes "姓名 8,0".
        for (QString &column : columns)
            column.replace(QRegularExpression(QStringLiteral(" \\d+ ")), QStringLiteral(" "));
        return columns;
    }

    // Checks that file and metadata describe the same fields. A row "姓名|8|0" is rewritten as "姓名
    // 8,0" to match the file's form. Both lists are sorted first, because moving a field changes
    // FieldOrder but not the place of its column in the file.
    void expectRowsMatchTheFile() const
    {
        QStringList fromRows;
        for (const QString &row : fixture.fieldRows(table))
            fromRows << row.section(u'|', 0, 0) + u' ' + row.section(u'|', 1, 1) + u',' + row.section(u'|', 2, 2);
        QStringList fromFile = fieldsOfFile();
        // A copy is sorted, since fromRows must keep its FieldOrder for the names taken from it
        // below.
        QStringList sortedRows = fromRows;
        sortedRows.sort();
        fromFile.sort();
        EXPECT_EQ(sortedRows, fromFile);
        QStringList names;
        for (const QString &row : fromRows)
            names << row.section(u' ', 0, 0);
        // Compared unsorted, so a TableInput row that is missing, doubled or out of order fails
        // here.
        EXPECT_EQ(fixture.inputFields(table), names);
    }

    DesignFixture fixture;
    int table = 0;
};

// One change and all that it should leave behind. The edit works on a design just loaded from the
// fixture's table, and the answer is the text WriteDesign returns: "modifiedfieldname" when an
// existing field was renamed, empty when fields were only added, moved or resized.
struct AlterationCase {
    const char *description;
    std::function<void(TableDesign &)> edit;
    QStringList fieldsOfFile; // after the change, in file order
    QStringList shownColumns;
    QStringList rows; // of the shown columns, by RowID
    const char *answer;
};

// GoogleTest finds this by the argument's type and prints the description in place of the struct's
// raw bytes.
void PrintTo(const AlterationCase &c, std::ostream *out) { *out << c.description; }

class AlterationCases : public Alteration, public ::testing::WithParamInterface<AlterationCase> {};

TEST_P(AlterationCases, KeepsRowsAndValuesWhereTheNewColumnHoldsThem)
{
    const AlterationCase &change = GetParam();
    TableDesign changed = design();
    change.edit(changed);

    // The write comes first, as every check after it reads the stored result.
    EXPECT_EQ(tabledesign::WriteDesign(changed), QString::fromUtf8(change.answer));
    EXPECT_EQ(fieldsOfFile(), change.fieldsOfFile);
    EXPECT_EQ(fixture.fileRows(QStringLiteral("职工"), change.shownColumns), change.rows);
    expectRowsMatchTheFile();
    // The design is loaded again and compared with the edited one, which also covers title,
    // display width and order, none of which the file can show.
    EXPECT_EQ(shown(TableDesign::load(fixture.target(), table)), shown(changed));
}

// Returns a reference into the design, so a case can assign to a member directly. The lookup uses
// the name as it stands at that moment: after a rename only the new name finds the field.
const auto field = [](TableDesign &d, const char *name) -> tabledesign::DesignedField & {
    return d.field(indexOf(d, QString::fromUtf8(name)));
};

// Each case lists the file's columns, then the columns to read and their rows. Widths count two
// for a Chinese character: cut to 4, "长长的备注" keeps "长长". A text that is no number turns to null in
// a number column, so "123" stays and "A1" is lost. Columns keep their place in the file whatever
// the change.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlterationCases,
    ::testing::Values(
        AlterationCase{"WidenText", [](TableDesign &d) { field(d, "姓名").width = 20; },
                       {"姓名 20,0", "备注 20,0", "年龄 4,0", "工资 10,2", "编号 6,0"},
                       {"姓名"},
                       {"张三", "李四"},
                       ""},
        AlterationCase{"NarrowText", [](TableDesign &d) { field(d, "备注").width = 4; },
                       {"姓名 8,0", "备注 4,0", "年龄 4,0", "工资 10,2", "编号 6,0"},
                       {"备注"},
                       {"长长", "null"},
                       ""},
        AlterationCase{"NumberToText",
                       [](TableDesign &d) {
                           // The kind goes first so that the width set after it is the one that
                           // stands. 1234.5 becomes the text "1234.5", without the second decimal
                           // of the old column.
                           d.setKind(indexOf(d, QStringLiteral("工资")), 0);
                           field(d, "工资").width = 12;
                       },
                       {"姓名 8,0", "备注 20,0", "年龄 4,0", "工资 12,0", "编号 6,0"},
                       {"工资"},
                       {"1234.5", "0.25"},
                       ""},
        AlterationCase{"TextToNumber", [](TableDesign &d) { d.setKind(indexOf(d, QStringLiteral("编号")), 5); },
                       {"姓名 8,0", "备注 20,0", "年龄 4,0", "工资 10,2", "编号 4,0"},
                       {"编号"},
                       {"123", "null"},
                       ""},
        AlterationCase{"Rename", [](TableDesign &d) { field(d, "姓名").name = QStringLiteral("名字"); },
                       {"名字 8,0", "备注 20,0", "年龄 4,0", "工资 10,2", "编号 6,0"},
                       {"名字", "工资"},
                       {"张三|1234.5", "李四|0.25"},
                       "modifiedfieldname"},
        AlterationCase{"SwapNames",
                       [](TableDesign &d) {
                           // The swap needs a spare name because fields are found by name: with 备注
                           // renamed straight to 编号, the next lookup of 编号 would find that same
                           // field again. Width and values stay with the field, so the column of
                           // width 20 ends as 编号 and still holds the long note.
                           field(d, "备注").name = QStringLiteral("暂存");
                           field(d, "编号").name = QStringLiteral("备注");
                           field(d, "暂存").name = QStringLiteral("编号");
                       },
                       {"姓名 8,0", "编号 20,0", "年龄 4,0", "工资 10,2", "备注 6,0"},
                       {"备注", "编号"},
                       {"123|长长的备注", "A1|null"},
                       "modifiedfieldname"},
        AlterationCase{"Add",
                       [](TableDesign &d) {
                           // The index from addField() is used for name and width before
                           // moveField(), after which it would point at another field. The new
                           // field is first in the design but last in the file, and the old rows
                           // hold null in it.
                           const int added = d.addField();
                           d.field(added).name = QStringLiteral("电话");
                           d.field(added).width = 11;
                           d.moveField(added, 0);
                       },
                       {"姓名 8,0", "备注 20,0", "年龄 4,0", "工资 10,2", "编号 6,0", "电话 11,0"},
                       {"电话", "姓名"},
                       {"null|张三", "null|李四"},
                       ""},
        AlterationCase{"ReorderAndRetitle",
                       [](TableDesign &d) {
                           // Index 4 is 编号, moved to the front of the design while the file keeps
                           // its order. Title and display width live in the metadata alone, so
                           // neither columns nor values change and the answer is empty.
                           d.moveField(4, 0);
                           field(d, "年龄").title = QStringLiteral("周岁");
                           field(d, "年龄").displayWidth = 6;
                       },
                       {"姓名 8,0", "备注 20,0", "年龄 4,0", "工资 10,2", "编号 6,0"},
                       {"姓名", "年龄"},
                       {"张三|30", "李四|null"},
                       ""}),
    casenames::KeyName{[](const AlterationCase &c) { return c.description; }});

TEST_F(Alteration, ADroppedFieldTakesItsColumnAndRowsWithIt)
{
    // Taken before the write, because afterwards the name no longer leads to a number and the
    // counts below need it.
    const int age = number(QStringLiteral("年龄"));
    TableDesign changed = design();
    changed.removeField(indexOf(changed, QStringLiteral("年龄")));

    EXPECT_EQ(tabledesign::WriteDesign(changed), QStringLiteral("modifiedfieldname"));
    EXPECT_EQ(fieldsOfFile(), QStringList({"姓名 8,0", "备注 20,0", "工资 10,2", "编号 6,0"}));
    EXPECT_EQ(fixture.fileRows(QStringLiteral("职工"), {QStringLiteral("姓名"), QStringLiteral("工资")}),
              QStringList({"张三|1234.5", "李四|0.25"}));
    expectRowsMatchTheFile();
    // SetUp or the table's creation put a row for this field in each of these tables, so a count
    // of 0 means that the row was removed.
    for (const char *rows : {"TableField", "TableInput", "TableInputCur", "TableSort"})
        EXPECT_EQ(fixture.rows(QStringLiteral("select count(*) from [%1] where FieldNumber = ?").arg(QLatin1String(rows)),
                               {age}),
                  QStringList{QStringLiteral("0")})
            << rows;
    // Of the two sorts only the ascending one on 姓名 is left; the descending one went with 年龄.
    EXPECT_EQ(fixture.rows(QStringLiteral("select SortType from TableSort")), QStringList{QStringLiteral("asc")});
}

TEST_F(Alteration, AnAddedFieldGetsAPositionNoOtherFieldHolds)
{
    TableDesign changed = design();
    // Two fields are added in one design, so their positions must differ from each other as well
    // as from those of the five old fields.
    for (const char *name : {"电话", "住址"})
        changed.field(changed.addField()).name = QString::fromUtf8(name);
    tabledesign::WriteDesign(changed);

    const QStringList positions = fixture.rows(QStringLiteral("select distinct FieldPosition from TableField where "
                                                              "FieldPosition between 1 and 500000"));
    // Five old fields and two new ones make 7. Since the select is distinct, two fields sharing a
    // position would give only 6.
    EXPECT_EQ(positions.size(), 7);
}

TEST_F(Alteration, AFailurePartWayLeavesTheTableAsItWas)
{
    // Mixes a dropped, a renamed, an added and a narrowed field, so that a failure has several
    // kinds of work to take back.
    TableDesign changed = design();
    changed.removeField(indexOf(changed, QStringLiteral("年龄")));
    field(changed, "姓名").name = QStringLiteral("名字");
    changed.field(changed.addField()).name = QStringLiteral("电话");
    field(changed, "工资").width = 6; // 1234.50 no longer fits, which only the file can tell
    // The edits above are only in memory, so this still pictures the table as SetUp left it.
    const QStringList before = fixture.everything();

    // The design must pass the checks, or the throw below would come from a refusal and not from a
    // write already under way.
    EXPECT_NO_THROW(tabledesign::CheckDesign(changed));
    EXPECT_THROW(tabledesign::WriteDesign(changed), db::Error);
    EXPECT_EQ(fixture.everything(), before);
}

TEST_F(Alteration, AnUnchangedDesignWritesNothing)
{
    // The picture holds a digest of the table's file, so even a rewrite that kept every value
    // could show as a difference.
    const QStringList before = fixture.everything();
    EXPECT_EQ(tabledesign::WriteDesign(design()), QString());
    EXPECT_EQ(fixture.everything(), before);
}

} // namespace
