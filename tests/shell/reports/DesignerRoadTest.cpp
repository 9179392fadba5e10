// The road of a report through the designer, as a user walks it: a system
// with 职工 (姓名, 部门, 工资) open in the main window, its report component
// bound to the main window's sheet over the report query, the designer
// opened through the report component as the report commands open it and
// driven command by command (mouse on the sheet, every dialog answered by a
// script, the fixed test printer installed), the report saved into the
// system's folder and closed. The file is then read into a fresh sheet,
// which must hold exactly what was designed.
#include "tests/shell/TableScene.h"

#include "designer/LReportDesign.h"
#include "designer/RCCreateColumn.h"
#include "platform/text/Gbk.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReport.h"
#include "report/RCVar.h"
#include "store/Unit_Initialize.h"
#include "tests/report/ReportFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QString title = QStringLiteral("职工工资表");

// A reader whose sheet never becomes the global sheet.
class ReaderForm : public QWidget, public report::PrivateSheetOwner {};

QPoint centre(const TRCReportCell &cell)
{
    return {(cell.CellRect.Left + cell.CellRect.Right) / 2, (cell.CellRect.Top + cell.CellRect.Bottom) / 2};
}

int firstRowOf(const TRCReportControl &sheet, unsigned char band)
{
    for (const auto &row : sheet.Rows)
        if (row->BandKind == band)
            return row->Index;
    return -1;
}

QStringList texts(const TRCReportControl &sheet, unsigned char band)
{
    QStringList out;
    const int row = firstRowOf(sheet, band);
    for (const auto &cell : sheet.GetRow(row)->Cells)
        out << cell->Text;
    return out;
}

std::vector<int> bandKinds(const TRCReportControl &sheet)
{
    std::vector<int> kinds;
    for (const auto &row : sheet.Rows)
        kinds.push_back(row->BandKind);
    return kinds;
}

// The four borders as "LTRB" with '-' for a border that is off.
std::string borders(const TRCReportCell &cell)
{
    return {cell.LeftBorder ? 'L' : '-', cell.TopBorder ? 'T' : '-', cell.RightBorder ? 'R' : '-',
            cell.BottomBorder ? 'B' : '-'};
}

class DesignerRoad : public testing::Test {
protected:
    DesignerRoad()
    {
        scene.system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8},
                                                          {QStringLiteral("部门"), 0, 10},
                                                          {QStringLiteral("工资"), 8, 10, 2}});
        for (int i = 1; i <= 6; ++i)
            scene.system.appendRow(QStringLiteral("职工"),
                                   {{QStringLiteral("姓名"), QStringLiteral("员工%1").arg(i)},
                                    {QStringLiteral("部门"), i % 2 ? QStringLiteral("财务部") : QStringLiteral("人事部")},
                                    {QStringLiteral("工资"), 1000.0 * i}});
        scene.open();
        scene.selectTable(QStringLiteral("职工"));
        // EReport.ini lies in the program folder.
        TForm_LReportDesign::OldiesFolder = scene.system.programFolder();
        saved = QDir(Unit_Initialize::CurSystemPath).filePath(QStringLiteral("职工工资表.rcf"));
    }
    ~DesignerRoad() override { TForm_LReportDesign::OldiesFolder.clear(); }

    // The report query as the report commands make it, bound to the main
    // window's sheet and report component.
    void bindReport()
    {
        TForm_Tablinum &window = scene.window();
        db::Query &query = *window.Main_ADOQuery;
        query.close();
        query.setName(QStringLiteral("Main_AdoQuery"));
        query.setConnectionString(Unit_Initialize::DbfConnStr);
        query.setSQL(QStringLiteral("select `姓名`, `部门`, `工资` from `职工`"));
        query.open();
        window.RCReportControl1->ClearReport();
        window.RCReportControl1->FileName.clear();
        window.RCReport1->Clear();
        window.RCReport1->ReportControl = window.RCReportControl1;
        window.RCReportControl1->SetMasterDataSet(&query);
    }

    TRCReportControl &sheet() { return *designer->RCReportControl1; }
    TRCReportCell &cell(unsigned char band, int column) { return *sheet().GetCell(firstRowOf(sheet(), band), column); }
    void click(const TRCReportCell &target) { QTest::mouseClick(&sheet(), Qt::LeftButton, {}, centre(target)); }

    // 根据数据字段生成列 with 工资 moved to the top.
    void columnsFromFields()
    {
        QStringList offered;
        ui::ModalScript columns([&](QDialog &dialog) {
            auto &form = dynamic_cast<TForm_CreateColumn &>(dialog);
            offered = form.entries();
            form.Field_ListBox->setCurrentRow(2);
            form.Up_ButtonClick();
            form.Field_ListBox->setCurrentRow(1);
            form.Up_ButtonClick();
            return int(QDialog::Accepted);
        });
        designer->CreateColumnClick();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("工资")}));
        EXPECT_EQ(bandKinds(sheet()), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
        EXPECT_EQ(texts(sheet(), report::PageLayoutHeaderBand),
                  (QStringList{QStringLiteral("工资"), QStringLiteral("姓名"), QStringLiteral("部门")}));
    }

    // The title typed into the page header as a user types Chinese: a
    // double click opens the cell's editor, the input method commits the
    // text, a click beside it closes the editor.
    void pageTitle()
    {
        TRCReportCell &target = cell(report::PageHeaderBand, 0);
        QTest::mouseDClick(&sheet(), Qt::LeftButton, {}, centre(target));
        ASSERT_NE(sheet().EditWindow(), nullptr);
        QInputMethodEvent typing;
        typing.setCommitString(title);
        QCoreApplication::sendEvent(sheet().EditWindow(), &typing);
        click(target);
        EXPECT_EQ(sheet().EditWindow(), nullptr);
        EXPECT_EQ(target.Text, title);
    }

    // 另存为 into the system folder, then 关闭.
    void saveAndClose()
    {
        ui::SaveFileScript files{{saved, 0}};
        designer->SaveAsClick();
        ASSERT_EQ(files.requests().size(), 1);
        EXPECT_EQ(designer->windowTitle(), saved);
        scene.messages().answer(ui::Button::Yes);
        designer->CloseClick();
        EXPECT_EQ(scene.messageTexts().value(0), QStringLiteral("确定要关闭当前文档吗？"));
        EXPECT_EQ(sheet().RowCount(), 0);
        EXPECT_EQ(designer->windowTitle(), QStringLiteral("[无报表]"));
    }

    // The designer's session, step by step; a step that failed fatally
    // ends it.
    void design(TForm_LReportDesign &window)
    {
        designer = &window;
        EXPECT_EQ(Form_LReportDesign.data(), designer);
        EXPECT_EQ(sheet().MasterDataSet, scene.window().Main_ADOQuery.get());
        window.show();
        for (void (DesignerRoad::*step)() : {&DesignerRoad::columnsFromFields, &DesignerRoad::pageTitle,
                                             &DesignerRoad::saveAndClose}) {
            (this->*step)();
            if (HasFatalFailure())
                return;
        }
    }

    QString oldie(const QString &key) const
    {
        QFile file(TForm_LReportDesign::oldiesPath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        for (const QString &line : text::fromGbk(file.readAll()).split(QStringLiteral("\r\n")))
            if (line.section(QLatin1Char('='), 0, 0) == key)
                return line.section(QLatin1Char('='), 1);
        return QStringLiteral("<no key>");
    }

    reporttest::PrintersScope printers;
    TableScene scene;
    // The report's file in the system folder.
    QString saved;
    TForm_LReportDesign *designer = nullptr;
};

TEST_F(DesignerRoad, AReportDesignedThroughTheCommandsIsSavedAndReadBackWhole)
{
    bindReport();
    TForm_Tablinum &window = scene.window();
    ui::ModalScript modal([&](QDialog &dialog) {
        if (auto *form = qobject_cast<TForm_LReportDesign *>(&dialog))
            design(*form);
        else
            ADD_FAILURE() << "an unexpected dialog: " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(window.RCReport1->Design(), int(QDialog::Rejected));
    ASSERT_EQ(modal.shown(), QStringList{QStringLiteral("Form_LReportDesign")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Form_LReportDesign.isNull());

    // What the designer gives back: the path in the main window's sheet
    // (which stays empty) and in the recent-file list.
    EXPECT_EQ(window.RCReportControl1->FileName, saved);
    EXPECT_EQ(window.RCReportControl1->RowCount(), 0);
    EXPECT_EQ(oldie(QStringLiteral("1")), saved.toUpper());
    EXPECT_EQ(scene.messageTexts(), QStringList{QStringLiteral("确定要关闭当前文档吗？")});

    ReaderForm reader;
    TRCReportControl loaded(&reader);
    loaded.LoadFromFile(saved);
    EXPECT_EQ(bandKinds(loaded), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
    for (const unsigned char band : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_NE(loaded.Band(band), nullptr) << int(band);
    EXPECT_TRUE(loaded.ReportHeader()->RepeatOnEachPage);
    EXPECT_EQ(loaded.MasterDataSet, window.Main_ADOQuery.get());
    EXPECT_EQ(texts(loaded, report::PageHeaderBand).value(0), title);
    EXPECT_EQ(texts(loaded, report::PageLayoutHeaderBand),
              (QStringList{QStringLiteral("工资"), QStringLiteral("姓名"), QStringLiteral("部门")}));
    EXPECT_EQ(texts(loaded, report::DetailBand),
              (QStringList{QStringLiteral("#工资#"), QStringLiteral("#姓名#"), QStringLiteral("#部门#")}));
    const TRCReportCell &head = *loaded.GetCell(firstRowOf(loaded, report::PageHeaderBand), 0);
    EXPECT_EQ(borders(head), "LTRB");
}

} // namespace
