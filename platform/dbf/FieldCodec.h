// The stored form of one field and the value it stands for.
//
// Reading (never fails, never reads past the field's width):
// - C comes back without trailing blanks (and zero bytes), decoded from GBK;
//   binary C as bytes. V and Q hold their length in the last byte when the
//   length bit says so.
// - N and F: blanks read as 0, as FoxPro shows a blank number; a text that is
//   no number (FoxPro writes asterisks on overflow) reads as null.
// - I, B, Y as stored; Y is scaled by 10000.
// - L: "T", "t", "Y", "y" are true, anything else (also blank and "?") false.
// - D: "YYYYMMDD"; blanks or an impossible date read as null.
// - T: Julian day and milliseconds since midnight; all zero or all blank,
//   or out of range, read as null.
// Null flags are the record's concern (see RecordCodec.h), not the field's.
//
// Writing: a null value writes the empty form of the type, which reads back
// as the value the reading rules give for it (blank C, N, F and D, zero I, B,
// Y and T, "F" for L). Values must have the column's type (a number for N, F,
// I, B and Y; a bool or a number for L; a date or date-time for D and T;
// text or bytes for C); anything else, a number too wide for its N or F field
// or too large for I or Y, or a date outside the years 1 to 9999, throws
// db::Error naming the column. N and F round half away from zero on the
// value's 15 significant digits, as FoxPro does (2.675 stores as 2.68; see
// FixedPoint.h); I rounds half away from zero too. Text too long for its C
// field is cut after the last whole character that fits, as FoxPro cuts it.
#pragma once

#include "platform/db/Value.h"
#include "platform/dbf/DbfSchema.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QTime>

#include <optional>

namespace dbf {

// A date by its parts, as D fields store it.
struct CalendarDate {
    int year;
    int month;
    int day;
};

db::Value decodeField(const Column &column, const char *bytes, bool lengthBitSet);
void encodeField(const Column &column, const db::Value &value, char *bytes);

// The parts of decodeField for callers that hand a field on without a
// db::Value (the engine's scans): the stored bytes of a C field without its
// trailing blanks (and zero bytes, unless binary); the number of an N or F
// field, none where decodeField gives null; the number of an I, B or Y
// field; the truth of an L field; the date of a D field, none where
// decodeField gives null.
QByteArrayView storedCharacters(const Column &column, const char *bytes);
std::optional<double> decodeNumber(const Column &column, const char *bytes);
qint32 decodeInteger(const char *bytes);
double decodeDouble(const char *bytes);
double decodeCurrency(const char *bytes);
bool decodeLogical(const char *bytes);
std::optional<CalendarDate> decodeDate(const char *bytes);

// The encoders encodeField uses for a value that is not null, for callers
// that hold one already of the column's kind without a db::Value (the
// engine's inserts). Each writes the whole field, the same bytes as
// encodeField, and throws as it does, also for a column of another type.
void encodeNumber(const Column &column, double number, char *bytes);      // N F I B Y
void encodeLogical(const Column &column, bool value, char *bytes);        // L
void encodeGbkText(const Column &column, QByteArrayView gbk, char *bytes); // C, from the text's GBK bytes
void encodeMoment(const Column &column, const CalendarDate &date, QTime time, char *bytes); // D (time unused), T

// Memo fields: the block number in the record (0 for none) and the value of
// the memo's data (text for M, bytes for binary M, G, W and P).
quint32 decodeMemoBlock(const Column &column, const char *bytes);
void encodeMemoBlock(char *bytes, quint32 block);
db::Value memoValue(const Column &column, const QByteArray &data);
QByteArray memoData(const Column &column, const db::Value &value); // empty for null

} // namespace dbf
