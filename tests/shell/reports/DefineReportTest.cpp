// 用户自定义报表: the designer opens on an empty sheet over the selected
// table; the report it saved is recorded in the system (copied in when saved
// elsewhere, asking only before it replaces a file there), listed and
// written to the system file; nothing is recorded when nothing was saved.
#include "tests/shell/reports/ReportScene.h"

#include "report/RCVar.h"
#include "tests/support/CaseNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DefineCase {
    std::string name;
    bool saves;
    bool elsewhere;
    bool fileThere;  // a file of the name lies in the system folder already
    QList<ui::Button> answers; // to the boxes in turn
    bool recorded;
    QStringList messages;
};
void PrintTo(const DefineCase &c, std::ostream *out) { *out << c.name; }

class DefineReport : public ::testing::TestWithParam<DefineCase> {};

const QString movedIn = QStringLiteral("为了便于系统管理，自定义报表将自动保存在目录");
const QString replace = QStringLiteral("报表文件已经存在，要覆盖该文件吗？");

} // namespace

TEST_P(DefineReport, RecordsWhatTheDesignerSaved)
{
    const DefineCase &c = GetParam();
    ReportScene scene;
    QTemporaryDir outside;
    const QString folder = c.elsewhere ? outside.path() : scene.systemFolder();
    const QString saved = QDir(folder).filePath(QStringLiteral("自定义.rcf"));
    if (c.fileThere)
        scene.writeReport(scene.reportFile(QStringLiteral("自定义")), {QStringLiteral("旧")});
    TForm_Tablinum &window = scene.window();
    window.RCReportControl1->FileName = QStringLiteral("/somewhere/else.rcf"); // left by an earlier load
    int designed = 0;
    TRCReport::setDesignerFactory([&](TRCReport &report) {
        ++designed;
        EXPECT_EQ(report.ReportControl->RowCount(), 0);
        EXPECT_TRUE(report.ReportControl->FileName.isEmpty());
        if (c.saves) {
            scene.writeReport(saved, {QStringLiteral("#姓名#")});
            RCVar::ActiveReportControl->FileName = saved;
        }
        return 1;
    });
    for (ui::Button answer : c.answers)
        scene.messages().answer(answer);
    window.Define_Report->trigger();

    EXPECT_EQ(designed, 1);
    QStringList texts = scene.messageTexts();
    for (QString &text : texts)
        if (text.startsWith(movedIn))
            text = movedIn;
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(bool(scene.row(QStringLiteral("自定义"))), c.recorded);
    EXPECT_EQ(scene.systemFileReports().contains(QStringLiteral("自定义")), c.recorded);
    EXPECT_EQ(scene.listed(window.Report_Print).contains(QStringLiteral("自定义")), c.recorded);
    if (c.recorded) {
        // What the user designed, never the main window's empty sheet.
        QFile file(scene.reportFile(QStringLiteral("自定义")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QFile original(saved);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), original.readAll());
    }
    EXPECT_EQ(TableScene::logged(QStringLiteral("用户自定义报表")), 1);
    EXPECT_EQ(window.RCReportControl1->MasterDataSet, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefineReport,
    ::testing::Values(DefineCase{"saved in the system folder", true, false, false, {}, true, {}},
                      DefineCase{"saved elsewhere", true, true, false, {}, true, {movedIn}},
                      DefineCase{"saved elsewhere over a file, replaced", true, true, true, {ui::Button::Ok, ui::Button::Yes}, true,
                                 {movedIn, replace}},
                      DefineCase{"saved elsewhere over a file, kept", true, true, true, {ui::Button::Ok, ui::Button::No}, false,
                                 {movedIn, replace}},
                      DefineCase{"not saved", false, false, false, {}, false, {}}),
    casenames::CaseName());

TEST(DefineReportRefusal, NeedsADataOrCollectTableOfTheOpenSystem)
{
    ReportScene scene;
    scene.select({});
    int designed = 0;
    TRCReport::setDesignerFactory([&](TRCReport &) { return ++designed; });
    scene.window().Define_Report->trigger();
    EXPECT_EQ(designed, 0);
    EXPECT_EQ(scene.messageTexts(), QStringList{QStringLiteral("请先选择一个数据表或汇总表！")});
    EXPECT_EQ(TableScene::logged(QStringLiteral("用户自定义报表")), 0);
}
