// The road of a report: a table of a real system, a report built with the
// band creators and saved, loaded into the main window's report component
// with its query named as the report commands name it, previewed page by
// page and printed, pages 2 to 3, into a PDF that an outside reader reads.
#include "tests/shell/TableScene.h"

#include "platform/ui/ModalDialog.h"
#include "report/RCFormat.h"
#include "report/RCPreview.h"
#include "report/RCVar.h"
#include "store/Unit_Initialize.h"
#include "tests/report/ReportFixture.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

void setCells(TRCReportControl &sheet, unsigned char band, const QStringList &texts, const QStringList &formats)
{
    for (const auto &row : sheet.Rows)
        if (row->BandKind == band)
            for (int i = 0; i < texts.size(); ++i) {
                row->GetCell(i)->SetText(texts[i]);
                row->GetCell(i)->SetDisplayFormat(formats.value(i));
            }
}

TEST(ReportRoad, FromATableToPreviewAndPdf)
{
    TableScene scene;
    const QString table = QStringLiteral("员工");
    scene.system.createTable(table, {{QStringLiteral("部门"), 0, 10},
                                     {QStringLiteral("姓名"), 0, 8},
                                     {QStringLiteral("金额"), 8, 10, 2}});
    const QStringList departments = {QStringLiteral("财务部"), QStringLiteral("人事部"), QStringLiteral("后勤部")};
    for (int i = 0; i < 150; ++i)
        scene.system.appendRow(table, {{QStringLiteral("部门"), departments[i / 50]},
                                       {QStringLiteral("姓名"), QStringLiteral("员工%1").arg(i + 1)},
                                       {QStringLiteral("金额"), double(i + 1)}});
    scene.open();
    scene.selectTable(table);
    TForm_Tablinum &window = scene.window();
    ASSERT_EQ(RCVar::ActiveReportControl, window.RCReportControl1);

    db::Query &query = *window.Main_ADOQuery;
    query.setName(QStringLiteral("Main_AdoQuery"));
    query.setConnectionString(Unit_Initialize::DbfConnStr);
    query.setSQL(QStringLiteral("select * from `员工`"));
    query.open();
    ASSERT_EQ(query.recordCount(), 150);

    reporttest::BuilderForm builder;
    TRCReportControl sheet(&builder);
    sheet.SetDefaultColumns(2);
    sheet.AddPageHeader(1);
    sheet.AddGroupHeader(1);
    sheet.GroupHeader()->GroupField = QStringLiteral("部门");
    sheet.GroupHeader()->PageBreak = true;
    sheet.AddDetailGrid(1);
    sheet.AddGroupTail(2);
    sheet.AddReportTail(1);
    const QString pageFormat = QStringLiteral("第0页 共0页");
    setCells(sheet, report::PageHeaderBand, {"#[页码]", "#[总页数]"}, {pageFormat, pageFormat});
    setCells(sheet, report::GroupHeaderBand, {"#部门#"}, {});
    setCells(sheet, report::DetailBand, {"#姓名#", "#金额#"}, {"", "#,###.##"});
    setCells(sheet, report::GroupTailBand, {"小计", "Sum(#金额#)"}, {});
    sheet.GetRow(4)->GetCell(0)->SetText(QStringLiteral("大写金额："));
    sheet.GetRow(4)->GetCell(1)->SetText(QStringLiteral("Sum(#金额#)"));
    sheet.GetRow(4)->GetCell(1)->SetDisplayFormat(report::capitalAmountFormat());
    setCells(sheet, report::ReportTailBand, {"合计", "Sum(#金额#)"}, {});
    sheet.SetMasterDataSet(&query);
    sheet.UpdateLayout();
    const QString file = scene.system.programFolder() + QStringLiteral("/员工报表.rcf");
    sheet.SaveToFile(file);

    window.RCReport1->LoadFromFile(file);
    ASSERT_EQ(window.RCReportControl1->MasterDataSet, &query);

    QStringList boxes;
    ui::ModalScript preview([&](QDialog &dialog) {
        auto &form = dynamic_cast<TForm_Preview &>(dialog);
        boxes << form.Page_Edit->text();
        form.Next_SpeedButtonClick();
        form.Next_SpeedButtonClick();
        boxes << form.Page_Edit->text();
        return int(QDialog::Rejected);
    });
    window.RCReport1->Preview();
    ASSERT_EQ(boxes.size(), 2);
    const int pages = boxes[0].mid(2).toInt();
    EXPECT_GE(pages, 3);
    EXPECT_EQ(boxes[1], QStringLiteral("3/%1").arg(pages));

    const QString pdf = scene.system.programFolder() + QStringLiteral("/报表.pdf");
    ui::ModalScript print([&](QDialog &dialog) {
        QPrinter &printer = *dynamic_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    window.RCReport1->Print();
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished());
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("第2页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3775"))); // 51 + … + 100
    EXPECT_TRUE(text.contains(QStringLiteral("叁仟柒佰柒拾伍元整")));
    EXPECT_TRUE(text.contains(QStringLiteral("11325"))); // the report tail
    EXPECT_FALSE(text.contains(QStringLiteral("员工50 ")));
}

} // namespace
