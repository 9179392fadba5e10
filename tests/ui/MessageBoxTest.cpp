// The message-box service through its recorder: what a box carries, how it is
// answered, and the program's conventional boxes.
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageRecorder.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

using namespace ui;

namespace {

// Raises boxes through the message service while a MessageRecorder answers them and keeps what
// they carried. Scripted answers are used up in the order of the boxes, after which the default
// button answers, so a recorder has to exist before the first box and its script has to match the
// calls. Nested recorders, the choice of the default button and the ready-made information,
// warning and save boxes are checked as well. The table for defaultAnswer needs no recorder, as it
// calls the function directly.
TEST(MessageRecorder, RecordsBoxesAndAnswersFromItsScript)
{
    MessageRecorder recorder{Button::No, Button::Retry};
    EXPECT_EQ(showMessage("确定删除吗？", "删除", Icon::Question, Button::Yes | Button::No),
              Button::No);
    EXPECT_EQ(showMessage("磁盘未就绪", "错误", Icon::Warning, Button::Retry | Button::Cancel),
              Button::Retry);
    // Both answers from the constructor are used up by now; the script can still grow while the
    // recorder is in use.
    recorder.answer(Button::Ignore);
    EXPECT_EQ(showMessage("x", "y", Icon::Error, Button::Abort | Button::Retry | Button::Ignore),
              Button::Ignore);

    ASSERT_EQ(recorder.messages().size(), 3);
    const Message &first = recorder.messages().front();
    EXPECT_EQ(first.text, "确定删除吗？");
    EXPECT_EQ(first.caption, "删除");
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Button::Yes | Button::No);
    EXPECT_EQ(recorder.messages()[1].text, "磁盘未就绪");
}

TEST(MessageRecorder, AnswersWithTheDefaultButtonOnceTheScriptIsUsedUp)
{
    MessageRecorder recorder;
    EXPECT_EQ(showMessage("a", "b", Icon::Question, Button::Yes | Button::No), Button::Yes);
    // The requested default wins over the first button: Cancel answers although Ok is in the set.
    EXPECT_EQ(showMessage("a", "b", Icon::Question, Button::Ok | Button::Cancel, Button::Cancel),
              Button::Cancel);
    EXPECT_EQ(showMessage("a", "b", Icon::None, {}), Button::Ok);
    // An empty button set is recorded as Ok, so the box carries the button that answered it.
    EXPECT_EQ(recorder.messages().back().buttons, Buttons(Button::Ok));
}

TEST(MessageRecorder, RestoresTheOuterRecorderWhenItDies)
{
    MessageRecorder outer;
    {
        // The inner recorder takes the boxes until its block ends. The count of 1 in the outer one
        // afterwards shows both that it is active again and that it missed the inner box.
        MessageRecorder inner;
        showInformation("inner");
        EXPECT_EQ(inner.messages().size(), 1);
    }
    showInformation("outer");
    ASSERT_EQ(outer.messages().size(), 1);
    EXPECT_EQ(outer.messages().front().text, "outer");
}

struct DefaultCase {
    Buttons buttons;
    // Button::None requests nothing in particular. A button that is not in the set counts the
    // same: Ok requested for Yes and No gives Yes.
    Button requested;
    Button answer;
};

// Names follow the order of the table, not the way the set was written: No | Yes also gives "Yes
// No". An empty set, and so Button::None, gives "None".
std::string buttonNames(Buttons buttons)
{
    static const std::pair<Button, const char *> names[] = {{Button::Ok, "Ok"},     {Button::Cancel, "Cancel"},
                                                            {Button::Yes, "Yes"},   {Button::No, "No"},
                                                            {Button::Abort, "Abort"}, {Button::Retry, "Retry"},
                                                            {Button::Ignore, "Ignore"}};
    std::string text;
    for (const auto &[button, name] : names) {
        if (!buttons.testFlag(button))
            continue;
        if (!text.empty())
            text += ' ';
        text += name;
    }
    return text.empty() ? "None" : text;
}

// The key leaves out the expected answer, for example "Yes No, default None", so correcting an
// answer does not rename its test.
std::string defaultKey(const DefaultCase &c)
{
    return buttonNames(c.buttons) + ", default " + buttonNames(c.requested);
}

void PrintTo(const DefaultCase &c, std::ostream *out) { *out << defaultKey(c) << " -> " << buttonNames(c.answer); }

class DefaultAnswer : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultAnswer, IsTheRequestedOrTheFirstButton)
{
    EXPECT_EQ(defaultAnswer(GetParam().buttons, GetParam().requested), GetParam().answer);
}

// A set of flags keeps no order, so the first button follows a fixed ranking: Yes before No and
// Cancel, Ok and Retry before Cancel, Abort before Retry and Ignore. The table in buttonNames has
// a different order and serves the names alone.
INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultAnswer,
    testing::Values(DefaultCase{Button::Yes | Button::No, Button::None, Button::Yes},
                    DefaultCase{Button::Yes | Button::No, Button::No, Button::No},
                    DefaultCase{Button::Yes | Button::No, Button::Ok, Button::Yes},
                    DefaultCase{Button::Yes | Button::No | Button::Cancel, Button::None, Button::Yes},
                    DefaultCase{Button::Ok | Button::Cancel, Button::None, Button::Ok},
                    DefaultCase{Button::Retry | Button::Cancel, Button::None, Button::Retry},
                    DefaultCase{Button::Abort | Button::Retry | Button::Ignore, Button::None,
                                Button::Abort},
                    DefaultCase{{}, Button::None, Button::Ok}),
    casenames::KeyName{defaultKey});

TEST(MessageBox, ConventionalBoxesCarryTheirCaptionsIconsAndButtons)
{
    // One answer for each of the four boxes below, in order. The two save questions are the same,
    // so the answers No and Yes alone make them return false and true.
    MessageRecorder recorder{Button::Ok, Button::Ok, Button::No, Button::Yes};
    showInformation("已完成");
    showWarning("表名不能为空");
    EXPECT_FALSE(askToSave("数据已修改，是否存盘？"));
    EXPECT_TRUE(askToSave("数据已修改，是否存盘？"));

    const QList<Message> &boxes = recorder.messages();
    // Asserted because the lines below index into the list.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].caption, "提示信息");
    EXPECT_EQ(boxes[0].icon, Icon::Information);
    EXPECT_EQ(boxes[0].buttons, Buttons(Button::Ok));
    EXPECT_EQ(boxes[1].caption, "警告信息");
    EXPECT_EQ(boxes[1].icon, Icon::Warning);
    EXPECT_EQ(boxes[1].text, "表名不能为空");
    EXPECT_EQ(boxes[2].caption, "存盘提示");
    EXPECT_EQ(boxes[2].icon, Icon::Question);
    EXPECT_EQ(boxes[2].buttons, Button::Yes | Button::No);
}

} // namespace
