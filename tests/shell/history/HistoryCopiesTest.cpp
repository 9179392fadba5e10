// Names that reach the history store from stores and files: only a plain
// file name is a history folder or a file of a copy.
#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include "shell/history/HistoryCopies.h"

#include <gtest/gtest.h>

namespace {

// Each case runs one name through IsPlainFileName and HistoryFolderOf, which must agree: a plain
// name gives a path below History, a refused one an empty string.
struct NameCase {
    const char *name;
    QString text;
    bool plain;
};

void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class HistoryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HistoryName, IsAFolderOfTheHistoryOnlyWhenPlain)
{
    EXPECT_EQ(IsPlainFileName(GetParam().text), GetParam().plain);
    // With the program folder /程序, the name 工资 gives /程序/History/工资. A null QString equals an
    // empty one, so the refusal may return either.
    EXPECT_EQ(HistoryFolderOf(QStringLiteral("/程序"), GetParam().text),
              GetParam().plain ? QStringLiteral("/程序/History/") + GetParam().text : QString());
}

// A dot inside a name is allowed, but two in a row are refused even where they are no path step,
// as in a..b. The backslash is refused although it is an ordinary character in Linux file names.
INSTANTIATE_TEST_SUITE_P(
    Names, HistoryName,
    ::testing::Values(NameCase{"Chinese", QStringLiteral("工资"), true},
                      NameCase{"with a dot inside", QStringLiteral("工资.2007"), true},
                      NameCase{"empty", QString(), false}, NameCase{"dot", QStringLiteral("."), false},
                      NameCase{"dot dot", QStringLiteral(".."), false},
                      NameCase{"dot dot inside", QStringLiteral("a..b"), false},
                      NameCase{"hidden", QStringLiteral(".工资"), false},
                      NameCase{"slash", QStringLiteral("工资/x"), false},
                      NameCase{"backslash", QStringLiteral("工资\\x"), false},
                      NameCase{"control character", QStringLiteral("工\x01资"), false},
                      NameCase{"line feed", QStringLiteral("工资\n"), false}),
    casenames::CaseName());

} // namespace
