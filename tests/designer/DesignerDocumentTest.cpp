// The designer's documents: new, columns from fields, open (also of a
// damaged file), save, save as with the recent-file list, close, and the
// report component opening the designer through its hook.
#include "DesignerFixture.h"

#include "designer/DesignerHook.h"
#include "designer/RCCreateColumn.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReport.h"
#include "report/RCVar.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>

namespace designertest {
namespace {

// Runs the designer's document commands and checks the sheet, the file name, the caption and the
// recent-file list they leave behind. Scripts that answer dialogs and recorders that answer
// message boxes are set up before the command they serve and stay in scope until it has returned.
// The fixture's sample report, with bands 1, 5 and 7, is the usual starting document, and small
// helpers reduce a sheet to lists that compare in one line.
ui::ModalScript rejectAll() { return ui::ModalScript([](QDialog &) { return int(QDialog::Rejected); }); }

QStringList rowTexts(const TRCReportControl &sheet, int row)
{
    QStringList texts;
    for (const auto &cell : sheet.GetRow(row)->Cells)
        texts << cell->Text;
    return texts;
}

// Gives one entry for each row from top to bottom, so a band that was added twice shows up twice.
std::vector<unsigned char> bandKinds(const TRCReportControl &sheet)
{
    std::vector<unsigned char> kinds;
    for (const auto &row : sheet.Rows)
        kinds.push_back(row->BandKind);
    return kinds;
}

TEST_F(DesignerTest, NewOnAnEmptyDesignerBuildsTheSevenDefaultBandsOfEightCells)
{
    const auto modal = rejectAll();
    designer->NewClick();
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("Form_RCSetColumnCount")});
    // The column dialog was cancelled, yet the report is built, with the eight columns that dialog
    // starts from.
    EXPECT_EQ(bandKinds(*designer->RCReportControl1), (std::vector<unsigned char>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(designer->RCReportControl1->GetRow(0)->Cells.size(), 8u);
    EXPECT_TRUE(designer->RCReportControl1->ReportHeader()->RepeatOnEachPage);
    // isVisibleTo asks whether the panel would show if the designer did, so the window needn't be
    // shown.
    EXPECT_FALSE(designer->bandPanel(report::GroupHeaderBand)->isVisibleTo(designer.get()));
    EXPECT_TRUE(designer->bandPanel(report::DetailBand)->isVisibleTo(designer.get()));
}

TEST_F(DesignerTest, NewOnAnOpenReportAddsOnlyTheMissingFlaggedBands)
{
    designer->OpenReport(writeSampleReport(QStringLiteral("样例.rcf")));
    const auto modal = rejectAll();
    // Opening has set the band flags to the report's own three bands, so none of the flagged bands
    // is missing and no row is added.
    designer->NewClick();
    EXPECT_EQ(bandKinds(*designer->RCReportControl1), (std::vector<unsigned char>{1, 5, 7}));
}

TEST_F(DesignerTest, OpenTakesTheFileItsCaptionAndItsBandsAndEmptiesTheRing)
{
    const QString path = writeSampleReport(QStringLiteral("样例.rcf"));
    // A cell in the first undo step makes it non-empty, so the last check can tell that opening
    // cleared it.
    designer->RCReportControl1->UndoBuffer[0].Cells.emplace_back();
    ui::OpenFileScript files{path};
    designer->OpenClick();
    EXPECT_EQ(files.requests().at(0).title, QStringLiteral("打开ReportCell文件"));
    EXPECT_EQ(designer->FileName, path);
    EXPECT_EQ(designer->windowTitle(), path);
    EXPECT_EQ(rowTexts(*designer->RCReportControl1, 1), (QStringList{QStringLiteral("#姓名#"), QStringLiteral("#金额#")}));
    EXPECT_TRUE(designer->bandFlag(report::ReportTailBand));
    EXPECT_FALSE(designer->bandFlag(report::ReportHeaderBand));
    EXPECT_TRUE(designer->RCReportControl1->UndoBuffer[0].isEmpty());
}

TEST_F(DesignerTest, ADamagedFileLeavesTheDocumentAsItWas)
{
    const QString good = writeSampleReport(QStringLiteral("样例.rcf"));
    // A good document is opened first so that a load which failed halfway would show in the name,
    // the caption or the row count.
    designer->OpenReport(good);
    const QString damaged = folder.filePath(QStringLiteral("坏.rcf"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a report at all");
    file.close();
    ui::MessageRecorder boxes;
    ui::OpenFileScript files{damaged};
    designer->Open1->trigger();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages()[0].text.contains(QStringLiteral("坏.rcf")));
    EXPECT_EQ(designer->FileName, good);
    EXPECT_EQ(designer->windowTitle(), good);
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 3);
}

TEST_F(DesignerTest, SaveOfANeverSavedReportAsksForANameAndListsIt)
{
    const auto modal = rejectAll();
    designer->NewClick();
    const QString path = folder.filePath(QStringLiteral("新报表.rcf"));
    ui::SaveFileScript files{{path, 0}};
    designer->SaveClick();
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].title, QStringLiteral("保存ReportCell文件"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(designer->FileName, path);
    EXPECT_EQ(global->FileName, path);
    EXPECT_EQ(oldie(QStringLiteral("1")), path.toUpper());
    // A missing key would read as "<no key>", so this shows that key 10 is written with nothing
    // after its equals sign.
    EXPECT_EQ(oldie(QStringLiteral("10")), QString());
}

TEST_F(DesignerTest, SavingThePathAgainLeavesAMarkerUnderTheNextKey)
{
    const auto modal = rejectAll();
    designer->NewClick();
    // There are two answers for the two save-as calls; the plain save after them already has a
    // name and asks for none.
    ui::SaveFileScript files{{folder.filePath(QStringLiteral("a.rcf")), 0}, {folder.filePath(QStringLiteral("b.rcf")), 0}};
    designer->SaveAsClick();
    designer->SaveAsClick();
    designer->SaveClick();
    EXPECT_EQ(oldie(QStringLiteral("1")), folder.filePath(QStringLiteral("b.rcf")).toUpper());
    // Before the last save the list is b, a. Saving b again puts it in front and moves the rest
    // down, and the old entry of b turns into the marker: b, filepath, a.
    EXPECT_EQ(oldie(QStringLiteral("2")), QStringLiteral("filepath"));
    EXPECT_EQ(oldie(QStringLiteral("3")), folder.filePath(QStringLiteral("a.rcf")).toUpper());
    EXPECT_EQ(oldie(QStringLiteral("4")), QString());
}

TEST_F(DesignerTest, AFailedSaveAsKeepsTheGlobalSheetsPath)
{
    const auto modal = rejectAll();
    designer->NewClick();
    global->FileName = QStringLiteral("earlier.rcf");
    // A folder in the file's place: the user agrees to replace it, the
    // write fails.
    const QString blocked = folder.filePath(QStringLiteral("目录.rcf"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    // Yes answers the question about replacing the target; the second message is the failure
    // itself.
    ui::MessageRecorder boxes{ui::Button::Yes};
    ui::SaveFileScript files{{blocked, 0}};
    designer->SaveAs1->trigger();
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_TRUE(boxes.messages()[1].text.contains(QStringLiteral("报表文件保存失败")));
    EXPECT_EQ(global->FileName, QStringLiteral("earlier.rcf"));
    EXPECT_EQ(designer->FileName, QString());
}

TEST_F(DesignerTest, CloseAsksAndOnYesEmptiesTheDocument)
{
    designer->OpenReport(writeSampleReport(QStringLiteral("样例.rcf")));
    // The answers are used in order: the first close is refused and leaves the three rows, the
    // second goes through.
    ui::MessageRecorder boxes{ui::Button::No, ui::Button::Yes};
    designer->CloseClick();
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 3);
    designer->CloseClick();
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("确定要关闭当前文档吗？"));
    EXPECT_EQ(boxes.messages()[0].caption, QStringLiteral("操作确认"));
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 0);
    EXPECT_EQ(designer->FileName, QString());
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("[无报表]"));
    // The page header's flag is on though no row is left: closing restores the default flags
    // instead of deriving them from the sheet.
    EXPECT_TRUE(designer->bandFlag(report::PageHeaderBand));
    EXPECT_FALSE(designer->bandFlag(report::GroupHeaderBand));
}

TEST_F(DesignerTest, ColumnsFromFieldsFollowTheOrderChosenInTheDialog)
{
    designer->OpenReport(writeSampleReport(QStringLiteral("样例.rcf")));
    ui::ModalScript modal([](QDialog &dialog) {
        auto &columns = dynamic_cast<TForm_CreateColumn &>(dialog);
        // Up moves an entry by one place and leaves the current row where it was, so the row is
        // set again before the second click: the third entry goes to row 1, then to row 0.
        columns.Field_ListBox->setCurrentRow(2);
        columns.Up_ButtonClick();
        columns.Field_ListBox->setCurrentRow(1);
        columns.Up_ButtonClick();
        return int(QDialog::Accepted);
    });
    designer->CreateColumnClick();
    const TRCReportControl &sheet = *designer->RCReportControl1;
    // The opened report had bands 1, 5 and 7; the command replaces it with the seven default
    // bands.
    EXPECT_EQ(bandKinds(sheet), (std::vector<unsigned char>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(rowTexts(sheet, 2), (QStringList{QStringLiteral("金额"), QStringLiteral("部门"), QStringLiteral("姓名")}));
    EXPECT_EQ(rowTexts(sheet, 3),
              (QStringList{QStringLiteral("#金额#"), QStringLiteral("#部门#"), QStringLiteral("#姓名#")}));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("[无报表]"));
    EXPECT_EQ(designer->FileName, QString());
}

TEST_F(DesignerTest, ColumnsFromAnEmptyListChangeNothing)
{
    designer->OpenReport(writeSampleReport(QStringLiteral("样例.rcf")));
    ui::ModalScript modal([](QDialog &dialog) {
        auto &columns = dynamic_cast<TForm_CreateColumn &>(dialog);
        columns.Field_ListBox->selectAll();
        columns.Delete_ButtonClick();
        return int(QDialog::Accepted);
    });
    designer->CreateColumnClick();
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 3);
    EXPECT_FALSE(designer->FileName.isEmpty());
}

TEST_F(DesignerTest, PreviewWithoutAPrinterOnlyWarns)
{
    const reporttest::PrintersScope none{{}};
    ui::MessageRecorder boxes;
    // If the preview opened a dialog despite the missing printer, this script would close it and
    // record it for the last check.
    const auto modal = rejectAll();
    designer->PreviewClick();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("未安装打印机"));
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(DesignerTest, TheReportComponentOpensTheDesignerOnItsFileThroughTheHook)
{
    designer::installReportDesigner();
    TRCReport report(&form);
    report.ReportControl = global;
    global->SetMasterDataSet(form.query.get());
    report.FileName = writeSampleReport(QStringLiteral("样例.rcf"));
    QString caption;
    db::DataSet *master = nullptr;
    ui::ModalScript modal([&](QDialog &dialog) {
        auto &window = dynamic_cast<TForm_LReportDesign &>(dialog);
        caption = window.windowTitle();
        // Caption and data set are copied out here because the window is gone once Design returns.
        master = window.RCReportControl1->MasterDataSet;
        return int(QDialog::Accepted);
    });
    // The script closed the window with Accepted, but Design returns Rejected: the window's answer
    // isn't passed on.
    EXPECT_EQ(report.Design(), int(QDialog::Rejected));
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("Form_LReportDesign")});
    EXPECT_EQ(caption, report.FileName);
    EXPECT_EQ(master, form.query.get());
    EXPECT_TRUE(Form_LReportDesign.isNull());
    // The factory is static and shared by all reports, so it is emptied again to keep this test's
    // hook out of later ones.
    TRCReport::setDesignerFactory({});
}

} // namespace
} // namespace designertest
