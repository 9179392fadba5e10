// The checks of a design: each refused design is told with its message,
// and neither checking nor an attempt to write it changes anything.
#include "DesignFixture.h"

#include "platform/db/Error.h"
#include "tabledesign/DesignChecks.h"
#include "store/TIM.h"
#include "tabledesign/DesignWriting.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using tabledesign::DesignedField;
using tabledesign::TableDesign;

namespace {

// One refused design: `edit` spoils a design that is otherwise in order, and `message` is the full
// UTF-8 text of the error expected for it. The description also serves as the test's name through
// KeyName, so each must be unique.
struct CheckCase {
    const char *description;
    bool newTable; // a new table named 新表, else the existing table 职工
    std::function<void(TableDesign &)> edit;
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it; otherwise
// it would show the bytes of the struct.
void PrintTo(const CheckCase &c, std::ostream *out) { *out << c.description << " -> " << c.message; }

// The defaults describe a text field ten wide, which passes the width check, so a case states only
// what it wants to be wrong.
DesignedField field(const QString &name, int kind = 0, int width = 10, int decimals = 0)
{
    DesignedField made;
    made.name = name;
    made.kind = kind;
    made.width = width;
    made.decimals = decimals;
    return made;
}

// The assignment replaces the whole field that addField made, including anything it had preset. In
// a design with one field the new one gets index 1.
void give(TableDesign &design, const DesignedField &made) { design.field(design.addField()) = made; }

// One system serves every case: each case proves it changed nothing.
class DesignChecks : public ::testing::TestWithParam<CheckCase> {
protected:
    // Runs once before the first case. The tables are made through the system first, because the
    // direct changes to the folder further down need the file of 职工 to exist.
    static void SetUpTestSuite()
    {
        fixture = new DesignFixture;
        fixture->system.createTable(QStringLiteral("职工"),
                                    {{QStringLiteral("姓名"), 0, 8}, {QStringLiteral("工资"), 8, 10, 2}});
        fixture->system.createTable(QStringLiteral("Staff"), {{QStringLiteral("Name"), 0, 8}});
        // A column the metadata does not know, and a free table of the
        // folder that is no data table.
        fixture->system.dbfConnection().execute(QStringLiteral("alter table 职工 add column 旧列 Char(4) null"));
        // Made directly in the folder, so it gets no TableName row and no place in the table list.
        // The FreeTableOfTheFolder case relies on that: only the file can give the name away.
        fixture->system.dbfConnection().execute(QStringLiteral("create table 外来 (编号 Char(4))"));
    }
    static void TearDownTestSuite()
    {
        delete fixture;
        fixture = nullptr;
    }

    // Gives each case a fresh design to spoil, so an edit never carries over to the next one. A
    // new table starts as 新表 with the text field 名称 at index 0; the existing table has 姓名 at index
    // 0 and 工资 at index 1.
    static TableDesign design(bool newTable)
    {
        if (!newTable)
            return TableDesign::load(fixture->target(), TIM().GetTableNumber(fixture->system.connectionString(),
                                                                             QStringLiteral("职工"),
                                                                             MetadataFixture::systemNumber));
        // The name and one field are set because both are required; without them every case would
        // be refused for the same missing parts.
        TableDesign made(fixture->target());
        made.setTableName(QStringLiteral("新表"));
        give(made, field(QStringLiteral("名称")));
        return made;
    }

    // Static because GoogleTest builds a new test object for each case, while the set-up for the
    // suite runs without any object.
    static DesignFixture *fixture;
};

DesignFixture *DesignChecks::fixture = nullptr;

// Checks three things in turn: the check refuses with the expected message, writing is refused as
// well, and the stored state is the same afterwards.
TEST_P(DesignChecks, RefusesWithItsMessageAndWritesNothing)
{
    const CheckCase &check = GetParam();
    TableDesign refused = design(check.newTable);
    check.edit(refused);
    // Taken after the edit and before the first check, so the comparison at the end covers the
    // check and the attempt to write together.
    const QStringList before = fixture->everything();

    try {
        tabledesign::CheckDesign(refused);
        // FAIL leaves the test function at once, so a design accepted by mistake is not written
        // into the system that the later cases share.
        FAIL() << "accepted";
    } catch (const db::Error &error) {
        // The whole text is compared, so a design refused for some other reason than the one meant
        // fails the case too.
        EXPECT_EQ(error.message(), QString::fromUtf8(check.message));
    }
    // Writing has to refuse the design by itself. Only the type of the error is checked here, as
    // the message was compared above.
    EXPECT_THROW(tabledesign::WriteDesign(refused), db::Error);
    EXPECT_EQ(fixture->everything(), before);
}

// Makes an edit that renames one field. The lambda keeps the bare pointer, not a copy of the text,
// so the name must be a string literal, which lives as long as the program.
const auto rename = [](int index, const char *name) {
    return [index, name](TableDesign &d) { d.field(index).name = QString::fromUtf8(name); };
};

// Limits are tested just past the edge: widths 255 and 0 against 1 to 254, 21 against 20, and a
// title of 51 characters against 50. Width 6 allows 6 - 2 = 4 decimals, so 5 is refused. 职工的姓名全
// has six characters of two bytes, 12 in all, over the limit of 10. The cases with false start
// from the stored table 职工.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignChecks,
    ::testing::Values(
        CheckCase{"EmptyTableName", true, [](TableDesign &d) { d.setTableName({}); }, "表名不能为空。"},
        CheckCase{"TableNameInUseInAnyCase", true, [](TableDesign &d) { d.setTableName(QStringLiteral("STAFF")); },
                  "系统中已有名为“STAFF”的表。"},
        CheckCase{"FreeTableOfTheFolder", true, [](TableDesign &d) { d.setTableName(QStringLiteral("外来")); },
                  "系统中已有名为“外来”的表。"},
        CheckCase{"PathInTableName", true, [](TableDesign &d) { d.setTableName(QStringLiteral("../工资")); },
                  "表名“../工资”中不能有字符“.”：名称只能由汉字、字母、数字和下划线组成。"},
        CheckCase{"QuoteInTableName", true, [](TableDesign &d) { d.setTableName(QStringLiteral("a`b")); },
                  "表名“a`b”中不能有字符“`”：名称只能由汉字、字母、数字和下划线组成。"},
        CheckCase{"NoFields", true, [](TableDesign &d) { d.removeField(0); }, "请至少定义一个字段。"},
        CheckCase{"RepeatedFieldInAnyCase", true,
                  [](TableDesign &d) {
                      // Two fields differ only in case. The message names the second one, CODE, as
                      // the repeated field.
                      d.field(0).name = QStringLiteral("code");
                      give(d, field(QStringLiteral("CODE")));
                  },
                  "字段名“CODE”重复。"},
        CheckCase{"RowKeyOfDataTables", true, rename(0, "rowid"), "字段名不能是“rowid”：这是数据表的行键字段。"},
        CheckCase{"OwnerKeyOfFieldTables", true, rename(0, "FieldRowID"),
                  "字段名不能是“FieldRowID”：这是字段表的行键字段。"},
        CheckCase{"RowKeyOfFieldTables", true, rename(0, "MRowID"), "字段名不能是“MRowID”：这是字段表的行键字段。"},
        CheckCase{"LongerThanTenBytes", true, rename(0, "职工的姓名全"),
                  "字段名“职工的姓名全”超过10个字节（一个汉字占2个字节）。"},
        CheckCase{"BeginsWithDigit", true, rename(0, "1号"), "字段名“1号”不能以数字开头。"},
        CheckCase{"BeginsWithUnderscore", true, rename(0, "_号"), "字段名“_号”必须以字母或汉字开头。"},
        CheckCase{"EmptyFieldName", true, rename(0, ""), "字段名不能为空。"},
        CheckCase{"TextTooWide", true, [](TableDesign &d) { d.field(0).width = 255; },
                  "字符型字段“名称”的宽度必须在1到254之间。"},
        CheckCase{"TextWithoutWidth", true, [](TableDesign &d) { d.field(0).width = 0; },
                  "字符型字段“名称”的宽度必须在1到254之间。"},
        CheckCase{"NumberTooWide", true, [](TableDesign &d) { give(d, field(QStringLiteral("金额"), 8, 21, 2)); },
                  "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。"},
        CheckCase{"TooManyDecimals", true, [](TableDesign &d) { give(d, field(QStringLiteral("金额"), 8, 6, 5)); },
                  "实数型字段“金额”的宽度必须在1到20之间，小数位数不能多于宽度减2。"},
        CheckCase{"DisplayWidthZero", true, [](TableDesign &d) { d.field(0).displayWidth = 0; },
                  "字段“名称”的显示宽度必须在1到32767之间。"},
        CheckCase{"TitleTooLong", true, [](TableDesign &d) { d.field(0).title = QString(51, u'题'); },
                  "字段“名称”的标题超过50个字符。"},
        CheckCase{"ChangedFieldTooWide", false, [](TableDesign &d) { d.field(0).width = 300; },
                  "字符型字段“姓名”的宽度必须在1到254之间。"},
        CheckCase{"NameOfAnotherColumnOfTheFile", false, [](TableDesign &d) { give(d, field(QStringLiteral("旧列"))); },
                  "表文件中已有名为“旧列”的列。"},
        CheckCase{"RepeatsAKeptField", false, rename(1, "姓名"), "字段名“姓名”重复。"}),
    casenames::KeyName{[](const CheckCase &c) { return c.description; }});

} // namespace
