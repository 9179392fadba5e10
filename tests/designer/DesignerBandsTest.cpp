// Bands: the flags, the side panels beside the bands' rows, and the object
// tree of bands, rows and cells.
#include "DesignerFixture.h"

#include "designer/RCInspector.h"
#include "platform/ui/ModalDialog.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace designertest {
namespace {

// Drives the designer's band commands and checks three views of the same bands against each other:
// the sheet's rows, the panels at its side and the object tree. A test sets band flags first and
// then calls ReportBandCreate or ReportBandDelete, which bring the sheet into line with them.
// Panel positions are compared with row positions, and this helper turns the children of a tree
// node into a list of captions.
QStringList children(const QTreeWidgetItem *node)
{
    QStringList captions;
    for (int i = 0; i < node->childCount(); ++i)
        captions << node->child(i)->text(0);
    return captions;
}

TEST_F(DesignerTest, TheDefaultBandsStandBesideTheirPanels)
{
    designer->ReportBandCreate();
    designer->ReportBandChange();
    const TRCReportControl &sheet = *designer->RCReportControl1;
    // One row for each default band; the detail band's is row 3, after the page header, report
    // header and page-layout header.
    ASSERT_EQ(sheet.RowCount(), 7);
    const QFrame *detail = designer->bandPanel(report::DetailBand);
    // Panels sit 3 pixels lower than the row they belong to, here and in the scrolling test.
    EXPECT_EQ(detail->y(), sheet.RowTop(3) + 3);
    EXPECT_EQ(detail->height(), sheet.RowHeight(3));
}

TEST_F(DesignerTest, ASidePanelFollowsTheScrollPosition)
{
    // A low window makes the sheet higher than the view, which gives the scroll bar something to
    // scroll.
    designer->resize(600, 300);
    designer->show();
    // Has to exist before NewClick, so that a dialog opened there is answered rather than waited
    // for.
    const auto modal = ui::ModalScript([](QDialog &) { return int(QDialog::Rejected); });
    designer->NewClick();
    QScrollBar *bar = designer->Report_ScrollBox->verticalScrollBar();
    // A scroll bar cuts values off at its maximum, so with a smaller range the bar would not reach
    // 40 and the sum below would be wrong.
    ASSERT_GE(bar->maximum(), 40);
    bar->setValue(40);
    // RowTop does not include scrolling, so the scrolled distance is taken off: a row at 0 would
    // have its panel at 0 - 40 + 3 = -37.
    EXPECT_EQ(designer->bandPanel(report::PageHeaderBand)->y(), designer->RCReportControl1->RowTop(0) - 40 + 3);
}

TEST_F(DesignerTest, ABandTurnedOffLosesAllItsRowsAndComesBackWithOne)
{
    designer->setBandFlag(report::GroupHeaderBand, true);
    designer->ReportBandCreate();
    TRCReportControl &sheet = *designer->RCReportControl1;
    sheet.ClearSelection();
    ASSERT_TRUE(sheet.SelectCellAt(3, 0)); // the group header's row
    ASSERT_EQ(sheet.GetRow(3)->BandKind, report::GroupHeaderBand);
    sheet.InsertRow();
    // The row's kind and the band's count are both set by hand, so that rows and band agree on two
    // group header rows.
    sheet.GetRow(3)->BandKind = report::GroupHeaderBand;
    sheet.Band(report::GroupHeaderBand)->RowCount = 2;
    // Taken after the second row went in, so both rows must go for the count to fall by 2.
    const int before = sheet.RowCount();

    designer->setBandFlag(report::GroupHeaderBand, false);
    designer->ReportBandDelete();
    EXPECT_EQ(sheet.RowCount(), before - 2);
    EXPECT_EQ(sheet.Band(report::GroupHeaderBand), nullptr);
    // isVisibleTo tells whether the panel would show if the designer did. The designer is not
    // shown in this test, so isVisible would be false in any case.
    EXPECT_FALSE(designer->bandPanel(report::GroupHeaderBand)->isVisibleTo(designer.get()));
    for (const auto &row : sheet.Rows)
        EXPECT_NE(row->BandKind, report::GroupHeaderBand);

    designer->setBandFlag(report::GroupHeaderBand, true);
    designer->ReportBandCreate();
    ASSERT_NE(sheet.Band(report::GroupHeaderBand), nullptr);
    int rows = 0;
    // The comparison counts as 0 or 1. The band comes back with a single row, not with the two it
    // had.
    for (const auto &row : sheet.Rows)
        rows += row->BandKind == report::GroupHeaderBand;
    EXPECT_EQ(rows, 1);
}

TEST_F(DesignerTest, TheObjectTreeListsBandsRowsAndCells)
{
    designer->RCReportControl1->SetDefaultColumns(2);
    designer->ReportBandCreate();
    // Fills one of the two cells, so the tree has both a cell with text and an empty one to name.
    designer->RCReportControl1->GetCell(3, 0)->SetText(QStringLiteral("#姓名#"));
    designer->ObjectManagerClick();
    ASSERT_NE(designer->Inspector, nullptr);
    ASSERT_EQ(designer->Inspector->Tree->topLevelItemCount(), 1);
    const QTreeWidgetItem *root = designer->Inspector->Tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("报表主对象"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(children(root), (QStringList{QStringLiteral("页眉"), QStringLiteral("报表头"), QStringLiteral("页面头"),
                                           QStringLiteral("细节区"), QStringLiteral("页面尾"), QStringLiteral("报表尾"),
                                           QStringLiteral("页脚")}));
    const QTreeWidgetItem *detail = root->child(3);
    // Row captions count from 1, so the row with index 3 is the fourth.
    EXPECT_EQ(children(detail), QStringList{QStringLiteral("第4行")});
    EXPECT_EQ(children(detail->child(0)), (QStringList{QStringLiteral("#姓名#"), QStringLiteral("(空列)")}));
    EXPECT_EQ(detail->child(0)->child(1)->data(0, TForm_LReportDesign::ImageIndexRole).toInt(), 14);
    EXPECT_EQ(root->data(0, TForm_LReportDesign::ImageIndexRole).toInt(), 12);
}

TEST_F(DesignerTest, AReportWithoutAPageHeaderGetsNoneFromNew)
{
    designer->OpenReport(writeSampleReport(QStringLiteral("样例.rcf")));
    designer->RCReportControl1->ClearReport();
    designer->RCReportControl1->SetDefaultColumns(2);
    designer->RCReportControl1->AddDetailGrid(1);
    // Called once the sheet holds nothing but a detail row, so the flags follow that sheet and
    // ReportBandCreate finds no band to add.
    designer->InitBandFlags();
    designer->ReportBandCreate();
    designer->ReportBandChange();
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 1);
    EXPECT_FALSE(designer->bandFlag(report::PageHeaderBand));
    EXPECT_FALSE(designer->bandPanel(report::PageHeaderBand)->isVisibleTo(designer.get()));
}

} // namespace
} // namespace designertest
