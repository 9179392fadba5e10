// GBK, the byte form of every text the program exchanges, and the byte
// arithmetic that the formula language and the field widths count in.
//
// Promises:
// - Every character becomes one or two bytes. A character GBK cannot hold
//   (an emoji, a Korean syllable, a zero-width joiner) becomes a single "?",
//   never nothing, so byte counts and byte positions never drift from the text.
// - Bytes that are not GBK decode to U+FFFD, a lone lead byte at the end too.
// - Byte positions are 1-based and never fall inside a double-byte character:
//   bytePos only reports matches that start on a character, and byteCopy
//   returns only whole characters.
// - compareGbk orders exactly as comparing gbkSortKey values (the GBK bytes,
//   unsigned, a prefix before its extensions) does.
//
// All functions are thread-safe.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace text {

QByteArray toGbk(const QString &text);
QString fromGbk(QByteArrayView bytes);

// The same conversions into the caller's buffer, for the many short texts
// of table rows: toGbk writes at most 2 bytes per UTF-16 unit of text,
// gbkToUtf8 the UTF-8 of fromGbk's text, at most 3 bytes per byte. Both
// return the end of what they wrote.
char *toGbk(QStringView text, char *out);
char *gbkToUtf8(QByteArrayView bytes, char *out);

// Number of GBK bytes of the text (a Chinese character counts 2).
int byteLength(const QString &text);

// 1-based byte position of the first occurrence of needle in haystack, 0 when
// it does not occur or needle is empty.
int bytePos(const QString &needle, const QString &haystack);

// The characters lying wholly inside the byteCount bytes that start at the
// 1-based bytePosition. A character cut by either end of that range is left
// out, so the result never holds more than byteCount bytes. A start below 1
// counts as 1 (the count is not shortened); a start past the end or a count
// below 1 gives the empty text; a count past the end stops at the end.
QString byteCopy(const QString &text, int bytePosition, int byteCount);

// Negative, 0 or positive as a sorts before, with or after b in GBK byte
// order. Pure ASCII stretches are compared without encoding.
int compareGbk(const QString &a, const QString &b);

// A key whose QByteArray order (operator<, unsigned bytes) is compareGbk's
// order: for sorting many rows, compute each row's key once.
QByteArray gbkSortKey(const QString &text);

} // namespace text
