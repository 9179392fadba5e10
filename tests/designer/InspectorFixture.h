// A designer with the seven default bands of two cells each and its
// property inspector shown, with helpers that click as the user does.
#pragma once

#include "EditFixture.h"
#include "designer/RCInspector.h"

namespace designertest {

class InspectorTest : public EditTest {
protected:
    InspectorTest() : EditTest(2) { designer->ObjectManagerClick(); }

    TCustToolForm &inspector() const { return *designer->Inspector; }
    // The edit fixture's sheet, called as these tests call it.
    TRCReportControl &sheet() const { return *designer->RCReportControl1; }
    // The node at the end of a path of captions below the root ("细节区",
    // "第4行", "(空列)"); the root for an empty path.
    QTreeWidgetItem *node(const QStringList &path) const;
    // Clicks a node as the mouse does: it becomes current, then the click.
    void click(QTreeWidgetItem *item);
    // Shows cell `column` of sheet row `row` through a click on its node.
    void clickCell(int row, int column);
    // Clicks the grid in property row `row`.
    void clickRow(int row);
    // Clicks the row with that caption.
    void clickRow(const QString &caption);
    // Chooses an entry of the value list as the user does.
    void pick(const QString &entry);
    QStringList captions() const;
    QStringList listEntries() const;
    QString value(const QString &caption) const;
};

} // namespace designertest
