// The calculator: key sequences and the display they leave, the keys that
// cannot read their number, and the window's wiring of keys, typed display,
// memory indicator and its own copy buffer.
#include "shell/system/CalcMachine.h"
#include "shell/system/Unit_Calc.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"

#include "tests/support/CaseNames.h"
#include "tests/support/MetadataFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Plays space-separated key captions; "copy", "paste" and "group" are the
// menu commands.
void play(CalcMachine &machine, const QString &sequence)
{
    for (const QString &token : sequence.split(u' ', Qt::SkipEmptyParts)) {
        if (token == QStringLiteral("copy")) {
            machine.copy();
        } else if (token == QStringLiteral("paste")) {
            machine.paste();
        } else if (token == QStringLiteral("group")) {
            machine.groupDigits();
        } else {
            const auto &captions = CalcMachine::keyCaptions();
            const auto found = std::find_if(captions.begin(), captions.end(),
                                            [&](const auto &entry) { return entry.first == token; });
            ASSERT_NE(found, captions.end()) << token.toStdString();
            machine.press(found->second);
        }
    }
}

struct Sequence {
    const char *keys;
    const char *display;
};

void PrintTo(const Sequence &c, std::ostream *out) { *out << '"' << c.keys << "\" -> \"" << c.display << '"'; }

class CalcSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(CalcSequence, LeavesTheDisplay)
{
    CalcMachine machine;
    play(machine, QString::fromUtf8(GetParam().keys));
    EXPECT_EQ(machine.Display, QString::fromUtf8(GetParam().display)) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CalcSequence,
    ::testing::Values(
        Sequence{"", "0."}, Sequence{"1 2 . 5", "12.5"}, Sequence{"0 . 5 + 0 . 2 5 =", "0.75"},
        // The repeatable "=" and a fresh start after it.
        Sequence{"7 + 5 =", "12."}, Sequence{"7 + 5 = =", "17."}, Sequence{"2 + 3 = =", "8."},
        Sequence{"7 + 5 = 2 =", "2."}, Sequence{"7 + 5 = * 2 =", "24."}, Sequence{"9 - 4 =", "5."},
        Sequence{"1 / 0 =", "0."}, Sequence{"5 =", "5."},
        // A number after an operator starts without the fraction.
        Sequence{"3 + . 5", "5."},
        // Functions drop the pending operation.
        Sequence{"9 + 1 6 Sqrt =", "4."}, Sequence{"5 +/- Sqrt", "0."}, Sequence{"4 Sqr", "16."},
        Sequence{"2 %", "200."}, Sequence{"4 1/x", "0.25"}, Sequence{"0 1/x", "0."}, Sequence{"0 Ln", "0."},
        Sequence{"1 Ln", "0."}, Sequence{"0 Cos", "1."}, Sequence{"0 Sin", "0."},
        Sequence{"5 +/-", "-5."}, Sequence{"5 +/- +/-", "5."},
        // Editing keys; "C" clears the display only.
        Sequence{"3 . 2 5 Backspace", "3.2"}, Sequence{"3 Backspace", "0."}, Sequence{"1 2 3 Backspace", "12."},
        Sequence{"5 +/- Backspace", "0."}, Sequence{"1 0 + 1 C 5 =", "15."}, Sequence{"4 2 CE", "0."},
        // Memory, grouping and the copy buffer.
        Sequence{"5 MS M+", "10."}, Sequence{"5 MS M+ MR", "5."}, Sequence{"1 2 3 4 group", "1,234.00"},
        Sequence{"5 + group", "5."}, Sequence{"1 2 copy C paste", "12."}),
    casenames::NumberedName{[](const Sequence &c) { return c.keys; }});

struct Refusal {
    const char *before;
    CalcKey key;
};

std::string refusalKey(const Refusal &c)
{
    const auto &captions = CalcMachine::keyCaptions();
    const auto found = std::find_if(captions.begin(), captions.end(),
                                    [&](const auto &entry) { return entry.second == c.key; });
    return std::string(*c.before ? c.before : "nothing") + " then " + (found == captions.end() ? "?" : found->first.toStdString());
}

void PrintTo(const Refusal &c, std::ostream *out) { *out << refusalKey(c); }

class CalcRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CalcRefusal, FailsWithTheConversionErrorAndKeepsTheState)
{
    CalcMachine machine;
    play(machine, QString::fromUtf8(GetParam().before));
    const CalcMachine before = machine;
    EXPECT_THROW(machine.press(GetParam().key), db::Error);
    EXPECT_TRUE(machine == before);
}

INSTANTIATE_TEST_SUITE_P(Keys, CalcRefusal,
                         ::testing::Values(Refusal{"", CalcKey::MemoryAdd},             // empty memory
                                           Refusal{"4 MS MC", CalcKey::MemoryAdd},      // memory "."
                                           Refusal{"1 2 3 4 group", CalcKey::Add},      // grouped display
                                           Refusal{"7 + 1 2 3 4 group", CalcKey::Equals},
                                           Refusal{"1 2 3 4 group", CalcKey::Sqrt}),
                         casenames::NumberedName{refusalKey});

class CalcWindow : public ::testing::Test {
protected:
    TForm_Calc form;

    void click(const char *caption)
    {
        QPushButton *button = form.KeyButton(QString::fromUtf8(caption));
        ASSERT_NE(button, nullptr) << caption;
        button->click();
    }
};

TEST_F(CalcWindow, KeysShowTheirResultAndTheMemoryMark)
{
    for (const char *caption : {"7", "+", "5", "="})
        click(caption);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12."));
    EXPECT_EQ(form.Panel1->text(), QString());
    click("MS");
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("M"));
    click("MC");
    EXPECT_EQ(form.Panel1->text(), QString());
}

TEST_F(CalcWindow, ReadsTheTypedDisplayAndReportsWhatIsNoNumber)
{
    form.Edit1->setText(QStringLiteral("40"));
    click("Sqrt");
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("6.32455532033676"));

    ui::MessageRecorder boxes;
    form.Edit1->setText(QStringLiteral("abc"));
    click("+");
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("abc"));
    EXPECT_EQ(form.Machine().PendingOp, 0);
}

TEST_F(CalcWindow, CtrlCInTheDisplayFillsTheOwnBufferNotTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("outside"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Edit1->setText(QStringLiteral("42."));
    form.Edit1->selectAll();
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.Machine().CopyBuffer, QStringLiteral("42."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("outside"));
}

} // namespace
