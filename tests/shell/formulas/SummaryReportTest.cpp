// The summary's report through 设置汇总模式 on the real main window, the
// fixed test printer installed and the dialogs played by scripts: the
// report is built, saved, listed and previewed; an existing report is
// replaced only when the user says so and keeps its one row; no printer or
// a report name that is no file name writes nothing; columns set with
// 调整报表属性 keep their order and width.
#include "tests/shell/formulas/FormulasScene.h"

#include "TnGrid/TnStringGrid.h"
#include "designer/Unit_SumFieldSort.h"
#include "platform/db/FieldValue.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCPreview.h"
#include "shell/formulas/Unit_SumSetup.h"
#include "store/ReportRecords.h"
#include "store/TIM.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected word for word, both for a name with a path in it and for one with a control character.
const QString badReportName = QStringLiteral("报表文件名不可为“.”，也不可包含“/”、“\\”、“..”或控制字符！");

const QString summary = QStringLiteral("部门汇总");
const QString reportName = QStringLiteral("部门月报");

// Holds the scene with an installed printer and plays the summary dialog. A test passes its own
// steps to define() and sets `inner` when a second dialog will open from the first.
class SummaryReport : public ::testing::Test {
protected:
    // 报表汇总 of 部门汇总 by 部门名称 with 自动生成报表 and the report name;
    // `more` plays further steps in the open dialog, after the choices
    // and before 报表汇总.
    void define(const QString &name = reportName, const std::function<void(TForm_SumSetup &)> &more = {},
                const std::function<void(TForm_SumSetup &)> &after = {})
    {
        // The one script serves nested dialogs as well. A dialog that is not the summary dialog
        // was opened from within it and goes to `inner`, or is rejected at once when the test has
        // set none, so that it cannot block.
        ui::ModalScript user([&](QDialog &dialog) {
            auto *setup = dynamic_cast<TForm_SumSetup *>(&dialog);
            if (!setup)
                return inner ? inner(dialog) : int(QDialog::Rejected);
            setup->FormActivate();
            checkItem(*setup->Group_CheckListBox, QStringLiteral("部门名称"));
            setup->CollectName_Edit->setText(summary);
            setup->AutoReport_CheckBox->setChecked(true);
            setup->ReportName_Edit->setText(name);
            if (more)
                more(*setup);
            setup->GroupOk_ButtonClick();
            // `after` runs when the report has been built but the dialog is still open, the moment
            // at which a user can press the preview button.
            if (after)
                after(*setup);
            setup->reject(); // 返回
            return int(QDialog::Rejected);
        });
        scene.run(&TForm_Tablinum::CollectModeClick);
        shown = user.shown();
    }
    QString file(const QString &name = reportName) const { return scene.reportFile(name); }
    // The order of the columns is relied on by the tests: 0 is the table, 1 the summary, 2 the
    // report's name and 3 its position.
    std::vector<std::vector<db::Value>> reportRows() const
    {
        return scene.system.connection()
            .query(QStringLiteral("select TableNumber, CTableID, ReportName, ReportPosition from ReportName"))
            .rows;
    }
    QStringList systemFileReports() const { return scene.systemFileReports(); }
    // The heading row of the report in the main window's sheet.
    QStringList headings()
    {
        QStringList texts;
        for (const auto &cell : scene.window().RCReportControl1->GetRow(3)->Cells)
            texts << cell->Text;
        return texts;
    }

    // Declared before the scene, so the printer is installed before the main window is built and
    // removed after the window is gone.
    reporttest::PrintersScope printers;
    // Without the formula 合计 is never calculated. It is still a number field and therefore still a
    // column of the report.
    FormulasScene scene{false};
    std::function<int(QDialog &)> inner;
    QStringList shown;
};

// Follows a report from the dialog to its traces: the preview, the file, the row in ReportName,
// the lists and the sheet of the main window.
TEST_F(SummaryReport, IsBuiltSavedListedAndPreviewed)
{
    QStringList previewed;
    QStringList pageTexts;
    inner = [&](QDialog &dialog) {
        previewed << dialog.objectName();
        // The cast to a reference throws if another dialog has opened, so the wrong form cannot be
        // read as a preview.
        TRCReportControl &pages = *dynamic_cast<TForm_Preview &>(dialog).RCReportControl1;
        EXPECT_EQ(pages.PageCount(), 1);
        // The page has to be loaded before PageRows holds its cells. Pages count from 1.
        pages.LoadPageForOutput(1);
        for (const auto &row : pages.PageRows)
            for (const auto &cell : row->Cells)
                pageTexts << cell->Text;
        return int(QDialog::Rejected);
    };
    // Starts as true so that the check fails if the steps in the dialog never ran.
    bool previewEnabledBefore = true;
    define(reportName, [&](TForm_SumSetup &setup) { previewEnabledBefore = setup.PrintPreview_Button->isEnabled(); },
           [&](TForm_SumSetup &setup) {
               EXPECT_TRUE(setup.PrintPreview_Button->isEnabled());
               // Opens the preview from inside the running script, and that dialog then reaches
               // `inner`.
               setup.PrintPreview_ButtonClick();
           });
    EXPECT_FALSE(previewEnabledBefore);
    EXPECT_EQ(previewed, QStringList({QStringLiteral("Form_Preview")}));
    // The preview shows the summary's rows: 财务 has 奖金 150 + 200.
    const QString page = pageTexts.join(u'|');
    for (const char *shownText : {"工资汇总表", "财务", "人事", "350"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(shownText))) << shownText << " not in " << page.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file()));
    const auto rows = reportRows();
    ASSERT_EQ(rows.size(), 1u);
    const auto &row = rows.front();
    EXPECT_EQ(row[0].toInt(), scene.payTable);
    // The row must carry the key of the summary just made, which is looked up again by its name.
    EXPECT_EQ(row[1].toInt(), Unit_Initialize::IM->GetCollectTableID(Unit_Initialize::DataConnStr, summary, SystemFixture::systemNumber));
    EXPECT_EQ(db::valueText(row[2]), reportName);
    EXPECT_GE(row[3].toInt(), 1);
    EXPECT_TRUE(Unit_Initialize::ReportList.contains(reportName));
    EXPECT_TRUE(systemFileReports().contains(reportName));
    EXPECT_EQ(headings(), QStringList({"部门名称", "奖金", "补贴", "合计"}));
    // The saved file is the report: loaded again it has the statistics row.
    TRCReportControl loaded;
    loaded.LoadFromFile(file());
    // The cell holds the expression and not a number, so the sum is worked out from the data when
    // the report is shown. The 合计 in column 0 is the label of this row, not the field of that
    // name.
    EXPECT_EQ(loaded.GetCell(5, 1)->Text, QStringLiteral("Sum(#奖金#)"));
    EXPECT_EQ(loaded.GetCell(5, 0)->Text, QStringLiteral("合计"));
    // Closing the dialog left the report commands a fresh data set that no sheet holds.
    EXPECT_FALSE(scene.window().Main_ADOQuery->isActive());
    EXPECT_NE(scene.window().RCReportControl1->MasterDataSet, scene.window().Main_ADOQuery.get());
}

// Chooses a paper and the landscape format, then reads what the sheet of the main window was
// given.
TEST_F(SummaryReport, ThePaperChosenInTheDialogSizesThePage)
{
    QStringList papers;
    define(reportName, [&](TForm_SumSetup &setup) {
        for (int i = 0; i < setup.Paper_ComboBox->count(); ++i)
            papers << setup.Paper_ComboBox->itemText(i);
        // The entries of the box and of Papers run in parallel, so the index of one finds the code
        // in the other.
        EXPECT_EQ(setup.Papers.at(size_t(setup.Paper_ComboBox->currentIndex())).code, 9);
        setup.Paper_ComboBox->setCurrentIndex(2);
        setup.Landscape_CheckBox->setChecked(true);
    });
    ASSERT_EQ(papers.size(), 7);
    const TRCPrinterInfo &printer = scene.window().RCReportControl1->PrinterInfo;
    EXPECT_EQ(printer.PaperCode, 11); // A5, 148 x 210 mm
    EXPECT_FALSE(printer.Portrait);
    // Landscape exchanges the sides: the sheet of 148 x 210 mm becomes 210 wide and 148 high.
    EXPECT_EQ(printer.PageWidthMM, 210);
    EXPECT_EQ(printer.PageHeightMM, 148);
}

// 部门 has neither a matched field nor a number field, so the statement needs no join and there is
// nothing to sum. Counting the records gives the summary its one value.
TEST_F(SummaryReport, OfATableWithoutMatchFieldsRunsAndIsReported)
{
    scene.selectTable(FormulasScene::departments);
    ui::ModalScript user([&](QDialog &dialog) {
        auto &setup = dynamic_cast<TForm_SumSetup &>(dialog);
        setup.FormActivate();
        checkItem(*setup.Group_CheckListBox, QStringLiteral("部门名称"));
        setup.Count_CheckBox->setChecked(true);
        setup.CollectName_Edit->setText(summary);
        setup.AutoReport_CheckBox->setChecked(true);
        setup.ReportName_Edit->setText(reportName);
        setup.GroupOk_ButtonClick();
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::CollectModeClick);
    EXPECT_EQ(scene.messageTexts(), QStringList({TForm_SumSetup::finished}));
    EXPECT_TRUE(QFileInfo::exists(file()));
    // 记录数 comes first in the summary table but is no report column.
    EXPECT_EQ(headings(), QStringList({"部门名称", ""}));
}

// An answer to the question about an existing report, and whether the file must have changed
// afterwards.
struct Overwrite {
    const char *name;
    ui::Button answer;
    bool replaced;
};
void PrintTo(const Overwrite &c, std::ostream *out) { *out << c.name; }

class ExistingReport : public SummaryReport, public ::testing::WithParamInterface<Overwrite> {};

// Builds the report, puts a marker in the place of its file and builds it again. The marker shows
// whether the second run wrote the file.
TEST_P(ExistingReport, IsReplacedOnlyWhenTheUserSaysSoAndKeepsItsOneRow)
{
    define();
    const int position = reportRows().front()[3].toInt();
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    scene.messages().answer(GetParam().answer);
    // The count taken here is the index of the first message of the second run, which has to be
    // the question.
    const qsizetype before = scene.messages().messages().size();
    define();
    ASSERT_GT(scene.messages().messages().size(), before);
    const ui::Message &question = scene.messages().messages().at(before);
    EXPECT_EQ(question.text, TForm_SumSetup::reportExists);
    EXPECT_EQ(question.icon, ui::Icon::Question);
    QFile now(file());
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll() != QByteArray("old"), GetParam().replaced);
    ASSERT_EQ(reportRows().size(), 1u);
    // Either answer leaves the row at its position, so replacing the file does not move the report
    // or list it twice.
    EXPECT_EQ(reportRows().front()[3].toInt(), position);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExistingReport,
                         ::testing::Values(Overwrite{"yes", ui::Button::Yes, true}, Overwrite{"no", ui::Button::No, false}),
                         casenames::CaseName());

// A report that cannot be made, by its name or for want of a printer. The name of the summary is a
// good one in each case.
struct Refusal {
    const char *name;
    const char *reportName;
    bool printer;
    QString message;
};
void PrintTo(const Refusal &c, std::ostream *out) { *out << c.name; }

class ReportRefusal : public SummaryReport, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReportRefusal, WritesNeitherSummaryNorReport)
{
    // Puts an empty list of printers over the fixture's printer for the length of this test. The
    // variable is destroyed before the fixture's members, so the scopes end in the reverse of
    // their order.
    std::optional<reporttest::PrintersScope> none;
    if (!GetParam().printer)
        none.emplace(std::vector<report::PrinterDescription>{});
    const QStringList filesBefore = QDir(scene.system.folder()).entryList(QDir::Files);
    define(QString::fromUtf8(GetParam().reportName));
    ASSERT_EQ(scene.messageTexts().size(), 1);
    EXPECT_EQ(scene.messageTexts().front(), GetParam().message);
    EXPECT_EQ(QDir(scene.system.folder()).entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(reportRows().empty());
    // The summary's own row is missing too, so the report is checked before the summary is
    // written. Otherwise the user would be left with a summary and no report.
    EXPECT_TRUE(scene.system.connection().query(QStringLiteral("select * from Collect")).rows.empty());
    EXPECT_TRUE(Unit_Initialize::ReportList.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportRefusal,
                         ::testing::Values(Refusal{"no printer", "部门月报", false, TForm_SumSetup::noPrinter},
                                           Refusal{"a path", "../部门月报", true, badReportName},
                                           Refusal{"a control character", "月\n报", true, badReportName}),
                         casenames::CaseName());

// Adjusts the columns first and unticks one of them afterwards, so the report has to combine the
// stored order and widths with the latest choice of fields.
TEST_F(SummaryReport, AdjustedColumnsKeepTheirOrderAndWidthWhileChecked)
{
    std::vector<int> widthsBefore;
    inner = [&](QDialog &dialog) {
        auto &columns = dynamic_cast<TForm_SumFieldSort &>(dialog);
        EXPECT_EQ(columns.Fields(), QStringList({"部门名称", "奖金", "补贴", "合计"}));
        // Row 0 of the grid is the heading, so the third field 补贴 is in row 3. Moving it up twice
        // brings it to row 1, where its width is then set.
        columns.Field_StringGrid->SetRow(3); // 补贴 to the top
        columns.Up_BitBtnClick();
        columns.Up_BitBtnClick();
        columns.Field_StringGrid->SetCells(1, 1, QStringLiteral("30"));
        return int(QDialog::Accepted);
    };
    define(reportName, [&](TForm_SumSetup &setup) {
        EXPECT_TRUE(setup.Adujst_Button->isEnabled());
        // Opens the column dialog from inside the script, so `inner` plays it to its end before
        // the next step here.
        setup.Adujst_ButtonClick();
        // A column unchecked after the adjustment leaves it; the others keep their places.
        checkItem(*setup.Sum_CheckListBox, QStringLiteral("合计"), false);
    });
    EXPECT_EQ(headings(), QStringList({"补贴", "部门名称", "奖金"}));
    const auto &cells = scene.window().RCReportControl1->GetRow(3)->Cells;
    // 补贴 was given 30 characters, 部门名称 has 10.
    EXPECT_NEAR(cells[0]->Width, 3 * cells[1]->Width, 3);
}

} // namespace
