// 快速报表制作 through the main window: a grouped report of 职工 with a
// condition is built, recorded and listed, and its preview shows only the
// rows that meet the condition, a page per group with its tail; the command
// is refused without a table, and without a printer nothing is saved.
#include "tests/shell/TableScene.h"

#include "designer/Unit_QuickReport.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCPreview.h"
#include "tests/report/ReportFixture.h"
#include "tests/shell/reports/WageReportForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Drives the quick report command from a main window that has 职工 selected, with a modal script
// filling in the dialog and the results read back from disk, database, menu and log. The
// constructor brings every test to the same start, so a test only sets up what departs from it: a
// preview, an existing report, no selection, no printer or no free position. The scripts end the
// dialog with Rejected, so whatever was saved was saved while the dialog was still open. A script
// must be in place before the command is triggered.
class QuickReportCommand : public testing::Test {
protected:
    QuickReportCommand()
    {
        scene.system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8},
                                                          {QStringLiteral("部门"), 0, 10},
                                                          {QStringLiteral("工资"), 8, 10, 2}});
        for (const Clerk &clerk : thirtyClerks())
            scene.system.appendRow(QStringLiteral("职工"), {{QStringLiteral("姓名"), clerk.name},
                                                            {QStringLiteral("部门"), clerk.department},
                                                            {QStringLiteral("工资"), clerk.wage}});
        // The table and its rows are stored first, so the window opens on a finished system.
        // Selecting the table is a precondition of the command, which is otherwise refused.
        scene.open();
        scene.selectTable(QStringLiteral("职工"));
    }
    QString reportFile() const { return Unit_Initialize::CurSystemPath + QStringLiteral("/工资月报.rcf"); }
    // Counts the rows bearing the report's name, which tells a report replaced (1) from one
    // recorded twice (2) or not at all (0).
    int reportRows() const
    {
        return scene.system.connection()
            .query(QStringLiteral("select count(*) from ReportName where ReportName = '工资月报'"))
            .rows.at(0)
            .at(0)
            .toInt();
    }

    // Declared before the scene: members are built in this order and destroyed in reverse, so the
    // printers are there before the window exists and outlast it.
    reporttest::PrintersScope printers;
    TableScene scene;
};

TEST_F(QuickReportCommand, BuildsRecordsListsAndPreviewsAGroupedReport)
{
    TForm_Tablinum &window = scene.window();
    QStringList details;
    int pages = 0;
    // One handler answers both dialogs. The preview opens from inside the outer call, at the click
    // on the preview button, so the handler is entered a second time and has filled pages and
    // details before the outer call returns.
    ui::ModalScript play([&](QDialog &dialog) {
        if (auto *preview = dynamic_cast<TForm_Preview *>(&dialog)) {
            TRCReportControl &sheet = *preview->RCReportControl1;
            pages = sheet.PageCount();
            for (int page = 1; page <= pages; ++page) {
                // PageRows holds one page at a time, so each page, numbered from 1, is loaded
                // before its rows are read.
                sheet.LoadPageStream(page);
                for (const auto &row : sheet.PageRows)
                    for (const auto &cell : row->Cells)
                        if (cell->Text.startsWith(QStringLiteral("职工")) || cell->Text.startsWith(QStringLiteral("小计")))
                            details << cell->Text;
            }
            return int(QDialog::Rejected);
        }
        // The cast is to a reference, so a dialog of another type throws instead of passing
        // unnoticed.
        auto &form = dynamic_cast<TForm_QuickReport &>(dialog);
        createWageReport(form);
        EXPECT_TRUE(form.PrintPreview_Button->isEnabled());
        form.PrintPreview_ButtonClick();
        return int(QDialog::Rejected);
    });
    window.Quick_Report->trigger();

    EXPECT_TRUE(QFileInfo::exists(reportFile()));
    // The stored condition names the field by its number, not its caption: were 工资 field 3, the
    // row would hold "3>1000".
    const int salary = scene.fieldNumber(Unit_Initialize::CurTableNumber,
                                         QStringLiteral("工资"));
    const db::ResultSet row = scene.system.connection().query(
        QStringLiteral("select Condition, ReportPosition, CTableID from ReportName where ReportName = '工资月报'"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("%1>1000").arg(salary));
    EXPECT_GE(row.rows[0][1].toInt(), 1);
    EXPECT_TRUE(db::isNull(row.rows[0][2]));
    EXPECT_TRUE(Unit_Initialize::ReportList.contains(QStringLiteral("工资月报")));
    QStringList listed;
    for (const QAction *item : window.Report_Print->actions())
        listed << item->text();
    // Compares the whole menu, so a second entry for the same report would fail as well.
    EXPECT_EQ(listed, QStringList{QStringLiteral("工资月报&")});
    EXPECT_EQ(TableScene::logged(QStringLiteral("快速报表制作")), 1);

    // Rows over 1000 only (职工12 to 职工30), one page per department, each with its tail.
    EXPECT_EQ(pages, 3);
    // 职工12 to 职工30 make 30 - 12 + 1 = 19 names; 职工11 is the neighbour just outside the condition.
    EXPECT_EQ(details.filter(QStringLiteral("职工")).size(), 19);
    EXPECT_FALSE(details.contains(QStringLiteral("职工11")));
    EXPECT_EQ(details.filter(QStringLiteral("小计")).size(), 3);
}

// The command runs three times: the first makes the report, the second is answered No, the third
// Yes. The question must therefore come twice, not three times, and one row must remain at the
// position first given.
TEST_F(QuickReportCommand, AsksBeforeReplacingAReportAndKeepsItsPosition)
{
    ui::ModalScript play([&](QDialog &dialog) {
        createWageReport(dynamic_cast<TForm_QuickReport &>(dialog));
        return int(QDialog::Rejected);
    });
    scene.window().Quick_Report->trigger();
    // Reads the first row of ReportName without a filter, which will do as long as this report is
    // the only one recorded.
    const auto position = [&] {
        return scene.system.connection().query(QStringLiteral("select ReportPosition from ReportName")).rows.at(0).at(0).toInt();
    };
    const int first = position();
    scene.messages().answer(ui::Button::No);
    scene.window().Quick_Report->trigger();
    scene.messages().answer(ui::Button::Yes);
    scene.window().Quick_Report->trigger();
    EXPECT_EQ(scene.messageTexts().count(QStringLiteral("报表文件已经存在，要覆盖该文件吗？")), 2);
    EXPECT_EQ(reportRows(), 1);
    EXPECT_EQ(position(), first);
}

TEST_F(QuickReportCommand, IsRefusedWithoutATableAndSavesNothingWithoutAPrinter)
{
    scene.select({});
    ui::ModalScript play([&](QDialog &dialog) {
        createWageReport(dynamic_cast<TForm_QuickReport &>(dialog));
        return int(QDialog::Rejected);
    });
    scene.window().Quick_Report->trigger();
    // No dialog was shown at all, so the refusal comes before the form is opened.
    EXPECT_EQ(play.shown(), QStringList());
    EXPECT_EQ(scene.messageTexts(), QStringList{QStringLiteral("请先选择一个数据表或汇总表！")});
    EXPECT_EQ(TableScene::logged(QStringLiteral("快速报表制作")), 0);

    scene.selectTable(QStringLiteral("职工"));
    // An empty printer list takes the place of the fixture's printers. The script above is still
    // in force and fills in the form this time, as a table is now selected.
    reporttest::PrintersScope none(std::vector<report::PrinterDescription>{});
    scene.window().Quick_Report->trigger();
    // Looks for the message among the others because the refusal from the first half is still in
    // the list.
    EXPECT_TRUE(scene.messageTexts().contains(QStringLiteral("未安装打印机")));
    EXPECT_FALSE(QFileInfo::exists(reportFile()));
    EXPECT_EQ(reportRows(), 0);
}

TEST_F(QuickReportCommand, LeavesNoFileWhenNoPositionIsLeft)
{
    const db::Connection store = scene.system.connection();
    // Takes up positions 1 to 999 with rows r1 to r999, so that the new report finds none free.
    for (int position = 1; position < 1000; ++position)
        store.execute(QStringLiteral("insert into ReportName (SystemNumber, ReportName, ReportPosition) values (99, ?, ?)"),
                      {QStringLiteral("r%1").arg(position), position});
    ui::ModalScript play([&](QDialog &dialog) {
        createWageReport(dynamic_cast<TForm_QuickReport &>(dialog));
        return int(QDialog::Rejected);
    });
    scene.window().Quick_Report->trigger();
    EXPECT_TRUE(scene.messageTexts().contains(QStringLiteral("报表数量已达上限，不能再建立新报表！")));
    // The refusal must leave neither the file nor an entry in the list, or a report without a row
    // would remain.
    EXPECT_FALSE(QFileInfo::exists(reportFile()));
    EXPECT_FALSE(Unit_Initialize::ReportList.contains(QStringLiteral("工资月报")));
}

} // namespace
