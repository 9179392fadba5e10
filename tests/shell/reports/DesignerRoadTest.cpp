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
#include "designer/RCArea.h"
#include "designer/RCCreateColumn.h"
#include "designer/RCGroup.h"
#include "designer/RCInspector.h"
#include "designer/RCSystemFunc.h"
#include "platform/text/Gbk.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReport.h"
#include "store/Unit_Initialize.h"
#include "tests/report/ReportFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QString title = QStringLiteral("职工工资表");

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

QStringList entries(const QListWidget &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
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
    void click(const TRCReportCell &target) { QTest::mouseClick(&sheet(), Qt::LeftButton, {}, reporttest::centre(&target)); }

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

    // 报表区域设置 adds 分组头, 分组集合 groups it by 部门.
    void groupByDepartment()
    {
        ui::ModalScript area([](QDialog &dialog) {
            auto &form = dynamic_cast<TForm_ReportARea &>(dialog);
            EXPECT_TRUE(form.DetailGrid_CheckBox->isChecked());
            EXPECT_FALSE(form.GroupHeader_CheckBox->isChecked());
            form.GroupHeader_CheckBox->setChecked(true);
            return int(QDialog::Accepted);
        });
        designer->Report_AreaClick();
        EXPECT_EQ(bandKinds(sheet()), (std::vector<int>{1, 2, 3, 9, 5, 6, 7, 8}));
        EXPECT_TRUE(designer->bandFlag(report::GroupHeaderBand));
        EXPECT_TRUE(designer->bandPanel(report::GroupHeaderBand)->isVisible());
        ui::ModalScript group([](QDialog &dialog) {
            QComboBox &fields = *dynamic_cast<TForm_Group &>(dialog).Field_ComboBox;
            fields.setCurrentIndex(fields.findText(QStringLiteral("部门")));
            return int(QDialog::Accepted);
        });
        designer->N5Click();
        ASSERT_NE(sheet().GroupHeader(), nullptr);
        EXPECT_EQ(sheet().GroupHeader()->GroupField, QStringLiteral("部门"));
    }

    // 插入统计函数: 合计 of 工资 in the report tail's first cell.
    void totalOfPay()
    {
        click(cell(report::ReportTailBand, 0));
        QStringList functions;
        QStringList fields;
        ui::ModalScript choose([&](QDialog &dialog) {
            auto &form = dynamic_cast<TForm_SystemFunc &>(dialog);
            functions = entries(*form.SystemFunc_ListBox);
            fields = entries(*form.SourceField_ListBox);
            form.SystemFunc_ListBox->setCurrentRow(int(functions.indexOf(QStringLiteral("合计"))));
            form.SourceField_ListBox->setCurrentRow(int(fields.indexOf(QStringLiteral("工资"))));
            return int(QDialog::Accepted);
        });
        designer->InsertFunctionClick();
        EXPECT_EQ(functions, (QStringList{QStringLiteral("合计"), QStringLiteral("平均"), QStringLiteral("记录数"),
                                          QStringLiteral("最大值"), QStringLiteral("最小值")}));
        EXPECT_EQ(fields, QStringList{QStringLiteral("工资")});
        EXPECT_EQ(cell(report::ReportTailBand, 0).Text, QStringLiteral("Sum(#工资#)"));
        EXPECT_EQ(cell(report::ReportTailBand, 0).Kind, TRCReportCell::AggregateKind);
    }

    // The page header's title: its three cells dragged over and merged,
    // the title typed as a user types Chinese (a double click opens the
    // cell's editor, the input method commits the text, a click on another
    // cell closes the editor, one on the title makes it current again),
    // then freed of its grid lines, bold, centred and framed.
    void pageTitle()
    {
        const TRCReportLine &row = *sheet().GetRow(firstRowOf(sheet(), report::PageHeaderBand));
        const int width = row.Cells.back()->Left + row.Cells.back()->Width - row.Cells.front()->Left;
        QTest::mousePress(&sheet(), Qt::LeftButton, {}, reporttest::centre(&cell(report::PageHeaderBand, 0)));
        QTest::mouseMove(&sheet(), reporttest::centre(&cell(report::PageHeaderBand, 2)));
        QTest::mouseRelease(&sheet(), Qt::LeftButton, {}, reporttest::centre(&cell(report::PageHeaderBand, 2)));
        ASSERT_EQ(sheet().Selection.size(), 3u);
        designer->ConnectClick();
        ASSERT_EQ(row.CellCount(), 1);
        TRCReportCell &target = cell(report::PageHeaderBand, 0);
        EXPECT_EQ(target.Width, width);

        QTest::mouseDClick(&sheet(), Qt::LeftButton, {}, reporttest::centre(&target));
        ASSERT_NE(sheet().EditWindow(), nullptr);
        QInputMethodEvent typing;
        typing.setCommitString(title);
        QCoreApplication::sendEvent(sheet().EditWindow(), &typing);
        click(cell(report::PageLayoutHeaderBand, 0));
        EXPECT_EQ(sheet().EditWindow(), nullptr);
        EXPECT_EQ(target.Text, title);
        click(target);
        ASSERT_EQ(sheet().CurrentCell, &target);

        designer->ToolButton9Click();
        EXPECT_EQ(borders(target), "----");
        designer->Bold_ToolButton->setChecked(true);
        designer->Font_ComboBoxChange();
        EXPECT_TRUE(target.Font->Bold);
        EXPECT_EQ(target.Font->Name, QStringLiteral("宋体"));
        designer->Center_ToolButton->setChecked(true);
        designer->Center_ToolButtonClick();
        EXPECT_EQ(target.HAlign, 1);
        designer->ToolButton11Click();
        EXPECT_EQ(borders(target), "LTRB");
    }

    // Chooses `choice` in the inspector's row `caption` of a cell as a
    // user does: a click on the cell in the sheet selects its node, a click
    // on the node shows its rows, a click on the row opens its list.
    void inspectorChoice(TRCReportCell &target, const QString &caption, const QString &choice)
    {
        TCustToolForm &inspector = *designer->Inspector;
        click(target);
        QTreeWidgetItem *node = inspector.Tree->currentItem();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(0), target.Text);
        inspector.Tree->scrollToItem(node);
        QTest::mouseClick(inspector.Tree->viewport(), Qt::LeftButton, {},
                          inspector.Tree->visualItemRect(node).center());
        int row = 0;
        while (row < inspector.PropCount() && inspector.CaptionOf(row) != caption)
            ++row;
        ASSERT_LT(row, inspector.PropCount()) << caption.toStdString();
        QTest::mouseClick(inspector.Grid, Qt::LeftButton, {},
                          QPoint(TCustToolForm::CaptionWidth / 2, row * inspector.RowHeight + inspector.RowHeight / 2));
        ASSERT_TRUE(inspector.Insp_ComboBox->isVisible());
        const int entry = inspector.Insp_ComboBox->findText(choice);
        ASSERT_GE(entry, 0) << choice.toStdString();
        inspector.Insp_ComboBox->setCurrentIndex(entry);
        inspector.ApplyChoice();
        EXPECT_EQ(inspector.GetPropValue(row), choice);
    }

    // 对象管理器, then the title wraps its words and the total becomes the
    // average; neither records a step.
    void inspect()
    {
        designer->ObjectManagerClick();
        ASSERT_NE(designer->Inspector, nullptr);
        ASSERT_TRUE(designer->Inspector->isVisible());
        const int step = sheet().UndoPosition;
        inspectorChoice(cell(report::PageHeaderBand, 0), QStringLiteral("文字自动折行"), QStringLiteral("是"));
        EXPECT_TRUE(cell(report::PageHeaderBand, 0).WordWrap);
        inspectorChoice(cell(report::ReportTailBand, 0), QStringLiteral("统计函数"), QStringLiteral("平均"));
        EXPECT_EQ(cell(report::ReportTailBand, 0).Text, QStringLiteral("Avg(#工资#)"));
        EXPECT_EQ(sheet().UndoPosition, step);
        EXPECT_TRUE(sheet().RedoBuffer[size_t(step)].isEmpty());
    }

    // Undo twice takes back the framing and the centring of the title, redo
    // twice brings both back; what the inspector did stays throughout.
    void undoAndRedo()
    {
        const auto head = [this]() -> TRCReportCell & { return cell(report::PageHeaderBand, 0); };
        EXPECT_TRUE(designer->Undo1->isEnabled());
        EXPECT_FALSE(designer->Redo1->isEnabled());
        designer->UndoClick();
        EXPECT_EQ(borders(head()), "----");
        EXPECT_EQ(head().HAlign, 1);
        designer->UndoClick();
        EXPECT_EQ(head().HAlign, 0);
        EXPECT_TRUE(designer->Undo1->isEnabled());
        EXPECT_TRUE(designer->Redo1->isEnabled());
        EXPECT_TRUE(head().WordWrap);
        EXPECT_EQ(cell(report::ReportTailBand, 0).Text, QStringLiteral("Avg(#工资#)"));
        designer->RedoClick();
        designer->RedoClick();
        EXPECT_EQ(head().HAlign, 1);
        EXPECT_EQ(borders(head()), "LTRB");
        EXPECT_TRUE(head().Font->Bold);
        EXPECT_TRUE(designer->Undo1->isEnabled());
        EXPECT_FALSE(designer->Redo1->isEnabled());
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
        for (void (DesignerRoad::*step)() :
             {&DesignerRoad::columnsFromFields, &DesignerRoad::groupByDepartment, &DesignerRoad::totalOfPay,
              &DesignerRoad::pageTitle, &DesignerRoad::inspect, &DesignerRoad::undoAndRedo,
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

    reporttest::BuilderForm reader;
    TRCReportControl loaded(&reader);
    loaded.LoadFromFile(saved);
    EXPECT_EQ(bandKinds(loaded), (std::vector<int>{1, 2, 3, 9, 5, 6, 7, 8}));
    for (const unsigned char band : report::bandOrder)
        EXPECT_EQ(loaded.Band(band) != nullptr, firstRowOf(loaded, band) >= 0) << int(band);
    EXPECT_TRUE(loaded.ReportHeader()->RepeatOnEachPage);
    EXPECT_EQ(loaded.GroupHeader()->GroupField, QStringLiteral("部门"));
    EXPECT_EQ(loaded.MasterDataSet, window.Main_ADOQuery.get());
    EXPECT_EQ(texts(loaded, report::PageHeaderBand), QStringList{title});
    EXPECT_EQ(texts(loaded, report::PageLayoutHeaderBand),
              (QStringList{QStringLiteral("工资"), QStringLiteral("姓名"), QStringLiteral("部门")}));
    EXPECT_EQ(texts(loaded, report::DetailBand),
              (QStringList{QStringLiteral("#工资#"), QStringLiteral("#姓名#"), QStringLiteral("#部门#")}));
    EXPECT_EQ(texts(loaded, report::ReportTailBand).value(0), QStringLiteral("Avg(#工资#)"));
    EXPECT_EQ(loaded.GetCell(firstRowOf(loaded, report::ReportTailBand), 0)->Kind, TRCReportCell::AggregateKind);

    // The title: one cell as wide as the three it was merged from, bold,
    // centred, framed, wrapping its words; the cells below keep the look
    // they were made with.
    const TRCReportCell &head = *loaded.GetCell(firstRowOf(loaded, report::PageHeaderBand), 0);
    const TRCReportLine &columns = *loaded.GetRow(firstRowOf(loaded, report::PageLayoutHeaderBand));
    EXPECT_EQ(head.Left, columns.Cells.front()->Left);
    EXPECT_EQ(head.Width, columns.Cells.back()->Left + columns.Cells.back()->Width - columns.Cells.front()->Left);
    EXPECT_TRUE(head.Font->Bold);
    EXPECT_EQ(head.HAlign, 1);
    EXPECT_EQ(borders(head), "LTRB");
    EXPECT_TRUE(head.WordWrap);
    for (const auto &column : columns.Cells) {
        EXPECT_FALSE(column->Font->Bold);
        EXPECT_EQ(column->HAlign, 0);
        EXPECT_EQ(borders(*column), "LTRB");
        EXPECT_FALSE(column->WordWrap);
    }
}

} // namespace
