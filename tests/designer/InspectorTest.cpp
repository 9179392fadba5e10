// The inspector window: tree clicks on the root, bands, rows and cells, the
// placing of the editors, the keys, the painted grid, folding, and the way
// between the sheet's current cell and its tree node.
#include "InspectorFixture.h"

#include <QLabel>
#include <QTest>

namespace designertest {
namespace {

// Drives the inspector through its tree, grid and keys and checks the captions, values, editor
// places and current row that result. Most tests first show a cell with clickCell and then go to a
// property row, where the edit, the button or the list takes its place. Busy marks a grid that
// paints no dividers and takes no clicks. The last tests go the other way, from the sheet's
// current cell to its tree node.
TEST_F(DesignerTest, TheFirstTreeRefreshOnlyMakesTheInspectorWindow)
{
    designer->ReportBandCreate();
    // The sheet has bands by now, so an empty tree after this call shows that the first refresh
    // stops once the window is made.
    designer->ReportItemChange();
    ASSERT_NE(designer->Inspector, nullptr);
    EXPECT_FALSE(designer->Inspector->isVisible());
    EXPECT_EQ(designer->Inspector->Tree->topLevelItemCount(), 0);
    EXPECT_TRUE(designer->Inspector->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(designer->Inspector->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(designer->Inspector->CaptionStrip->text(), QStringLiteral("属性编辑器"));
}

TEST_F(InspectorTest, ClickingTheRootOffersPageSetupBehindTheButton)
{
    QTreeWidgetItem *root = node({});
    // The event goes to the viewport, because visualItemRect answers in viewport coordinates.
    QTest::mouseClick(inspector().Tree->viewport(), Qt::LeftButton, {},
                      inspector().Tree->visualItemRect(root).center());
    EXPECT_EQ(captions(), QStringList{QStringLiteral("页面设置")});
    EXPECT_EQ(inspector().GetPropValue(0), QStringLiteral("（页面设置）"));
    clickRow(0);
    EXPECT_TRUE(inspector().Button->isVisible());
    EXPECT_TRUE(inspector().Edit->isReadOnly());
}

TEST_F(InspectorTest, ARowNodeOrTheMasterBandLeavesTheGridBlankAndDeaf)
{
    // A cell is shown first, so that the blank grid comes from the click on the row node and isn't
    // just the starting state.
    clickCell(3, 0);
    click(node({QStringLiteral("细节区"), QStringLiteral("第4行")}));
    EXPECT_TRUE(inspector().Busy);
    clickRow(0);
    EXPECT_EQ(inspector().CurrentRow, -1);
    EXPECT_FALSE(inspector().Edit->isVisible());

    sheet().AddMasterData(1);
    // The new band gets its node only through a refresh of the tree.
    designer->ReportItemChange();
    click(node({QStringLiteral("主项区")}));
    EXPECT_TRUE(inspector().Busy);
}

TEST_F(InspectorTest, ACellNodeSelectsItsCellAndShowsItsFourteenRows)
{
    sheet().GetCell(3, 1)->SetText(QStringLiteral("#姓名#"));
    clickCell(3, 1);
    EXPECT_FALSE(inspector().Busy);
    EXPECT_EQ(sheet().CurrentCell, sheet().GetCell(3, 1));
    ASSERT_EQ(sheet().Selection.size(), 1u);
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("文本"), QStringLiteral("系统变量"), QStringLiteral("格式"),
                           QStringLiteral("统计函数"), QStringLiteral("数据字段"), QStringLiteral("水平对齐方式"),
                           QStringLiteral("垂直对齐方式"), QStringLiteral("字体"), QStringLiteral("左边框"),
                           QStringLiteral("右边框"), QStringLiteral("上边框"), QStringLiteral("下边框"),
                           QStringLiteral("图像"), QStringLiteral("文字自动折行")}));
    EXPECT_EQ(value(QStringLiteral("文本")), QStringLiteral("#姓名#"));
}

// The captions 第1行 and 第12行 begin alike, so a match on the beginning alone would show the text of
// the first row. The two texts differ to make that visible.
TEST_F(InspectorTest, RowTwelveIsNeverTakenForRowOne)
{
    sheet().ClearReport();
    sheet().AddDetailGrid(12);
    sheet().GetCell(0, 0)->SetText(QStringLiteral("第一行"));
    sheet().GetCell(11, 0)->SetText(QStringLiteral("第十二行"));
    clickCell(11, 0);
    EXPECT_EQ(value(QStringLiteral("文本")), QStringLiteral("第十二行"));
    EXPECT_EQ(sheet().CurrentCell, sheet().GetCell(11, 0));
}

TEST_F(InspectorTest, EditorsStandInTheValueColumnOfTheirRow)
{
    clickCell(3, 0);
    const int height = inspector().RowHeight;
    inspector().SelectProp(0);
    EXPECT_EQ(inspector().Edit->geometry(), QRect(122, 3, 119, height - 2));
    EXPECT_FALSE(inspector().Button->isVisible());
    inspector().SelectProp(2);
    // Row 2 has a button, so its edit is 15 pixels narrower than in row 0: it covers 122 to 225,
    // and the button starts at 229.
    EXPECT_EQ(inspector().Edit->geometry(), QRect(122, 2 * height + 3, 104, height - 2));
    EXPECT_EQ(inspector().Button->geometry(), QRect(229, 2 * height + 3, 14, height - 2));
    inspector().SelectProp(5);
    EXPECT_FALSE(inspector().Edit->isVisible());
    EXPECT_EQ(inspector().Insp_ComboBox->pos(), QPoint(122, 5 * height + 1));
    EXPECT_EQ(inspector().Insp_ComboBox->width(), 119);
    // Row 40 lies past the fourteen rows and is cut back to the last one, 13.
    inspector().SelectProp(40);
    EXPECT_EQ(inspector().CurrentRow, 13);
}

TEST_F(InspectorTest, UpAndDownStopAtTheEnds)
{
    clickCell(3, 0);
    clickRow(0);
    QTest::keyClick(inspector().Edit, Qt::Key_Up);
    EXPECT_EQ(inspector().CurrentRow, 0);
    QTest::keyClick(inspector().Edit, Qt::Key_Down);
    EXPECT_EQ(inspector().CurrentRow, 1);
    inspector().SelectProp(13);
    // The key goes straight to EditKey, so the check doesn't depend on which editor row 13 shows.
    inspector().EditKey(Qt::Key_Down);
    EXPECT_EQ(inspector().CurrentRow, 13);
}

TEST_F(InspectorTest, ARowReachedByKeyOffersItsOwnList)
{
    clickCell(3, 0);
    // The rows share one list. Visiting the alignment row first leaves its entries there, so the
    // step down from row 0 to row 1 must replace them.
    clickRow(QStringLiteral("水平对齐方式"));
    clickRow(0);
    QTest::keyClick(inspector().Edit, Qt::Key_Down);
    EXPECT_EQ(listEntries(), (QStringList{QStringLiteral("无"), QStringLiteral("页码"), QStringLiteral("总页数"),
                                          QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("行号"),
                                          QStringLiteral("记录号")}));
    EXPECT_EQ(inspector().Insp_ComboBox->currentText(), QStringLiteral("无"));
}

TEST_F(InspectorTest, TheGridPaintsItsDividersUnlessBusy)
{
    clickCell(3, 0);
    // Half the height of row 3, which keeps the sample away from the lines at the row's edges.
    const int middle = 3 * inspector().RowHeight + inspector().RowHeight / 2;
    const QPalette &colours = inspector().palette();
    QImage painted = inspector().Grid->grab().toImage();
    EXPECT_EQ(painted.pixel(121, middle), colours.color(QPalette::Dark).rgb());
    EXPECT_EQ(painted.pixel(122, middle), colours.color(QPalette::Light).rgb());
    // Setting the flag by hand leaves everything else as it was, so the changed pixel is due to
    // Busy alone.
    inspector().Busy = true;
    painted = inspector().Grid->grab().toImage();
    EXPECT_EQ(painted.pixel(121, middle), colours.color(QPalette::Button).rgb());
}

TEST_F(InspectorTest, ADoubleClickOnTheCaptionFoldsAndUnfolds)
{
    QWidget *caption = inspector().CaptionStrip;
    EXPECT_EQ(inspector().size(), QSize(250, 450));
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(30, 5));
    // Folded, the window is half its 250 pixels wide and only as high as the caption strip.
    EXPECT_EQ(inspector().width(), 125);
    EXPECT_EQ(inspector().height(), caption->height());
    EXPECT_FALSE(inspector().Panel->isVisible());
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(inspector().size(), QSize(250, 450));
    EXPECT_TRUE(inspector().Panel->isVisible());
}

TEST_F(InspectorTest, TheSheetsCurrentCellFindsItsNode)
{
    designer->ReportItemChange();
    sheet().ClearSelection();
    sheet().SelectCellAt(3, 1);
    inspector().SelectCellNode();
    // Empty cells can share one caption, and node() returns the first match, so the cell is taken
    // by its position in the row.
    EXPECT_EQ(inspector().Tree->currentItem(), node({QStringLiteral("细节区"), QStringLiteral("第4行")})->child(1));
}

TEST_F(InspectorTest, AClickOnTheSheetShowsThatCellAndSelectsItsNode)
{
    designer->show();
    TRCReportCell &cell = *sheet().GetCell(3, 1);
    cell.SetText(QStringLiteral("#金额#"));
    const QPoint inside = reporttest::centre(&cell);
    QTest::mousePress(&sheet(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&sheet(), Qt::LeftButton, {}, inside);
    ASSERT_EQ(sheet().CurrentCell, &cell);
    EXPECT_EQ(value(QStringLiteral("数据字段")), QStringLiteral("金额"));
    // The path uses the text set above and the test doesn't renew the tree itself, so the click
    // has to bring the tree up to date too.
    EXPECT_EQ(inspector().Tree->currentItem(),
              node({QStringLiteral("细节区"), QStringLiteral("第4行"), QStringLiteral("#金额#")}));
}

TEST_F(InspectorTest, ObjectRefreshShowsTheCurrentCellAndRebuildsTheTree)
{
    sheet().GetCell(5, 1)->SetText(QStringLiteral("合计"));
    sheet().ClearSelection();
    sheet().SelectCellAt(5, 1);
    designer->ObjectRefresh();
    EXPECT_FALSE(inspector().Busy);
    EXPECT_EQ(value(QStringLiteral("文本")), QStringLiteral("合计"));
    ASSERT_NE(node({QStringLiteral("报表尾"), QStringLiteral("第6行"), QStringLiteral("合计")}), nullptr);
}

} // namespace
} // namespace designertest
