// Value texts under display formats, the date patterns and the report
// variables.
#include "ReportFixture.h"

#include "platform/db/Error.h"
#include "platform/db/MemoryDataSet.h"
#include "report/RCDateFormat.h"
#include "report/RCFormat.h"
#include "report/RCSystemVar.h"
#include "tests/support/CaseNames.h"

namespace {

// The value is a text, not a number, so that cases can tell "0" from "0.00" and can hold an empty
// or a non-numeric value.
struct FormatCase {
    const char *value;
    const char *format;
    const char *text;
};

void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.value << " " << c.format; }

class FormattedValue : public testing::TestWithParam<FormatCase> {};

TEST_P(FormattedValue, FollowsTheFormat)
{
    // The literals hold UTF-8, so both the format and the expected text are decoded as such; the
    // Chinese formats would not match otherwise.
    EXPECT_EQ(report::formattedValue(QString::fromUtf8(GetParam().value), QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormattedValue,
    testing::Values(FormatCase{"5", "#,###", "5"}, FormatCase{"1234.5", "#,###", "1,235"},
                    FormatCase{"5", "#,###.##", "5.00"}, FormatCase{"-5", "#.##", "-5.00"},
                    FormatCase{"-5", "(#.##)", "(5.00)"}, FormatCase{"1234.5", "(#,###.##)", "1,234.50"},
                    FormatCase{"-1234.5", "(#,###.##)", "(1,234.50)"}, FormatCase{"0", "#,###.##;;", ""},
                    FormatCase{"0", "(#,###.##);;", ""}, FormatCase{"0.00", "#,###.##;;", "0.00"},
                    FormatCase{"1234.5", "￥#,###.##", "￥1,234.50"}, FormatCase{"1234.5", "$#,###.##", "$1,234.50"},
                    FormatCase{"1234.5", "#,###.##$", "1,234.50$"}, FormatCase{"-3", "(￥#,###.##)", "(￥3.00)"},
                    FormatCase{"2.675", "大写金额：$$", "贰元陆角捌分"}, FormatCase{"-5", "大写金额：$$", "负伍元整"},
                    FormatCase{"1005", "大写金额：$$", "壹仟零伍元整"}, FormatCase{"12.5", "#.##%", "12.5%"},
                    FormatCase{"", "#,###.##", ""}, FormatCase{"abc", "yyyy-mm-dd", "abc"},
                    FormatCase{"3.14159", "0.0", "3.14159"}),
    casenames::NumberedName{[](const FormatCase &c) { return std::string(c.format); }});

TEST(FormattedValue, RefusesATextThatIsNoNumber)
{
    // A number format needs a number and throws on abc, while the date pattern case above hands
    // the same text back unchanged.
    EXPECT_THROW(report::formattedValue(QStringLiteral("abc"), QStringLiteral("#,###.##")), db::Error);
}

struct DateCase {
    const char *pattern;
    const char *text;
};

void PrintTo(const DateCase &c, std::ostream *out) { *out << c.pattern; }

class DatePattern : public testing::TestWithParam<DateCase> {};

TEST_P(DatePattern, WritesTheMoment)
{
    // Month, day, minute and second are single digits so that padding shows: mm gives 03 where d
    // gives 5. The hour is past noon to tell the 12-hour clock from the 24-hour one.
    const QDateTime when(QDate(2024, 3, 5), QTime(15, 7, 9));
    EXPECT_EQ(report::formatDateTime(QString::fromUtf8(GetParam().pattern), when), QString::fromUtf8(GetParam().text));
}

// The letter m depends on its place: in mm-d h:m the first is the month, 03, and the one after h
// is the minute, 7. AM/PM turns hour 15 into 03. Five d's write the short date and six the long
// one.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DatePattern,
    testing::Values(DateCase{"mm月dd日", "03月05日"}, DateCase{"yyyy年mm月", "2024年03月"},
                    DateCase{"yy-mm-d", "24-03-5"}, DateCase{"dddddd ddd", "2024年3月5日 周二"},
                    DateCase{"ddddd", "2024-03-05"}, DateCase{"yyyy年mm月dd日 dddd hh:mm:ss", "2024年03月05日 星期二 15:07:09"},
                    DateCase{"mm-d h:m", "03-5 15:7"}, DateCase{"AM/PM hh:mm", "PM 03:07"}),
    casenames::NumberedName{[](const DateCase &c) { return std::string(c.pattern); }});

struct VariableCase {
    const char *name;
    const char *format;
    const char *text;
};

void PrintTo(const VariableCase &c, std::ostream *out) { *out << c.name << " " << c.format; }

class BuiltInVariable : public testing::TestWithParam<VariableCase> {};

TEST_P(BuiltInVariable, ShowsItsText)
{
    // No sheet is set in this context, so the row number has nothing to count and its case expects
    // 0.
    report::VariableContext context;
    context.page = 2;
    context.pageCount = 10;
    context.now = QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9));
    EXPECT_EQ(RcVariants().GetVariableText(QString::fromUtf8(GetParam().name), QString::fromUtf8(GetParam().format),
                                           context),
              QString::fromUtf8(GetParam().text));
}

// A format the variable does not know falls back to its default text: 无此格式 gives the long date and
// HH:MM the full time. The date variable also has its own reading of yyyy年mm月dd日 dddd, 2024年3月5日
// 周二, where formatDateTime pads and writes 星期二. Of 第0页 共0页 each page variable takes its own half.
INSTANTIATE_TEST_SUITE_P(
    Variables, BuiltInVariable,
    testing::Values(VariableCase{"#[日期]", "mm月dd日", "03月05日"}, VariableCase{"#[日期]", "无此格式", "2024年3月5日"},
                    VariableCase{"#[日期]", "yyyy年mm月dd日 dddd", "2024年3月5日 周二"},
                    VariableCase{"#[日期]", "yyyy-mm-dd", "2024-03-05"},
                    VariableCase{"#[时间]", "tt hh:mm", "PM 03:07"}, VariableCase{"#[时间]", "HH:MM", "15:07:09"},
                    VariableCase{"#[日期时间]", "", "2024-03-05 15:07:09"},
                    VariableCase{"#[日期时间]", "mm月dd日 hh:mm", "03月05日 15:07"},
                    VariableCase{"#[页码]", "第0页 共0页", "第2页"}, VariableCase{"#[页码]", "", "2"},
                    VariableCase{"#[页码]", "-0-", "-2-"}, VariableCase{"#[页码]", "第0页", "第2页"},
                    VariableCase{"#[总页数]", "第0页 共0页", "共10页"}, VariableCase{"#[行号]", "", "0"}),
    casenames::NumberedName{[](const VariableCase &c) { return std::string(c.name) + c.format; }});

TEST(ReportVariables, MatchNamesInAnyCaseAndKeepOneItemPerName)
{
    TRcVariants variables;
    // The second call differs only in case, so it replaces the value 5 by 7 and adds no item.
    variables.SetVariable(QStringLiteral("Total"), 5);
    variables.SetVariable(QStringLiteral("TOTAL"), 7);
    EXPECT_EQ(variables.Count(), 1);
    EXPECT_EQ(variables.GetVariableText(QStringLiteral("total"), {}, {}), QStringLiteral("7"));
    variables.SetVariable(QStringLiteral("空"), db::Value());
    // A variable that holds null gives an empty text, while an unknown name gives nullopt, so a
    // caller can tell the two apart. ItemByName throws for the unknown name instead.
    EXPECT_EQ(variables.GetVariableText(QStringLiteral("空"), {}, {}), QString());
    EXPECT_EQ(variables.GetVariableText(QStringLiteral("无"), {}, {}), std::nullopt);
    EXPECT_THROW(variables.ItemByName(QStringLiteral("无")), db::Error);
    // The names set on the local object do not reach the set that RcVariants() returns.
    EXPECT_EQ(RcVariants().Count(), 7);
}

using reporttest::SheetTest;

TEST_F(SheetTest, RecordVariablesReadTheSheetBeingOutput)
{
    db::MemoryDataSet data({{QStringLiteral("金额"), db::FieldKind::Float}});
    data.createDataSet();
    for (int i = 0; i < 3; ++i) {
        data.append();
        data.post();
    }
    // After the appends the cursor is on the last record; first and next put it on the second of
    // three, which is the record number expected.
    data.first();
    data.next();
    sheet->SetMasterDataSet(&data);
    report::VariableContext context;
    context.sheet = sheet.get();
    // The value 1 differs from the record number 2 on purpose: without a group header the row
    // number is 2, and once the sheet has one it is 1, taken from the group count.
    context.rowInGroup = 1;
    EXPECT_EQ(RcVariants().GetVariableText(QStringLiteral("#[记录号]"), {}, context), QStringLiteral("2"));
    EXPECT_EQ(RcVariants().GetVariableText(QStringLiteral("#[行号]"), {}, context), QStringLiteral("2"));
    sheet->SetDefaultColumns(1);
    sheet->AddGroupHeader(1);
    EXPECT_EQ(RcVariants().GetVariableText(QStringLiteral("#[行号]"), {}, context), QStringLiteral("1"));
}

} // namespace
