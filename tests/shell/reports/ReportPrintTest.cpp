// Printing a report from its menu item: the right test, the field check, the
// stored condition, the report query named as report files name it and
// renewed afterwards; and modifying one in the designer the program installs.
#include "tests/shell/reports/ReportScene.h"

#include "platform/ui/ModalDialog.h"
#include "report/RCPreview.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

struct PrintCase {
    std::string name;
    bool clerk;
    QList<int> rights;
    QStringList cells;
    QStringList messages;
};
void PrintTo(const PrintCase &c, std::ostream *out) { *out << c.name; }

class ReportPrint : public ::testing::TestWithParam<PrintCase> {};

const QString changed = QStringLiteral("数据表字段已经改变，请重新生成报表！");
const QString noRight = QStringLiteral("您无权打开此报表！");

} // namespace

TEST_P(ReportPrint, PreviewsOnlyWithTheRightAndFieldsThatStillExist)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5, GetParam().cells);
    if (GetParam().clerk)
        scene.becomeClerk(GetParam().rights);
    else
        scene.window().OperatReport = QString(1000, u'0');
    TForm_Tablinum &window = scene.window();
    const db::DataSet *before = window.Main_ADOQuery.get();
    QStringList previewed;
    ui::ModalScript preview([&](QDialog &dialog) {
        if (dynamic_cast<TForm_Preview *>(&dialog))
            previewed << window.Main_ADOQuery->name() + QString::number(window.Main_ADOQuery->recordCount());
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(scene.click(window.Report_Print, QStringLiteral("月报")));
    EXPECT_EQ(scene.messageTexts(), GetParam().messages);
    EXPECT_EQ(previewed, GetParam().messages.isEmpty() ? QStringList{QStringLiteral("Main_AdoQuery10")} : QStringList());
    // A report that was loaded leaves a fresh query that no sheet holds.
    const bool loaded = GetParam().messages != QStringList{noRight};
    EXPECT_EQ(window.Main_ADOQuery.get() != before, loaded);
    if (loaded) {
        EXPECT_EQ(window.RCReportControl1->MasterDataSet, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPrint,
    ::testing::Values(PrintCase{"administrator whatever the rights", false, {}, {"#姓名#", "#工资#"}, {}},
                      PrintCase{"clerk with the right", true, {5}, {"#姓名#"}, {}},
                      PrintCase{"clerk without the right", true, {1, 4, 6}, {"#姓名#"}, {noRight}},
                      PrintCase{"field in other letter case", false, {}, {"#bONUS#", "#[页码]", "Sum(#工资#)"}, {}},
                      PrintCase{"field gone", false, {}, {"#姓名#", "#年龄#"}, {changed}},
                      PrintCase{"a lone hash", false, {}, {"#"}, {changed}}),
    casenames::CaseName());

TEST(ReportPrintRoad, AStoredConditionSelectsItsRowsAndAMissingFileKeepsTheQuery)
{
    ReportScene scene;
    const QString condition = QString::number(scene.fieldNumber(scene.table, QStringLiteral("工资"))) +
                              QStringLiteral(" > 1000");
    scene.addReport(QStringLiteral("高薪"), 1, {QStringLiteral("#姓名#")}, condition);
    TForm_Tablinum &window = scene.window();
    int rows = -1;
    ui::ModalScript preview([&](QDialog &) {
        rows = window.Main_ADOQuery->recordCount();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(scene.click(window.Report_Print, QStringLiteral("高薪")));
    EXPECT_EQ(rows, 7); // 1200 … 3000

    QFile::remove(scene.reportFile(QStringLiteral("高薪")));
    const db::DataSet *before = window.Main_ADOQuery.get();
    ASSERT_TRUE(scene.click(window.Report_Print, QStringLiteral("高薪")));
    EXPECT_EQ(scene.messageTexts().value(0), QStringLiteral("报表文件并不存在,请检查！"));
    EXPECT_EQ(window.Main_ADOQuery.get(), before);
}

TEST(ReportModify, OpensTheDesignerOnTheLoadedReportAndLogsIt)
{
    ReportScene scene;
    scene.addReport(QStringLiteral("月报"), 5);
    TForm_Tablinum &window = scene.window();
    QStringList designed;
    TRCReport::setDesignerFactory([&](TRCReport &report) {
        designed << QFileInfo(report.FileName).fileName() + u'|' + report.ReportControl->MasterDataSet->name();
        return 1;
    });
    ASSERT_TRUE(scene.click(window.Report_Modify, QStringLiteral("月报")));
    EXPECT_EQ(designed, QStringList{QStringLiteral("月报.rcf|Main_AdoQuery")});
    EXPECT_EQ(TableScene::logged(QStringLiteral("修改报表")), 1);

    // Refused to a clerk without the right, with no log row; a name without
    // its row writes only the log row.
    scene.becomeClerk({4});
    ASSERT_TRUE(scene.click(window.Report_Modify, QStringLiteral("月报")));
    EXPECT_EQ(scene.messageTexts(), QStringList{noRight});
    scene.system.connection().execute(QStringLiteral("delete from ReportName"));
    ASSERT_TRUE(scene.click(window.Report_Modify, QStringLiteral("月报")));
    EXPECT_EQ(designed.size(), 1);
    EXPECT_EQ(TableScene::logged(QStringLiteral("修改报表")), 2);
}

TEST(ReportPrintRoad, ACollectTableReportWithAConditionSelectsOnlyItsMatchingRows)
{
    ReportScene scene;
    const int collect = scene.system.addCollect(scene.table, QStringLiteral("部门汇总"));
    scene.system.dbfConnection().execute(QStringLiteral("create table `部门汇总` (`部门` C(10), `工资` N(10,2))"));
    for (const auto &[department, pay] : {std::pair{"财务部", 5000}, {"人事部", 800}, {"后勤部", 1500}})
        scene.system.dbfConnection().execute(QStringLiteral("insert into `部门汇总` values (?, ?)"),
                                             {QString::fromUtf8(department), pay});
    TIM().WriteSystemFile(QStringLiteral(TABLINUM_VERSION), scene.system.systemFilePath(), scene.system.tables(),
                          {QStringLiteral("部门汇总")}, {});
    scene.open();
    scene.select({QStringLiteral("汇总表"), QStringLiteral("部门汇总")});
    scene.writeReport(scene.reportFile(QStringLiteral("汇总报表")), {QStringLiteral("#部门#"), QStringLiteral("#工资#")});
    scene.system.insert(QStringLiteral("ReportName"),
                        {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("CTableID"),
                         QStringLiteral("Condition"), QStringLiteral("ReportName"), QStringLiteral("ReportPosition")},
                        {qint64(SystemFixture::systemNumber), qint64(scene.table), qint64(collect),
                         QString::number(scene.fieldNumber(scene.table, QStringLiteral("工资"))) + QStringLiteral(" > 1000"),
                         QStringLiteral("汇总报表"), qint64(9)});
    scene.relist();
    QStringList departments;
    ui::ModalScript preview([&](QDialog &) {
        db::Query &query = *scene.window().Main_ADOQuery;
        for (query.first(); !query.eof(); query.next())
            departments << query.fieldByName(QStringLiteral("部门")).asString();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(scene.click(scene.window().Report_Print, QStringLiteral("汇总报表")));
    EXPECT_EQ(scene.messageTexts(), QStringList());
    EXPECT_EQ(departments, QStringList({"财务部", "后勤部"}));
}
