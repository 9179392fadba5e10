// The text routines shared by the stores and the formula functions.
#include "store/Unit_FunctionText.h"

#include <gtest/gtest.h>

namespace {

// ReplaceFirst changes one occurrence and leaves later ones alone. When the part is absent, the
// replacement is put in front of the text, so "abc" with "x" and "y" gives "yabc", and empty text
// gives just "y".
TEST(ReplaceFirst, ReplacesTheFirstOccurrenceOrPutsTheReplacementInFront)
{
    const struct {
        const char *text, *part, *replacement, *expected;
    } cases[] = {
        {"a.12+a.12", "a.12", "a.金额", "a.金额+a.12"},
        {"并且_或者_并且", "并且", " And ", " And _或者_并且"},
        {"abc", "x", "y", "yabc"},
        {"abc", "x", "", "abc"},
        {"abc", "abc", "", ""},
        {"", "x", "y", "y"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Unit_Function::ReplaceFirst(QString::fromUtf8(c.text), QString::fromUtf8(c.part),
                                              QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.part;
    }
}

// Depth is the position being filled and start is the first character, counted from 1, that may
// fill it. So "abcd" with size 3, depth 2 and start 2 picks the remaining two characters from
// "bcd". A size above the length adds nothing.
TEST(BuildCombinations, AppendsEveryCombinationInPositionOrder)
{
    const struct {
        const char *characters;
        int size, depth, start;
        const char *expected;
    } cases[] = {
        {"abc", 2, 1, 1, "ab,ac,bc,"},
        {"abcd", 3, 1, 1, "abc,abd,acd,bcd,"},
        {"abc", 1, 1, 1, "a,b,c,"},
        {"abc", 3, 1, 1, "abc,"},
        {"abc", 4, 1, 1, ""},
        {"abcd", 3, 2, 2, "bc,bd,cd,"},
        {"abcdefghijkl", 11, 1, 1, "abcdefghijk,abcdefghijl,abcdefghikl,abcdefghjkl,abcdefgijkl,abcdefhijkl,"
                                   "abcdeghijkl,abcdfghijkl,abcefghijkl,abdefghijkl,acdefghijkl,bcdefghijkl,"},
    };
    for (const auto &c : cases) {
        // The text already in output must survive, because combinations are appended to it.
        QString output = QStringLiteral("x,");
        Unit_Function::BuildCombinations(QString::fromLatin1(c.characters), c.size, c.depth, output, c.start);
        EXPECT_EQ(output, QStringLiteral("x,") + QString::fromLatin1(c.expected)) << c.characters << " " << c.size;
    }
}

} // namespace
