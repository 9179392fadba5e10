// The command dispatcher: an error ends the command in exactly one error box
// with its text, db::Abort ends it silently, and nothing escapes.
#include "platform/db/Error.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageRecorder.h"

#include "tests/support/CaseNames.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

using namespace ui;

namespace {

// Runs failing and succeeding commands through runCommand, and button slots through guarded, while
// a MessageRecorder collects the boxes they raise. The recorder is created before the command so
// that the boxes reach it instead of the screen. A table pairs each kind of thrown object with the
// box text it must produce.
struct FailureCase {
    const char *name;
    std::function<void()> fail;
    const char *shownText; // nullptr: no box
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name << " -> " << (c.shownText ? c.shownText : "no box"); }

class CommandFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CommandFailure, EndsTheCommandWithAtMostOneErrorBox)
{
    MessageRecorder recorder;
    bool reachedEnd = false;
    runCommand([&] {
        GetParam().fail();
        reachedEnd = true;
    });

    // Proves that the exception really left the command; in the Abort row, an absent box alone
    // would not show that.
    EXPECT_FALSE(reachedEnd);
    if (!GetParam().shownText) {
        EXPECT_TRUE(recorder.messages().isEmpty());
        return;
    }
    // Asserted because front() on an empty list is undefined.
    ASSERT_EQ(recorder.messages().size(), 1);
    const Message &box = recorder.messages().front();
    EXPECT_EQ(box.text, QString::fromUtf8(GetParam().shownText));
    EXPECT_EQ(box.caption, QCoreApplication::applicationName());
    EXPECT_EQ(box.icon, Icon::Error);
    EXPECT_EQ(box.buttons, Buttons(Button::Ok));
}

// A thrown int carries no message to show, so it gets the general text.
INSTANTIATE_TEST_SUITE_P(
    Failures, CommandFailure,
    testing::Values(
        FailureCase{"DataError", [] { throw db::Error("表“工资”不存在"); }, "表“工资”不存在"},
        FailureCase{"StandardException", [] { throw std::runtime_error("disk full"); }, "disk full"},
        FailureCase{"AnythingElse", [] { throw 42; }, "未知错误"},
        FailureCase{"Abort", [] { throw db::Abort(); }, nullptr}),
    casenames::CaseName());

TEST(CommandDispatcher, RunsACommandThatSucceedsWithoutABox)
{
    MessageRecorder recorder;
    int runs = 0;
    runCommand([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(CommandDispatcher, GuardedSlotsShowErrorsOfSignalHandlers)
{
    MessageRecorder recorder;
    QPushButton button;
    // Clicking a checkable button switches it on, so clicked carries true and the second slot
    // reports "选中"; a plain button would pass false.
    button.setCheckable(true);
    // Both slots throw. The first error must not keep the second slot from running, and Qt calls
    // them in the order of connection, which fixes the order of the boxes. guarded has to fit
    // handlers with and without the signal's argument.
    QObject::connect(&button, &QPushButton::clicked, guarded([] { throw db::Error("无参数"); }));
    QObject::connect(&button, &QPushButton::clicked, guarded([](bool checked) {
                         throw db::Error(checked ? "选中" : "未选中");
                     }));
    button.click();

    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[0].text, "无参数");
    EXPECT_EQ(recorder.messages()[1].text, "选中");
}

} // namespace
