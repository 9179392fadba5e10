// The inspector tests' starting point.
#include "InspectorFixture.h"

#include <QTest>

namespace designertest {

// Turns captions, row numbers and list entries into the clicks and reads that the inspector tests
// are written in. A path is followed from the root by exact caption. A cell is shown through its
// row's node, a property through its place in the caption list.
QTreeWidgetItem *InspectorTest::node(const QStringList &path) const
{
    QTreeWidgetItem *item = inspector().Tree->topLevelItem(0);
    for (const QString &caption : path) {
        QTreeWidgetItem *next = nullptr;
        // The test on item lets a caption that isn't found carry null through the rest of the
        // path.
        for (int i = 0; item && i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == caption)
                next = item->child(i);
        item = next;
    }
    return item;
}

void InspectorTest::click(QTreeWidgetItem *item)
{
    ASSERT_NE(item, nullptr);
    inspector().Tree->setCurrentItem(item);
    inspector().TreeClick();
}

void InspectorTest::clickCell(int row, int column)
{
    // Renews the tree first, because the node is looked up by the captions the tree holds.
    designer->ReportItemChange();
    const TRCReportLine &line = *sheet().GetRow(row);
    QTreeWidgetItem *rowNode =
        node({TForm_LReportDesign::bandCaption(line.BandKind), QStringLiteral("第%1行").arg(row + 1)});
    ASSERT_NE(rowNode, nullptr);
    click(rowNode->child(column));
}

void InspectorTest::clickRow(int row)
{
    QTest::mouseClick(inspector().Grid, Qt::LeftButton, {}, QPoint(20, row * inspector().RowHeight + 2));
}

void InspectorTest::clickRow(const QString &caption)
{
    const int row = int(captions().indexOf(caption));
    ASSERT_GE(row, 0) << caption.toStdString();
    clickRow(row);
}

void InspectorTest::pick(const QString &entry)
{
    TCustComboBox &list = *inspector().Insp_ComboBox;
    const int index = list.findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    list.setCurrentIndex(index);
    // In Qt setCurrentIndex doesn't emit activated, which stands for a choice by the user, so it
    // is sent by hand.
    emit list.activated(index);
}

QStringList InspectorTest::captions() const
{
    QStringList all;
    for (int i = 0; i < inspector().PropCount(); ++i)
        all << inspector().CaptionOf(i);
    return all;
}

QStringList InspectorTest::listEntries() const
{
    QStringList all;
    for (int i = 0; i < inspector().Insp_ComboBox->count(); ++i)
        all << inspector().Insp_ComboBox->itemText(i);
    return all;
}

QString InspectorTest::value(const QString &caption) const
{
    return inspector().GetPropValue(int(captions().indexOf(caption)));
}

} // namespace designertest
