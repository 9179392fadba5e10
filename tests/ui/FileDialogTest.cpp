// The save form of the file-dialog service through its script: the
// extension of the chosen type, a missing folder, and the question before
// an existing file is replaced, whoever answered the form.
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ui::Button;

// Drives ui::chooseSaveFile with a scripted form answer and scripted box replies, then checks the
// returned path and type and the boxes shown on the way. Each case works in its own temporary
// folder, into which an existing file may be put first. The recorder and the script are both set
// up before the call, since the form and its questions are answered from them.
struct SaveCase {
    const char *name;
    QString existing; // a file made in the folder first, if any
    QString answer;   // below the folder; empty for nothing chosen
    // Index into the request's type list: 0 is .xls, 1 is .txt.
    int type;
    QList<Button> replies;
    QString expected; // below the folder; empty for nothing chosen
    QStringList boxes;
};

class SaveForm : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveForm, AppliesItsPromisesToTheAnswer)
{
    const SaveCase &c = GetParam();
    QTemporaryDir folder;
    if (!c.existing.isEmpty()) {
        // Opening for writing creates the empty file, and the end of the block closes it before
        // the form runs.
        QFile file(folder.filePath(c.existing));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ui::MessageRecorder boxes;
    for (Button reply : c.replies)
        boxes.answer(reply);
    // An empty answer stays an empty path; put through filePath it would name the folder itself.
    ui::SaveFileScript script{{c.answer.isEmpty() ? QString() : folder.filePath(c.answer), c.type}};
    const ui::SaveFileRequest request{nullptr, QStringLiteral("保存报表"), folder.path(), QStringLiteral("月报"),
                                      {{QStringLiteral("Excel(*.xls)"), QStringLiteral(".xls")},
                                       {QStringLiteral("Text(*.txt)"), QStringLiteral(".txt")}},
                                      1};
    const ui::SaveFileChoice choice = ui::chooseSaveFile(request);

    EXPECT_EQ(choice.path, c.expected.isEmpty() ? QString() : folder.filePath(c.expected));
    EXPECT_EQ(choice.chosen(), !c.expected.isEmpty());
    // The type is compared just when a file was chosen.
    if (choice.chosen()) {
        EXPECT_EQ(choice.type, c.type);
    }
    QStringList shown;
    // The temporary folder has another path on each run, so a fixed mark replaces it before the
    // texts are compared.
    for (const ui::Message &message : boxes.messages())
        shown << QString(message.caption + u':' + message.text).replace(folder.path(), QStringLiteral("<folder>"));
    EXPECT_EQ(shown, c.boxes);
    // One request in every case: a No or a missing folder ends the call without opening the form
    // again.
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().front().fileName, QStringLiteral("月报"));
    EXPECT_EQ(script.requests().front().types.size(), 2);
}

// The check for an existing file uses the name with its extension added. "月报" with type 0 becomes
// 月报.xls, which exists, so the question comes; with type 1 it becomes 月报.txt and nothing is asked.
// Replies are queued just for rows that expect a question.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveForm,
    testing::Values(
        SaveCase{"ANameWithoutExtensionGetsTheChosenTypes", {}, QStringLiteral("月报"), 1, {},
                 QStringLiteral("月报.txt"), {}},
        SaveCase{"ANameWithAnExtensionKeepsIt", {}, QStringLiteral("月报.dat"), 0, {}, QStringLiteral("月报.dat"), {}},
        SaveCase{"AnExistingFileIsReplacedAfterYes", QStringLiteral("月报.xls"), QStringLiteral("月报"), 0,
                 {Button::Yes}, QStringLiteral("月报.xls"), {"保存报表:“月报.xls”已经存在。\n要替换它吗？"}},
        SaveCase{"AnExistingFileIsKeptAfterNo", QStringLiteral("月报.xls"), QStringLiteral("月报.xls"), 0,
                 {Button::No}, {}, {"保存报表:“月报.xls”已经存在。\n要替换它吗？"}},
        SaveCase{"AnotherTypesFileOfTheNameAsksNothing", QStringLiteral("月报.xls"), QStringLiteral("月报"), 1, {},
                 QStringLiteral("月报.txt"), {}},
        SaveCase{"AMissingFolderIsRefused", {}, QStringLiteral("无此文件夹/月报"), 0, {}, {},
                 {"保存报表:文件夹“<folder>/无此文件夹”不存在，请检查！"}},
        SaveCase{"NothingChosen", {}, {}, 0, {}, {}, {}}),
    [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

} // namespace
