// ASCII case folding: only A-Z and a-z change.
#include "platform/text/AsciiCase.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace text;

namespace {

// Checks the ASCII folding and comparison functions against tables of literals. Each literal is
// UTF-8 and goes through u() before it reaches the code under test, so Chinese, accented and
// full-width letters arrive as real characters. One suite folds a text both ways, the other
// compares two texts and expects a yes or no.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

struct FoldCase {
    const char *name;
    const char *text;
    const char *lower;
    const char *upper;
};

void PrintTo(const FoldCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" -> \"" << c.lower << "\", \"" << c.upper << '"';
}

class AsciiFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(AsciiFolding, FoldsOnlyAsciiLetters)
{
    // The source text is streamed as well, so a failure names the input beside the two results.
    EXPECT_EQ(asciiLower(u(GetParam().text)), u(GetParam().lower)) << GetParam().text;
    EXPECT_EQ(asciiUpper(u(GetParam().text)), u(GetParam().upper)) << GetParam().text;
}

// The symbols are the direct neighbours of the letter ranges: @ and [ enclose A-Z, ` and { enclose
// a-z. A bound that is off by one would change one of them.
INSTANTIATE_TEST_SUITE_P(
    Texts, AsciiFolding,
    testing::Values(FoldCase{"Empty", "", "", ""},
                    FoldCase{"SymbolsBesideLetters", "Name_1 @[`{", "name_1 @[`{", "NAME_1 @[`{"},
                    FoldCase{"ChineseAndAscii", "工资Ab", "工资ab", "工资AB"},
                    // Letters outside ASCII stay as typed.
                    FoldCase{"LatinAccents", "ÄöÉ", "ÄöÉ", "ÄöÉ"}, FoldCase{"FullWidth", "Ａｂ", "Ａｂ", "Ａｂ"},
                    FoldCase{"DottedAndDotlessI", "İı", "İı", "İı"}, FoldCase{"Greek", "ΣσΩ", "ΣσΩ", "ΣσΩ"}),
    casenames::CaseName());

struct EqualityCase {
    const char *name;
    const char *a;
    const char *b;
    bool equal;
};

void PrintTo(const EqualityCase &c, std::ostream *out)
{
    *out << '"' << c.a << (c.equal ? "\" equals \"" : "\" differs from \"") << c.b << '"';
}

class AsciiEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(AsciiEquality, IgnoresOnlyAsciiCase)
{
    EXPECT_EQ(equalsIgnoringAsciiCase(u(GetParam().a), u(GetParam().b)), GetParam().equal)
        << GetParam().a << " vs " << GetParam().b;
}

// @ and ` differ only in bit 0x20, just as A and a do, and so do [ and {. A comparison that merely
// ignored that bit would call them equal. The prefix pair shows that length counts too.
INSTANTIATE_TEST_SUITE_P(
    Pairs, AsciiEquality,
    testing::Values(EqualityCase{"AsciiCase", "RowID", "rowid", true},
                    EqualityCase{"ChineseAndAscii", "工资A", "工资a", true}, EqualityCase{"Empty", "", "", true},
                    EqualityCase{"Prefix", "ab", "abc", false}, EqualityCase{"LatinAccent", "é", "É", false},
                    EqualityCase{"FullWidth", "Ａ", "ａ", false}, EqualityCase{"AtAndBacktick", "@", "`", false},
                    EqualityCase{"BracketAndBrace", "[", "{", false}),
    casenames::CaseName());

} // namespace
