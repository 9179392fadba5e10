// The road of reports through the main window's report commands, on 职工
// of thirty clerks in three departments: a quick report grouped by 部门
// over the clerks paid more than 1000 is built, previewed and listed; a
// clerk with its right prints it from its menu item, to a PDF file and
// into one worksheet from the preview, both read by outside readers; a
// user-defined report saved outside the system folder is copied in and
// listed; it is renamed; its deletion is refused to a clerk without the
// right and done for the administrator. Every step checks the file, the
// ReportName row, the rights, the system file and the menus.
#include "tests/shell/reports/ReportScene.h"

#include "designer/RCExportExcelForm.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ProgressSeam.h"
#include "report/RCPreview.h"
#include "report/RCVar.h"
#include "shell/system/Unit_InputBox.h"
#include "tests/report/ReportFixture.h"
#include "tests/shell/reports/WageReportForm.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rows of the prepared pages, page after page, each its band kind and
// its cell texts joined by "|".
QStringList preparedRows(TRCReportControl &sheet)
{
    QStringList rows;
    for (int page = 1; page <= sheet.PageCount(); ++page) {
        sheet.LoadPageForOutput(page);
        for (const auto &row : sheet.PageRows) {
            QStringList texts{QString::number(row->BandKind)};
            for (const auto &cell : row->Cells)
                texts << cell->Text;
            rows << texts.join(u'|');
        }
    }
    return rows;
}

// What an outside program reads: the text of a PDF, the rows of a
// workbook's first sheet (cells joined by "|").
QString run(const QString &program, const QStringList &arguments)
{
    QProcess reader;
    reader.start(program, arguments);
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << ": " << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}
QStringList worksheetRows(const QString &file)
{
    return run(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, xlrd\n"
                               "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                               "for r in range(s.nrows):\n"
                               "    print('|'.join(str(v).strip() for v in s.row_values(r)))"),
                file})
        .split(u'\n');
}

// 职工12 to 职工30 earn more than 1000: 财务部 six of them, 8850 in all,
// 人事部 six, 9150, 后勤部 seven, 10500; 28500 together (and as many
// Bonus of 1). Each group ends in its 小计 and the 合计 of all of them.
void expectWageReport(const QStringList &rows, const std::string &where)
{
    const auto band = [&rows](int kind) { return rows.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(kind))); };
    const QStringList details = band(report::DetailBand);
    EXPECT_EQ(details.filter(QRegularExpression(QStringLiteral("^5\\|职工\\d+\\|"))).size(), 19) << where;
    EXPECT_EQ(details.filter(QStringLiteral("|职工11|")).size(), 0) << where;
    EXPECT_EQ(details.filter(QStringLiteral("|职工30|后勤部|1950")).size(), 1) << where;
    QStringList tails = band(report::GroupTailBand);
    tails.sort();
    EXPECT_EQ(tails, QStringList({"10|小计||10500|7", "10|小计||8850|6", "10|小计||9150|6"})) << where;
    EXPECT_EQ(band(report::TotalTailBand), QStringList(3, QStringLiteral("12|合计||28500|19"))) << where;
    const QStringList dates = rows.filter(QStringLiteral("制表日期"));
    ASSERT_FALSE(dates.isEmpty()) << where;
    for (const QString &date : dates)
        EXPECT_FALSE(date.contains(QStringLiteral("：："))) << where << ": " << date.toStdString();
}

class ReportCommandsRoad : public testing::Test {
protected:
    // File, row, system file and the four menus agree on the report.
    void expectRecorded(const QString &name, bool recorded)
    {
        TForm_Tablinum &window = scene.window();
        EXPECT_EQ(QFile::exists(scene.reportFile(name)), recorded) << name.toStdString();
        EXPECT_EQ(bool(scene.row(name)), recorded) << name.toStdString();
        EXPECT_EQ(scene.systemFileReports().contains(name), recorded) << name.toStdString();
        for (QMenu *parent : {window.Report_Print, window.Report_Modify, window.Report_Rename, window.Report_Delete})
            EXPECT_EQ(scene.listed(parent).contains(name), recorded) << name.toStdString();
    }
    void becomeAdministrator() { scene.window().UserType = 0; }

    reporttest::PrintersScope printers;
    ReportScene scene{thirtyClerks()};
    ui::ProgressRecorder progress;
    QTemporaryDir outside;
};

TEST_F(ReportCommandsRoad, QuickReportPrintExportDefineRenameDelete)
{
    TForm_Tablinum &window = scene.window();

    // 快速报表制作: 工资 is numeric, so its statistics are ticked already.
    QStringList previewed;
    {
        ui::ModalScript quick([&](QDialog &dialog) {
            if (auto *preview = dynamic_cast<TForm_Preview *>(&dialog)) {
                previewed = preparedRows(*preview->RCReportControl1);
                return int(QDialog::Rejected);
            }
            auto &form = dynamic_cast<TForm_QuickReport &>(dialog);
            createWageReport(form);
            form.PrintPreview_ButtonClick();
            form.GroupCancel_ButtonClick();
            return int(QDialog::Rejected);
        });
        window.Quick_Report->trigger();
    }
    EXPECT_EQ(scene.messageTexts(), QStringList());
    expectWageReport(previewed, "quick preview");
    expectRecorded(QStringLiteral("工资月报"), true);
    const std::optional<ReportRecords::ReportRow> wages = scene.row(QStringLiteral("工资月报"));
    ASSERT_TRUE(wages);
    const int salary = scene.fieldNumber(scene.table, QStringLiteral("工资"));
    EXPECT_EQ(wages->condition.toString(), QStringLiteral("%1>1000").arg(salary));
    EXPECT_GE(wages->position, 1);
    EXPECT_LE(wages->position, 999);
    EXPECT_EQ(TableScene::logged(QStringLiteral("快速报表制作")), 1);

    // Printed by a clerk who holds its right: to a PDF, and from the
    // preview into one worksheet.
    scene.becomeClerk({wages->position});
    const QString pdf = outside.filePath(QStringLiteral("工资月报.pdf"));
    const QString workbook = outside.filePath(QStringLiteral("工资月报.xls"));
    QStringList printed;
    {
        ui::ModalScript print([&](QDialog &dialog) {
            if (auto *form = dynamic_cast<TForm_ExportExcel *>(&dialog)) {
                form->FileEd->setText(workbook);
                form->BitBtn1Click();
                return form->result();
            }
            if (auto *box = dynamic_cast<QPrintDialog *>(&dialog)) {
                box->printer()->setOutputFormat(QPrinter::PdfFormat);
                box->printer()->setOutputFileName(pdf);
                return int(QDialog::Accepted);
            }
            auto &preview = dynamic_cast<TForm_Preview &>(dialog);
            printed = preparedRows(*preview.RCReportControl1);
            preview.PrintBtnClick();
            preview.SpeedButton1Click();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(scene.click(window.Report_Print, QStringLiteral("工资月报")));
        EXPECT_EQ(print.shown().size(), 3);
    }
    EXPECT_EQ(scene.messageTexts(), QStringList());
    expectWageReport(printed, "printed from the menu");
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("职工30")));
    EXPECT_FALSE(text.contains(QStringLiteral("职工11 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("28500")));
    const QStringList rows = worksheetRows(workbook);
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^职工\\d+\\|"))).size(), 19);
    EXPECT_EQ(rows.filter(QStringLiteral("小计")).size(), 3);
    EXPECT_TRUE(rows.filter(QStringLiteral("职工30|后勤部|1950")).size() == 1) << rows.join(u'\n').toStdString();

    // 用户自定义报表 saved outside the system folder: copied in and recorded.
    becomeAdministrator();
    const QString designed = outside.filePath(QStringLiteral("自定义.rcf"));
    TRCReport::setDesignerFactory([&](TRCReport &) {
        scene.writeReport(designed, {QStringLiteral("#姓名#"), QStringLiteral("#工资#")});
        RCVar::ActiveReportControl->FileName = designed;
        return 1;
    });
    window.Define_Report->trigger();
    ASSERT_EQ(scene.messageTexts().size(), 1);
    EXPECT_TRUE(scene.messageTexts().front().startsWith(QStringLiteral("为了便于系统管理，自定义报表将自动保存在目录")));
    expectRecorded(QStringLiteral("自定义"), true);
    const std::optional<ReportRecords::ReportRow> own = scene.row(QStringLiteral("自定义"));
    ASSERT_TRUE(own);
    EXPECT_NE(own->position, wages->position);
    EXPECT_EQ(TableScene::logged(QStringLiteral("用户自定义报表")), 1);

    // Renamed: file, row (its position kept), system file and menus follow.
    {
        ui::ModalScript box([](QDialog &dialog) {
            dynamic_cast<TForm_InputBox &>(dialog).InputBox_Edit->setText(QStringLiteral("自定义报表"));
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(scene.click(window.Report_Rename, QStringLiteral("自定义")));
    }
    expectRecorded(QStringLiteral("自定义"), false);
    expectRecorded(QStringLiteral("自定义报表"), true);
    EXPECT_EQ(scene.row(QStringLiteral("自定义报表"))->position, own->position);

    // Deleted: refused to a clerk without its right, done for the
    // administrator, the position cleared in the users' report rights.
    QString rights(1000, u'0');
    rights[own->position - 1] = rights[wages->position - 1] = u'1';
    scene.system.insert(QStringLiteral("Operat"),
                        {QStringLiteral("User_id"), QStringLiteral("SystemNumber"), QStringLiteral("OperatReport")},
                        {qint64(77), qint64(SystemFixture::systemNumber), rights});
    scene.becomeClerk({wages->position});
    const int before = int(scene.messageTexts().size());
    ASSERT_TRUE(scene.click(window.Report_Delete, QStringLiteral("自定义报表")));
    EXPECT_EQ(scene.messageTexts().mid(before), QStringList{QStringLiteral("您无权删除此报表！")});
    expectRecorded(QStringLiteral("自定义报表"), true);
    becomeAdministrator();
    scene.messages().answer(ui::Button::Yes);
    ASSERT_TRUE(scene.click(window.Report_Delete, QStringLiteral("自定义报表")));
    EXPECT_EQ(scene.messageTexts().last(), QStringLiteral("报表删除成功！"));
    expectRecorded(QStringLiteral("自定义报表"), false);
    expectRecorded(QStringLiteral("工资月报"), true);
    const QString left = scene.system.connection()
                             .query(QStringLiteral("select OperatReport from Operat where User_id = 77"))
                             .rows.at(0)
                             .at(0)
                             .toString();
    EXPECT_EQ(left[own->position - 1], u'0');
    EXPECT_EQ(left[wages->position - 1], u'1');
    EXPECT_EQ(TableScene::logged(QStringLiteral("删除报表")), 1);
}

} // namespace
