// The text routines of the formula functions' unit that the stores need
// too: the name and number rewriting of statements and the browse and
// summary statements call them, so they live below both the store and the
// formula folders (formula/Unit_Function.h takes them over from here).
//
// Both are pure: they read only their arguments and keep nothing between
// calls.
#pragma once

#include <QString>

namespace Unit_Function {

// The text with the first occurrence of part replaced by replacement; when
// part does not occur, the replacement is put in front of the text (so an
// empty replacement changes nothing).
QString ReplaceFirst(const QString &text, const QString &part, const QString &replacement);

// Appends to output every combination of `size` characters taken from
// characters in increasing position order, each followed by ",": for "abc"
// and size 2 the output gains "ab,ac,bc,". Callers pass depth 1 and start 1.
// In general depth is the 1-based place of the combination being filled and
// start the 1-based position of the first character that may fill it; the
// places before depth stay empty, so each appended combination has
// size - depth + 1 characters taken from position start on. Nothing is
// appended when fewer characters than that remain.
void BuildCombinations(const QString &characters, int size, int depth, QString &output, int start);

} // namespace Unit_Function
