// Painting the data grid: it reads without moving the cursor or changing a
// property, and a screenshot with Chinese titles, a frozen column, a
// footer row and a check-box column shows each in its colours.
#include "DBGridFixture.h"

#include <QImage>

using namespace DBGridTn;

namespace {

using PaintTest = gridtest::GridFixture<TDBGridTn>;

TEST_F(PaintTest, PaintingNeverMovesTheCursorNorChangesAProperty)
{
    open(50);
    addColumns();
    data->setRecNo(7);
    int scrolls = 0;
    data->events.afterScroll = [&scrolls](db::DataSet &) { ++scrolls; };
    grid->SetColor(QColor(192, 192, 192)); // a silver grid paints its lines grey
    grid->SetFooterRowCount(1);
    grid->grab();
    EXPECT_EQ(data->recNo(), 7);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(grid->LineColor(), QColor(Qt::black));
    EXPECT_EQ(grid->Row(), grid->TitleOffset() + grid->DataLink().activeRecord());
}

QColor colourAt(const QImage &image, const QRect &cell, int dx = 3, int dy = 0)
{
    return image.pixelColor(cell.left() + dx, cell.center().y() + dy);
}

TEST_F(PaintTest, ScreenshotShowsTitlesFrozenColumnFooterAndCheckBoxes)
{
    open(4, QSize(520, 220));
    const char *titles[] = {"姓名", "数量", "已审核", "日期"};
    addColumns();
    for (int i = 0; i < 4; ++i) {
        grid->Columns()[i].Title().SetCaption(QString::fromUtf8(titles[i]));
        grid->Columns()[i].Title().SetAlignment(Qt::AlignHCenter);
    }
    const QList<QPixmap> images = [] {
        QPixmap picture(12, 12);
        picture.fill(Qt::darkGreen);
        return QList<QPixmap>{picture};
    }();
    grid->SetTitleImages(&images);
    grid->Columns()[1].Title().SetImageIndex(0);
    grid->SetFixedCols(2);
    grid->SetFrozenColor(Qt::yellow);
    grid->SetFooterColor(QColor(255, 255, 160));
    grid->SetColor(Qt::cyan);
    grid->SetFooterRowCount(1);
    grid->Columns()[0].Footer().SetValue(QStringLiteral("合计"));
    grid->Columns()[1].Footer().SetValue(QStringLiteral("100"));
    data->setRecNo(2);

    const QImage image = grid->viewport()->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral("/tmp/dbgrid_screenshot.png")));

    const QRect frozen = grid->CellRect(1, 3);
    const QRect data = grid->CellRect(2, 3);
    const QRect footer = grid->CellRect(2, 5);
    const QRect frozenFooter = grid->CellRect(1, 5);
    EXPECT_EQ(colourAt(image, frozen, frozen.width() - 3), QColor(Qt::yellow));
    EXPECT_EQ(colourAt(image, data, 3), QColor(Qt::cyan));
    EXPECT_EQ(colourAt(image, footer, 3), QColor(255, 255, 160));
    EXPECT_EQ(colourAt(image, frozenFooter, frozenFooter.width() - 3), QColor(255, 255, 160));
    EXPECT_EQ(colourAt(image, grid->CellRect(2, 0), 3, -3), QColor(Qt::darkGreen)); // the title picture
    // The line over the footer is black (the frozen cells' raised edges cover it there).
    EXPECT_EQ(image.pixelColor(data.center().x(), footer.top() - 1), QColor(Qt::black));
    // Checked (odd records) and unchecked cells differ, both centred in the cell.
    const QRect checked = grid->CellRect(3, 1);
    const QRect unchecked = grid->CellRect(3, 2);
    const QImage first = image.copy(checked);
    const QImage second = image.copy(unchecked);
    EXPECT_NE(first, second);
    EXPECT_EQ(colourAt(image, checked, 1), QColor(Qt::cyan)); // a check-box cell is never highlighted
}

} // namespace
