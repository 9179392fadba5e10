// The open system's name lists and their entries in the directory tree. A
// name goes into a list and under its node together, so the two never
// disagree; a name already under the node (ignoring the case of Latin
// letters) changes neither.
#include "store/TIM.h"

#include "platform/text/AsciiCase.h"
#include "store/DirectoryTree.h"
#include "store/Unit_Initialize.h"

namespace {

constexpr int tableImage = 3;
constexpr int collectImage = 4;

const QString tablesNodeText = QStringLiteral("表");
const QString collectsNodeText = QStringLiteral("汇总表");
const QString historyNodeText = QStringLiteral("历史库");

// Adds the name under the first node of the tree with the group's text, and
// to the list.
void addToGroup(DirectoryTree *tree, const QString &groupText, const QString &name, int image, QStringList &list)
{
    DirectoryTreeNode *group = tree ? findFirstNode(*tree, groupText) : nullptr;
    if (!group || findChild(*group, name, true))
        return;
    list.append(name);
    group->addChild(name, image);
    group->expand();
}

void addToHistoryGroup(DirectoryTree *tree, const QString &historyName, const QString &groupText,
                       const QString &name, int image)
{
    DirectoryTreeNode *history = tree ? findFirstNode(*tree, historyNodeText) : nullptr;
    DirectoryTreeNode *copy = history ? findChild(*history, historyName, true) : nullptr;
    DirectoryTreeNode *group = copy ? findChild(*copy, groupText, false) : nullptr;
    if (group && !findChild(*group, name, true))
        group->addChild(name, image);
}

} // namespace

void TIM::AddTableNode(const QString &tableName) const
{
    addToGroup(directoryTree, tablesNodeText, tableName, tableImage, Unit_Initialize::TableList);
}

void TIM::AddCollectNode(const QString &collectTableName) const
{
    addToGroup(directoryTree, collectsNodeText, collectTableName, collectImage, Unit_Initialize::CollectList);
}

void TIM::AddHistoryTableNode(const QString &historyName, const QString &tableName) const
{
    addToHistoryGroup(directoryTree, historyName, tablesNodeText, tableName, tableImage);
}

void TIM::AddHistoryCollectNode(const QString &historyName, const QString &collectTableName) const
{
    addToHistoryGroup(directoryTree, historyName, collectsNodeText, collectTableName, collectImage);
}

void TIM::AddReportName(const QString &reportName) const
{
    for (const QString &name : Unit_Initialize::ReportList) {
        if (text::equalsIgnoringAsciiCase(name, reportName))
            return;
    }
    Unit_Initialize::ReportList.append(reportName);
}
