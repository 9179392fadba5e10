// Making a data table: the file and the metadata rows it leaves behind,
// positions no other table or field of the system holds, and names,
// kinds and widths refused before anything is made.
#include "tests/support/SystemFixture.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfTable.h"
#include "store/TableCreation.h"
#include "store/TIM.h"

#include <QDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// Runs CreateDataTable on a small system and reads back what it left in the folder and in the
// metadata store. SetUp prepares a data table, a memo table on it and a free table made outside
// the metadata, anew for each test. Tests of success query the new rows through column. Tests of
// refusal take a snapshot, expect a db::Error and compare the snapshot again. The last test asks
// TIM for column formats once the system is current.
class TableCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        staff = system.createTable(QStringLiteral("Staff"), {{QStringLiteral("Name"), 0, 8}});
        const int name = TIM().GetFieldNumber(system.connectionString(), MetadataFixture::systemNumber, staff,
                                              QStringLiteral("Name"));
        system.createMemoTable(staff, name, QStringLiteral("家属"), {{QStringLiteral("成员"), 0, 8}});
        // Goes straight to the free-table folder and writes no metadata row itself, so the later
        // refusal of 外来 shows that files count as taken names too.
        system.dbfConnection().execute(QStringLiteral("create table 外来 (编号 Char(4))"));
    }

    // Flattens each row to one string with its cells joined by a bar, so a whole result compares
    // against a plain list. A null cell becomes the word null and stays distinct from an empty
    // text.
    QStringList column(const QString &sql, const db::Parameters &parameters = {}) const
    {
        QStringList values;
        for (const auto &row : system.connection().query(sql, parameters).rows) {
            QStringList cells;
            for (const db::Value &cell : row)
                cells << (db::isNull(cell) ? QStringLiteral("null") : cell.toString());
            values << cells.join(u'|');
        }
        return values;
    }

    // What a refused creation must not have changed.
    QStringList everything() const
    {
        return QDir(system.folder()).entryList(QDir::Files, QDir::Name)
            + column(QStringLiteral("select count(*) from TableName"))
            + column(QStringLiteral("select count(*) from TableField"))
            + column(QStringLiteral("select count(*) from TableInput"));
    }

    // Returns the new table's number, which the tests use as TableNumber in their queries. A
    // refusal arrives as db::Error.
    int create(const QString &name, const std::vector<TableFieldDefinition> &fields)
    {
        return CreateDataTable(system.connectionString(), system.dbfConnectionString(), MetadataFixture::systemNumber,
                               name, fields);
    }

    SystemFixture system;
    int staff = 0;
};

TEST_F(TableCreation, ATableOfEveryKindOfField)
{
    std::vector<TableFieldDefinition> fields = SystemFixture::fieldsOfEveryKind();
    // Only the first field gets a title of its own here; the others must end up with their names
    // as titles, as in 生日|生日 below.
    fields[0].title = QStringLiteral("职工姓名");
    fields[6].displayWidth = 15;
    const int table = create(QStringLiteral("职工"), fields);

    std::vector<QString> columns;
    const dbf::Table file(QDir(system.folder()).filePath(QStringLiteral("职工.dbf")));
    for (const dbf::Column &c : file.columns())
        columns.push_back(QStringLiteral("%1 %2 %3,%4%5")
                              .arg(c.name, QString(QLatin1Char(c.type)))
                              .arg(c.width)
                              .arg(c.decimals)
                              .arg(c.nullable ? QStringLiteral(" null") : QString()));
    // Seven fields give eight columns, because creation puts the row key RowID in front.
    EXPECT_EQ(columns, std::vector<QString>({"RowID I 4,0 null", "姓名 C 8,0 null", "生日 D 8,0 null",
                                             "照片 G 4,0 null", "年龄 I 4,0 null", "在职 L 1,0 null",
                                             "简历 M 4,0 null", "工资 N 10,2 null"}));

    const QStringList tableRow = column(
        QStringLiteral("select TableName, AutoCalcSum, DenyWrite, TablePosition from TableName where SystemNumber = ? "
                       "and TableNumber = ?"),
        {MetadataFixture::systemNumber, table});
    ASSERT_EQ(tableRow.size(), 1);
    // The position is the last cell and may be any free number, so only the cells before it are
    // compared.
    EXPECT_TRUE(tableRow[0].startsWith(QStringLiteral("职工|false|false|"))) << tableRow[0].toStdString();
    EXPECT_EQ(TIM().GetTableNumber(system.connectionString(), QStringLiteral("职工"), MetadataFixture::systemNumber),
              table);

    // RowID gets no row here. 在职 is 1 wide in storage yet 4 on display, so the default display
    // width is not simply the field width.
    EXPECT_EQ(column(QStringLiteral("select Field_Name, FieldTitle, DisplayWidth, FieldOrder, Field_width, "
                                    "Field_Digital from TableField where TableNumber = ? order by FieldOrder"),
                     {table}),
              QStringList({"姓名|职工姓名|8|1|8|0", "生日|生日|8|2|8|0", "照片|照片|4|3|4|0", "年龄|年龄|4|4|4|0",
                           "在职|在职|4|5|1|0", "简历|简历|4|6|4|0", "工资|工资|15|7|10|2"}));
    // The join counts a TableInput row only when it belongs to a field of this table, so 7 matches
    // the seven fields made.
    EXPECT_EQ(column(QStringLiteral("select count(*) from TableInput i, TableField f where i.TableNumber = ? and "
                                    "f.TableNumber = i.TableNumber and f.FieldNumber = i.FieldNumber and "
                                    "i.SystemNumber = ? and i.IsMatch is null and i.IsEnum is null"),
                     {table, MetadataFixture::systemNumber}),
              QStringList({"7"}));
}

TEST_F(TableCreation, PositionsAreOnesNoOtherTableOrFieldHolds)
{
    // Every position but 321 taken (the table of SetUp moves to 1000), in
    // one statement.
    QStringList rows;
    for (int position = 1; position <= 1000; ++position) {
        if (position != 321 && position != 1000)
            rows << QStringLiteral("(%1, 't%2', %2)").arg(MetadataFixture::systemNumber).arg(position);
    }
    // Must come before the insert: it moves the existing row out of 1 to 999, where a new row
    // would otherwise share its position. With the 998 inserted rows it leaves a single gap.
    system.connection().execute(QStringLiteral("update TableName set TablePosition = 1000"));
    system.connection().execute("insert into TableName (SystemNumber, TableName, TablePosition) values "
                                + rows.join(u','));
    const QStringList used = column(QStringLiteral("select FieldPosition from TableField"));
    const int table = create(QStringLiteral("职工"), SystemFixture::fieldsOfEveryKind());
    EXPECT_EQ(column(QStringLiteral("select TablePosition from TableName where TableNumber = ?"), {table}),
              QStringList({"321"}));
    const QStringList made =
        column(QStringLiteral("select FieldPosition from TableField where TableNumber = ?"), {table});
    std::set<int> distinct;
    for (const QString &position : made) {
        EXPECT_FALSE(used.contains(position));
        EXPECT_GE(position.toInt(), 1);
        EXPECT_LE(position.toInt(), 500000);
        distinct.insert(position.toInt());
    }
    EXPECT_EQ(distinct.size(), 7u);

    // The table just made filled position 321, so this snapshot shows a full system and the next
    // creation has nowhere to go.
    const QStringList before = everything();
    try {
        create(QStringLiteral("再一个表"), {{QStringLiteral("名称"), 0, 8}});
        ADD_FAILURE() << "a table beyond the thousand positions was made";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("系统中的数据表已达1000个，不能再建立新表。"));
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(TableCreation, RefusedNamesAndFieldsLeaveNothingBehind)
{
    const std::vector<TableFieldDefinition> one{{QStringLiteral("名称"), 0, 8}};
    // Pairs each refused input with its exact message, which also pins down the check that
    // answered. Limits are tried just past their edge: 51 characters against 50, six Chinese
    // characters or 12 bytes against 10, widths 0 and 255 against 1 to 254. For 金额 with width 10
    // at most 10 - 2 = 8 decimals fit, so 9 is refused.
    const struct {
        QString table;
        std::vector<TableFieldDefinition> fields;
        QString message;
    } cases[] = {
        {"", one, "表名不能为空。"},
        {"工资/表", one, "表名“工资/表”中不能有字符“/”：名称只能由汉字、字母、数字和下划线组成。"},
        {"..", one, "表名“..”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。"},
        {"工 资", one, "表名“工 资”中不能有字符“U+0020”：名称只能由汉字、字母、数字和下划线组成。"},
        {"工\t资", one, "表名“工\t资”中不能有字符“U+0009”：名称只能由汉字、字母、数字和下划线组成。"},
        {"工资'", one, "表名“工资'”中不能有字符“'”：名称只能由汉字、字母、数字和下划线组成。"},
        {"한국", one, "表名“한국”中的字符“한”不能用GBK编码保存。"},
        {"1表", one, "表名“1表”不能以数字开头。"},
        {"Union", one, "“Union”是SQL语句的关键字，不能用作表名。"},
        {"com1", one, "“com1”是设备名，不能用作表名。"},
        {QString(51, u'表'), one, "表名“" + QString(51, u'表') + "”超过50个字符。"},
        {"STAFF", one, "系统中已有名为“STAFF”的表。"},
        {"家属", one, "系统中已有名为“家属”的表。"},
        {"外来", one, "系统中已有名为“外来”的表。"},
        {"新表", {{"姓名", 0, 8}, {"姓名", 0, 8}}, "字段名“姓名”重复。"},
        {"新表", {{"Name", 0, 8}, {"NAME", 0, 8}}, "字段名“NAME”重复。"},
        {"新表", {{"rowid", 5}}, "字段名不能是“rowid”：这是数据表的行键字段。"},
        {"新表", {{"六个汉字字段", 0, 8}}, "字段名“六个汉字字段”超过10个字节（一个汉字占2个字节）。"},
        {"新表", {{"a-b", 0, 8}}, "字段名“a-b”中不能有字符“-”：名称只能由汉字、字母、数字和下划线组成。"},
        {"新表", {{"from", 0, 8}}, "“from”是SQL语句的关键字，不能用作字段名。"},
        {"新表", {{"代码", 3}}, "字段“代码”的类型代码3不是有效的字段类型。"},
        {"新表", {{"代码", 0, 0}}, "字符型字段“代码”的宽度必须在1到254之间。"},
        {"新表", {{"代码", 0, 255}}, "字符型字段“代码”的宽度必须在1到254之间。"},
        {"新表", {{"金额", 8, 10, 9}}, "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。"},
        {"新表", {{"金额", 8, 21}}, "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。"},
    };
    const QStringList before = everything();
    for (const auto &c : cases) {
        try {
            create(c.table, c.fields);
            ADD_FAILURE() << "made " << c.table.toStdString();
        } catch (const db::Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // Checked after every case against the one snapshot, so a leftover first shows at the case
        // that caused it.
        EXPECT_EQ(everything(), before) << c.table.toStdString();
    }
}

TEST_F(TableCreation, AFailureAfterTheFileWasMadeTakesEverythingBack)
{
    // Name and fields are valid in this test; creation fails because it cannot write its input
    // rows without this table.
    system.connection().execute(QStringLiteral("drop table TableInput"));
    // everything() would itself throw here, as it counts the rows of the dropped table.
    const auto state = [this] {
        return QDir(system.folder()).entryList(QDir::Files, QDir::Name)
            + column(QStringLiteral("select count(*) from TableName"))
            + column(QStringLiteral("select count(*) from TableField"));
    };
    const QStringList before = state();
    EXPECT_THROW(create(QStringLiteral("职工"), SystemFixture::fieldsOfEveryKind()), db::Error);
    EXPECT_EQ(state(), before);
}

} // namespace

// The calculation routines size their results by the columns of the free
// table itself, not by the metadata rows.
TEST_F(TableCreation, ColumnFormatsComeFromTheFreeTable)
{
    create(QStringLiteral("工资表"), {{QStringLiteral("工资"), 8, 10, 2}, {QStringLiteral("姓名"), 0, 8}});
    // The TIM calls below carry no connection string, so the system has to be made the current one
    // first.
    system.makeCurrent();
    const TIM im;
    struct Case {
        const char *column;
        int precision;
        int scale;
    };
    // A column that is not in the table yields 0 for both values, while an unknown table is an
    // error. The name with a trailing blank counts as unknown too, so names are not trimmed.
    for (const Case &c : {Case{"工资", 10, 2}, Case{"没有", 0, 0}, Case{"工资 ", 0, 0}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(im.GetColumnPrecision(QStringLiteral("工资表"), QString::fromUtf8(c.column)), c.precision);
        EXPECT_EQ(im.GetColumnNumericScale(QStringLiteral("工资表"), QString::fromUtf8(c.column)), c.scale);
    }
    EXPECT_THROW(im.GetColumnPrecision(QStringLiteral("无此表"), QStringLiteral("工资")), db::Error);
}
