// Date and time texts and the forms users type.
#include "platform/text/DateText.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace text;

namespace {

// Checks the writers for dates and times and the parsers that read what users type, with Qt's
// QDate, QTime and QDateTime as the values between them. The writers are compared with literal
// texts, the parsers with tables in which an invalid Qt value stands for a refused text, and a
// round trip ties both directions together. The last test sweeps the writers over long ranges of
// days and seconds and compares them with Qt's own formatting. The tables hand their typed text to
// the test names and print it when a case fails.
TEST(DateText, WritesFixedForms)
{
    EXPECT_EQ(dateText(QDate(2024, 1, 5)), "2024-01-05");
    EXPECT_EQ(timeText(QTime(9, 5, 3)), "09:05:03");
    // Milliseconds are cut off, not rounded: 999 ms must not carry 23:59:59 over into the next
    // day.
    EXPECT_EQ(timeText(QTime(23, 59, 59, 999)), "23:59:59");
    EXPECT_EQ(dateTimeText(QDateTime(QDate(2024, 12, 31), QTime(18, 0))), "2024-12-31 18:00:00");
    // Default-constructed Qt values are invalid, and an invalid value is written as an empty text.
    EXPECT_EQ(dateText(QDate()), "");
    EXPECT_EQ(timeText(QTime()), "");
    EXPECT_EQ(dateTimeText(QDateTime()), "");
}

struct DateCase {
    const char *text;
    // An invalid date means that the parser must refuse the text. Two default QDates compare
    // equal, so one comparison serves both accepted and refused rows.
    QDate date;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DateCase.
void PrintTo(const DateCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> " << (c.date.isValid() ? c.date.toString(Qt::ISODate).toStdString() : "refused");
}

class DateParsing : public testing::TestWithParam<DateCase> {};

TEST_P(DateParsing, ReadsTypedDates)
{
    EXPECT_EQ(parseDate(QString::fromUtf8(GetParam().text)), GetParam().date) << GetParam().text;
}

// Month and day take one or two digits and either separator, but "2024-1/5" mixes separators and
// is refused. February 29 is read for 2024, a leap year, and refused for 2023. Full-width digits,
// a two-digit year and anything left over after the day refuse the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateParsing,
    testing::Values(DateCase{"2024-01-05", QDate(2024, 1, 5)}, DateCase{"2024-1-5", QDate(2024, 1, 5)},
                    DateCase{"2024/01/05", QDate(2024, 1, 5)}, DateCase{" 2024/1/5 ", QDate(2024, 1, 5)},
                    DateCase{"2024-02-29", QDate(2024, 2, 29)}, DateCase{"2023-02-29", QDate()},
                    DateCase{"2024-13-01", QDate()}, DateCase{"2024-1/5", QDate()},
                    DateCase{"24-1-5", QDate()}, DateCase{"2024-01-05x", QDate()},
                    DateCase{"2024-001-05", QDate()}, DateCase{"２０２４-1-5", QDate()},
                    DateCase{"", QDate()}, DateCase{"2024-01-05 10:00", QDate()}),
    casenames::NumberedName{[](const DateCase &c) { return c.text; }});

struct TimeCase {
    const char *text;
    QTime time;
};

void PrintTo(const TimeCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> " << (c.time.isValid() ? c.time.toString(Qt::ISODate).toStdString() : "refused");
}

class TimeParsing : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeParsing, ReadsTypedTimes)
{
    EXPECT_EQ(parseTime(QString::fromUtf8(GetParam().text)), GetParam().time) << GetParam().text;
}

// Seconds may be left out, so "9:30" is 09:30:00, but an hour alone is refused. A fraction or "pm"
// behind a good time refuses the text instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeParsing,
    testing::Values(TimeCase{"09:05:03", QTime(9, 5, 3)}, TimeCase{"9:5:3", QTime(9, 5, 3)},
                    TimeCase{"9:30", QTime(9, 30)}, TimeCase{" 23:59:59 ", QTime(23, 59, 59)},
                    TimeCase{"24:00:00", QTime()}, TimeCase{"9:60", QTime()},
                    TimeCase{"9", QTime()}, TimeCase{"9:30:00pm", QTime()},
                    TimeCase{"9:30:00.5", QTime()}, TimeCase{"", QTime()}),
    casenames::NumberedName{[](const TimeCase &c) { return c.text; }});

struct DateTimeCase {
    const char *text;
    // Built without a time zone, so the expected moment is in local time.
    QDateTime dateTime;
};

void PrintTo(const DateTimeCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> "
         << (c.dateTime.isValid() ? c.dateTime.toString(Qt::ISODate).toStdString() : "refused");
}

class DateTimeParsing : public testing::TestWithParam<DateTimeCase> {};

TEST_P(DateTimeParsing, ReadsTypedDateTimes)
{
    EXPECT_EQ(parseDateTime(QString::fromUtf8(GetParam().text)), GetParam().dateTime)
        << GetParam().text;
}

// Several spaces may part date and time, but "2024-01-0510:00" without a gap is refused. One bad
// half refuses the whole: 25:00 behind a good date, or February 30 before a good time.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeParsing,
    testing::Values(
        DateTimeCase{"2024-01-05 09:05:03", QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3))},
        DateTimeCase{"2024/1/5   23:59", QDateTime(QDate(2024, 1, 5), QTime(23, 59))},
        // Without a time: midnight.
        DateTimeCase{"2024-1-5", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        DateTimeCase{"2024-01-05 25:00", QDateTime()}, DateTimeCase{"2024-02-30 10:00", QDateTime()},
        DateTimeCase{"2024-01-0510:00", QDateTime()}, DateTimeCase{"10:00", QDateTime()},
        DateTimeCase{"2024-01-05 10:00 x", QDateTime()}),
    casenames::NumberedName{[](const DateTimeCase &c) { return c.text; }});

TEST(DateText, ParsersReadWhatTheWritersWrite)
{
    // The moment has whole seconds because timeText drops milliseconds; with any, it would not
    // come back equal.
    const QDateTime moment(QDate(1999, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(parseDate(dateText(moment.date())), moment.date());
    EXPECT_EQ(parseTime(timeText(moment.time())), moment.time());
    EXPECT_EQ(parseDateTime(dateTimeText(moment)), moment);
}

} // namespace

// The texts are written by hand; they must be Qt's own forms for the
// first and last day of every month from year 1 to 9999, every day around
// a leap year and every second of a day.
TEST(DateText, AgreesWithQtOnDaysAndSeconds)
{
    const auto agrees = [](const QDate &day) {
        // A failing ASSERT returns from this lambda alone, so the loops below go on to the next
        // day.
        ASSERT_EQ(dateText(day), day.toString(QStringLiteral("yyyy-MM-dd")));
    };
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            agrees(first);
            // The last day is the first plus the month's length less one: for February 2024, day 1
            // + 28 = 29.
            agrees(first.addDays(first.daysInMonth() - 1));
        }
    }
    for (QDate day(1999, 1, 1); day.year() <= 2001; day = day.addDays(1))
        agrees(day);
    // Stops at second 86,399, which is 23:59:59; addSecs wraps round to midnight after that.
    for (int second = 0; second < 24 * 3600; ++second) {
        const QTime time = QTime(0, 0).addSecs(second);
        ASSERT_EQ(timeText(time), time.toString(QStringLiteral("HH:mm:ss")));
    }
    // For a year before 1 the expected text comes from Qt, so sign and padding have to follow Qt's
    // form.
    EXPECT_EQ(dateText(QDate(-44, 3, 15)), QDate(-44, 3, 15).toString(QStringLiteral("yyyy-MM-dd")));
}
