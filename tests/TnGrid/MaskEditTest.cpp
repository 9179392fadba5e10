// The edit-mask syntax: its translation to Qt's masks, and the stored value
// of what a user types.
#include "platform/ui/MaskEdit.h"

#include "tests/support/CaseNames.h"

#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A mask has up to three parts divided by semicolons: the pattern, whether literals are stored,
// and the blank character. The last three fields are what the parser must make of them.
struct MaskCase {
    const char *mask;
    const char *qtMask;
    bool saveLiterals;
    QChar blank;
};

void PrintTo(const MaskCase &c, std::ostream *out) { *out << '"' << c.mask << "\" -> \"" << c.qtMask << '"'; }

class MaskTranslation : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTranslation, TranslatesClassesSeparatorsAndFlags)
{
    const MaskCase &c = GetParam();
    const ui::EditMaskFormat format = ui::parseEditMask(QString::fromUtf8(c.mask));
    EXPECT_EQ(format.qtMask, QString::fromUtf8(c.qtMask));
    EXPECT_EQ(format.saveLiterals, c.saveLiterals);
    EXPECT_EQ(format.blank, c.blank);
}

// The digit classes swap: 9 is an optional digit here and 0 in Qt, while 0 is a required digit
// here and 9 in Qt. So "!9999/99/00" becomes "0000-00-99", with the date separator written as a
// dash. Masks without the second and third part store literals and use "_" as blank.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTranslation,
    ::testing::Values(MaskCase{"!9999/99/00;1;_", "0000-00-99;_", true, u'_'},
                      MaskCase{"!99:00;1;_", "00:99;_", true, u'_'},
                      MaskCase{"!9999-99-99;1;_", "0000-00-00;_", true, u'_'},
                      MaskCase{"!9999;1;_", "0000;_", true, u'_'},
                      MaskCase{"000;0;*", "999;*", false, u'*'},
                      // letters, letter-or-digit, any character, case switches, an escaped class letter
                      MaskCase{">LLl<Aa<>Cc\\9", ">AAa<Nn!Xx\\9;_", true, u'_'},
                      // characters that Qt reads as classes stand for themselves here
                      MaskCase{"0H-N", "9\\H-\\N;_", true, u'_'}),
    casenames::NumberedName{[](const MaskCase &c) { return c.mask; }});

struct TypedCase {
    const char *mask;
    const char *typed;
    const char *stored;
};

void PrintTo(const TypedCase &c, std::ostream *out)
{
    *out << '"' << c.typed << "\" into \"" << c.mask << "\" -> \"" << c.stored << '"';
}

class MaskTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(MaskTyping, StoresWhatTheMaskSays)
{
    const TypedCase &c = GetParam();
    ui::MaskEdit edit;
    edit.setEditMask(QString::fromUtf8(c.mask));
    edit.show();
    edit.setFocus();
    // Typing starts at the caret, so it is put before the first position of the mask.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.maskedText(), QString::fromUtf8(c.stored));
}

// With part two set to 1 the date keeps its dashes, with 0 just the digits remain. An untouched
// mask stores an empty text, not its bare separators. Two digits in a mask of four are filled up
// with two spaces, in front with "!" and behind without it.
INSTANTIATE_TEST_SUITE_P(
    Values, MaskTyping,
    ::testing::Values(TypedCase{"!9999/99/00;1;_", "20240105", "2024-01-05"},
                      TypedCase{"!9999/99/00;0;_", "20240105", "20240105"},
                      TypedCase{"!99:00;1;_", "0930", "09:30"},
                      TypedCase{"!9999-99-99;1;_", "", ""},
                      // an optional digit left out leads its group with "!", trails without
                      TypedCase{"!9999;1;_", "24", "  24"},
                      TypedCase{"9999;1;_", "24", "24  "},
                      TypedCase{"", "abc", "abc"}),
    casenames::NumberedName{[](const TypedCase &c) { return std::string(c.mask) + " " + c.typed; }});

// Both forms must give the same value, because a stored text may have been saved with or without
// its separators.
TEST(MaskEdit, TakesAStoredValueWithOrWithoutLiterals)
{
    ui::MaskEdit edit;
    edit.setEditMask(QStringLiteral("!9999/99/00;1;_"));
    edit.setText(QStringLiteral("2023-12-31"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("2023-12-31"));
    edit.setText(QStringLiteral("20231231"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("2023-12-31"));
}

} // namespace
