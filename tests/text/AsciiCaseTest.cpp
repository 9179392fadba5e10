// ASCII case folding: only A-Z and a-z change.
#include "platform/text/AsciiCase.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

struct FoldCase {
    const char *text;
    const char *lower;
    const char *upper;
};

class AsciiFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(AsciiFolding, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(asciiLower(u(GetParam().text)), u(GetParam().lower)) << GetParam().text;
    EXPECT_EQ(asciiUpper(u(GetParam().text)), u(GetParam().upper)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AsciiFolding,
    testing::Values(FoldCase{"", "", ""}, FoldCase{"Name_1 @[`{", "name_1 @[`{", "NAME_1 @[`{"},
                    FoldCase{"工资Ab", "工资ab", "工资AB"},
                    // Letters outside ASCII stay as typed.
                    FoldCase{"ÄöÉ", "ÄöÉ", "ÄöÉ"}, FoldCase{"Ａｂ", "Ａｂ", "Ａｂ"},
                    FoldCase{"İı", "İı", "İı"}, FoldCase{"ΣσΩ", "ΣσΩ", "ΣσΩ"}));

struct EqualityCase {
    const char *a;
    const char *b;
    bool equal;
};

class AsciiEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(AsciiEquality, IgnoresOnlyAsciiCase)
{
    EXPECT_EQ(equalsIgnoringAsciiCase(u(GetParam().a), u(GetParam().b)), GetParam().equal)
        << GetParam().a << " vs " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, AsciiEquality,
    testing::Values(EqualityCase{"RowID", "rowid", true}, EqualityCase{"工资A", "工资a", true},
                    EqualityCase{"", "", true}, EqualityCase{"ab", "abc", false},
                    EqualityCase{"é", "É", false}, EqualityCase{"Ａ", "ａ", false},
                    EqualityCase{"@", "`", false}, EqualityCase{"[", "{", false}));

} // namespace
