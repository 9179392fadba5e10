// Field values: the texts the program shows, readings as other types,
// writing from text with conversion to the field's kind, and the defaults
// of the display attributes.
#include "DataSetFixture.h"

#include "platform/db/MemoryDataSet.h"

#include "tests/support/CaseNames.h"
#include "tests/support/FieldKindNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace dbtest;

// One value and the text asString() must show for it. The text is UTF-8 bytes, so it has to be
// read with fromUtf8().
struct TextCase {
    FieldKind kind;
    Value value;
    const char *text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TextCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << casenames::kindName(c.kind) << " " << c.value.toString().toStdString() << " -> \"" << c.text << '"';
}

class FieldTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTextTest, AsStringShowsTheProgramsForm)
{
    const TextCase &c = GetParam();
    db::MemoryDataSet set({{"F", c.kind, 20}});
    set.createDataSet();
    // setValue() needs a record to write to. The value is read back while this new record is still
    // unposted.
    set.append();
    set.field(0).setValue(c.value);
    EXPECT_EQ(set.field(0).asString(), QString::fromUtf8(c.text));
}

// A whole Float shows no decimal point (2.0 gives "2"), and 1234567.89 shows neither grouping
// marks nor an exponent. Dates show year first with padded month and day, so 5 March gives 03-05.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldTextTest,
    ::testing::Values(TextCase{FieldKind::Float, 1234567.89, "1234567.89"},
                      TextCase{FieldKind::Float, 2.0, "2"},
                      TextCase{FieldKind::Integer, 42, "42"},
                      TextCase{FieldKind::Boolean, true, "True"},
                      TextCase{FieldKind::Boolean, false, "False"},
                      TextCase{FieldKind::Date, QDate(2004, 3, 5), "2004-03-05"},
                      TextCase{FieldKind::DateTime, QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9)), "2004-03-05 07:08:09"},
                      TextCase{FieldKind::String, QStringLiteral("工资"), "工资"},
                      TextCase{FieldKind::Integer, Value(), ""}),
    casenames::NumberedName{[](const TextCase &c) { return std::string(casenames::kindName(c.kind)) + " " + c.text; }});

struct ParseCase {
    FieldKind kind;
    const char *text;
    Value expected; // invalid: a db::Error is expected
    // Alone decides which outcome is tested. A null expected value does not mean refusal by
    // itself, since one Integer case expects null and must be accepted.
    bool refused;
};

void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << casenames::kindName(c.kind) << " \"" << c.text << "\" -> ";
    // Null gets its own word here because its toString() is empty and would look like an empty
    // text in the test output.
    if (c.refused)
        *out << "refused";
    else
        *out << (c.expected.isNull() ? std::string("null") : c.expected.toString().toStdString());
}

class FieldParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FieldParseTest, SetAsStringConvertsOrRefuses)
{
    const ParseCase &c = GetParam();
    db::MemoryDataSet set({{"F", c.kind, 20}});
    set.createDataSet();
    set.append();
    if (c.refused) {
        // A refused text must also leave the field as it was, which is null in a fresh record.
        EXPECT_THROW(set.field(0).setAsString(QString::fromUtf8(c.text)), db::Error);
        EXPECT_TRUE(set.field(0).isNull());
        // The comparisons below hold only for accepted texts.
        return;
    }
    set.field(0).setAsString(QString::fromUtf8(c.text));
    EXPECT_EQ(set.field(0).value(), c.expected);
    // QVariant's == converts between number types, so an int 12 would equal a qint64 12. Comparing
    // the type as well makes sure the text became the kind's own stored type.
    EXPECT_EQ(set.field(0).value().metaType(), c.expected.metaType());
}

// Surrounding blanks are ignored, and 1.5 goes to 2 in an Integer field, so the fraction is
// rounded and not cut off. A decimal comma is refused whatever the locale of the machine. Months
// and days may lack their leading zero, but the day must exist: 2004-02-30 is refused. Seconds
// left out of a time count as zero.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldParseTest,
    ::testing::Values(ParseCase{FieldKind::Integer, " 12 ", qint64(12), false},
                      ParseCase{FieldKind::Integer, "1.5", qint64(2), false},
                      ParseCase{FieldKind::Integer, "abc", Value(), true},
                      ParseCase{FieldKind::Integer, "", Value(), false},
                      ParseCase{FieldKind::Float, "3.25", 3.25, false},
                      ParseCase{FieldKind::Float, "3,25", Value(), true},
                      ParseCase{FieldKind::Boolean, "true", true, false},
                      ParseCase{FieldKind::Boolean, "F", false, false},
                      ParseCase{FieldKind::Boolean, "-1", true, false},
                      ParseCase{FieldKind::Boolean, "maybe", Value(), true},
                      ParseCase{FieldKind::Date, "2004-1-31", QDate(2004, 1, 31), false},
                      ParseCase{FieldKind::Date, "2004-02-30", Value(), true},
                      ParseCase{FieldKind::DateTime, "2004-01-31 10:20", QDateTime(QDate(2004, 1, 31), QTime(10, 20)), false},
                      ParseCase{FieldKind::String, "", QString(""), false}),
    casenames::NumberedName{[](const ParseCase &c) { return std::string(casenames::kindName(c.kind)) + " " + c.text; }});

// True reads as -1, not as the 1 that C++ gives for a bool, so code that compares asInteger() with
// 1 would miss it.
TEST(FieldTest, BooleanReadsAsMinusOneAndZero)
{
    db::MemoryDataSet set({{"B", FieldKind::Boolean}});
    set.createDataSet();
    set.append();
    set.field(0).setAsInteger(-1);
    EXPECT_TRUE(set.field(0).asBoolean());
    EXPECT_EQ(set.field(0).asInteger(), -1);
    set.field(0).setAsBoolean(false);
    EXPECT_EQ(set.field(0).asInteger(), 0);
    EXPECT_DOUBLE_EQ(set.field(0).asFloat(), 0.0);
}

// Conversion happens at the write, so value() gives the stored type whatever type the caller
// passed in.
TEST(FieldTest, ValuesWrittenAreHeldAsTheKindsStoredType)
{
    db::MemoryDataSet set({{"I", FieldKind::SmallInt}, {"T", FieldKind::String, 10}, {"D", FieldKind::Date}});
    set.createDataSet();
    set.append();
    set.field(0).setValue(7);       // int
    set.field(1).setValue(3.5);     // double into a text
    // A Date field keeps the day alone; the 01:02 is dropped without an error.
    set.field(2).setValue(QDateTime(QDate(2004, 5, 6), QTime(1, 2)));
    // The type is what matters here: even a SmallInt field holds a 64-bit integer, although an int
    // was written.
    EXPECT_EQ(set.field(0).value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(set.field(1).value(), Value(QStringLiteral("3.5")));
    EXPECT_EQ(set.field(2).value(), Value(QDate(2004, 5, 6)));
}

// The attributes come from the field definitions, so they can be read with no record appended.
TEST(FieldTest, DisplayDefaultsFollowNameKindAndSize)
{
    db::MemoryDataSet set({{"名称", FieldKind::String, 30}, {"Qty", FieldKind::Integer},
                           {"Day", FieldKind::Date}});
    set.createDataSet();
    EXPECT_EQ(set.field(0).displayLabel(), QStringLiteral("名称"));
    EXPECT_EQ(set.field(0).displayWidth(), 30);
    EXPECT_EQ(set.field(1).alignment(), Qt::AlignRight);
    EXPECT_EQ(set.field(2).alignment(), Qt::AlignLeft);
    // Ten is the length of a date as shown, such as 2004-03-05. The Date field was declared
    // without a size, so the width comes from its kind, unlike the text field's 30.
    EXPECT_EQ(set.field(2).displayWidth(), 10);
    // A label or width that is set replaces the default.
    set.field(0).setDisplayLabel("Title");
    set.field(0).setDisplayWidth(8);
    EXPECT_EQ(set.field(0).displayLabel(), QStringLiteral("Title"));
    EXPECT_EQ(set.field(0).displayWidth(), 8);
}

TEST(FieldTest, ReadOnlyFieldRefusesWrites)
{
    // The sixth value says whether the field may be null, the seventh makes it read only.
    db::MemoryDataSet set({{"K", FieldKind::Integer, 0, 0, 0, true, true}});
    set.createDataSet();
    set.append();
    EXPECT_THROW(set.field(0).setValue(1), db::Error);
}

TEST(FieldTest, RequiredFieldMustHoldAValueWhenPosted)
{
    // Both fields are declared not nullable, yet only the first counts as required: the AutoInc
    // field may stay without a value when the record is posted.
    db::MemoryDataSet set({{"K", FieldKind::Integer, 0, 0, 0, false}, {"N", FieldKind::AutoInc, 0, 0, 0, false}});
    set.createDataSet();
    EXPECT_TRUE(set.field(0).isRequired());
    EXPECT_FALSE(set.field(1).isRequired());
    set.append();
    EXPECT_THROW(set.post(), db::Error);
    // The failed post() leaves the record being inserted, so the caller can fill in the missing
    // value and post again, as the next lines do.
    EXPECT_EQ(set.state(), db::DataSetState::Insert);
    set.field(0).setValue(1);
    set.post();
    // One record shows that the refused post added nothing.
    EXPECT_EQ(set.recordCount(), 1);
}

TEST(FieldTest, GetTextHandlerChangesOnlyTheShownText)
{
    ResultDataSet set(sampleRows(2));
    set.open();
    // The handler ignores its arguments and returns a fixed text, so a place that shows this text
    // must have called it.
    set.field(0).onGetText = [](const db::Field &, const Value &) { return QStringLiteral("字段表"); };
    EXPECT_EQ(set.field(0).displayText(), QStringLiteral("字段表"));
    EXPECT_EQ(set.textAt(1, 0), QStringLiteral("字段表"));
    // asString() goes past the handler to the stored value. Code that works with the data can
    // therefore rely on it even where the shown text is replaced.
    EXPECT_EQ(set.field(0).asString(), QStringLiteral("r0"));
}

} // namespace
