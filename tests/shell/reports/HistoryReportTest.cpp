// The reports of a history copy's table may be printed by whoever has the
// right to history reports, and are never modified, renamed or deleted: each
// command refuses before any other test, and the copy's report stays.
#include "tests/shell/history/HistoryScene.h"

#include "tests/support/CaseNames.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

struct HistoryCase {
    std::string name;
    QMenu *TForm_Tablinum::*parent;
    QString refusal;
    QString module; // the log row it would have written
};
void PrintTo(const HistoryCase &c, std::ostream *out) { *out << c.name; }

class HistoryReport : public ::testing::TestWithParam<HistoryCase> {};

} // namespace

TEST_P(HistoryReport, IsRefusedBeforeAnyOtherTest)
{
    HistoryScene scene;
    scene.backUp(QStringLiteral("2024-01-01"));
    scene.open();
    TForm_Tablinum &window = scene.window();
    scene.select({QStringLiteral("历史库"), QStringLiteral("2024-01-01"), QStringLiteral("表"), HistoryScene::staff});
    scene.becomeOrdinaryUser({});
    window.OperatReport = QString(1000, u'1');
    window.OperatHReport = false;
    QMenu *parent = window.*GetParam().parent;
    ASSERT_EQ(parent->actions().size(), 1);
    parent->actions().front()->trigger();
    EXPECT_EQ(scene.messageTexts(), QStringList{GetParam().refusal});
    EXPECT_TRUE(QFile::exists(QDir(scene.copyFolder(QStringLiteral("2024-01-01")))
                                  .filePath(HistoryScene::report + QStringLiteral(".rcf"))));
    if (!GetParam().module.isEmpty()) {
        EXPECT_EQ(TableScene::logged(GetParam().module), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryReport,
    ::testing::Values(
        HistoryCase{"print without the right to history reports", &TForm_Tablinum::Report_Print,
                    QStringLiteral("您无权打开此报表！"), {}},
        HistoryCase{"modify", &TForm_Tablinum::Report_Modify, QStringLiteral("不得修改历史库的备份报表！"),
                    QStringLiteral("修改报表")},
        HistoryCase{"rename", &TForm_Tablinum::Report_Rename, QStringLiteral("不得重命名历史库的备份报表！"), {}},
        HistoryCase{"delete", &TForm_Tablinum::Report_Delete, QStringLiteral("不得删除历史库的备份报表！"),
                    QStringLiteral("删除报表")}),
    casenames::CaseName());
