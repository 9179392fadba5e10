// The directory tree: its shape for the open system (its data tables, its
// collect tables and its history copies with theirs) and the names of what
// the selected node shows. Every node keeps its image under NodeImageRole,
// which the selection tests read. The metadata services extend the same
// tree through the window's IM. A history copy's names that are no table
// names are not listed.
#include "shell/UNIT_Tablinum.h"

#include "platform/db/FileLookup.h"
#include "shell/DirectoryTreeNodes.h"
#include "shell/history/HistoryCopies.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "store/UsableTableNames.h"

#include <QTreeWidget>
#include <QDir>

namespace {

constexpr int rootImage = 9;
constexpr int systemImage = 0;
constexpr int systemSelectedImage = 1;
constexpr int tableImage = 3;
constexpr int collectImage = 4;
constexpr int historyImage = 10;

const QString tablesText = QStringLiteral("表");
const QString collectsText = QStringLiteral("汇总表");
const QString historyText = QStringLiteral("历史库");

QString selectedTextIf(const QTreeWidget *tree, bool holds)
{
    return holds && tree->currentItem() ? tree->currentItem()->text(0) : QString();
}

QTreeWidgetItem *childNamed(const QTreeWidgetItem *node, const QString &text)
{
    for (int index = 0; index < node->childCount(); ++index)
        if (node->child(index)->text(0) == text)
            return node->child(index);
    return nullptr;
}

// A group node with one child per name.
void addGroup(QTreeWidget *tree, QTreeWidgetItem *systemNode, const QString &text, const QStringList &names, int image)
{
    QTreeWidgetItem *group = addTreeNode(tree, systemNode, text);
    for (const QString &name : names)
        addTreeNode(tree, group, name, image);
    group->setExpanded(true);
}

// The system node: a child of the root with the system's image.
bool isSystemNode(const QTreeWidgetItem *node)
{
    return node && TForm_Tablinum::NodeImage(node) == systemImage && node->parent() && !node->parent()->parent();
}

bool existsIn(const QString &folder, const QString &fileName)
{
    return !db::existingFileIgnoringCase(QDir(folder).filePath(fileName)).isEmpty();
}

} // namespace

QString TForm_Tablinum::GetCurrentTableName() const { return selectedTextIf(Directory_TreeView, IsCurrentTableNode()); }

QString TForm_Tablinum::GetCurrentCollectName() const
{
    return selectedTextIf(Directory_TreeView, IsCurrentCollectNode());
}

QString TForm_Tablinum::GetHistoryTableName() const { return selectedTextIf(Directory_TreeView, IsHistoryTableNode()); }

QString TForm_Tablinum::GetHistoryCollectName() const
{
    return selectedTextIf(Directory_TreeView, IsHistoryCollectNode());
}

void TForm_Tablinum::BuildDirectoryTree()
{
    im->setDirectoryTree(&TreeWidgetDirectory::of(*Directory_TreeView));
    Directory_TreeView->clear();
    TreeWidgetDirectory::of(*Directory_TreeView).forgetNodes();
    QTreeWidgetItem *root = addTreeNode(Directory_TreeView, nullptr, QStringLiteral("控制台根目录"), rootImage);
    addTreeNode(Directory_TreeView, root, QStringLiteral("我的单位"));
    Directory_TreeView->setCurrentItem(root);

    QTreeWidgetItem *systemNode =
        addTreeNode(Directory_TreeView, root, Unit_Initialize::CurSystemName, systemImage, systemSelectedImage);
    Directory_TreeView->setCurrentItem(systemNode);
    AddTableNodes(systemNode);
    AddCollectNodes(systemNode);
    BuildHistoryNode(systemNode);
    root->setExpanded(true);
    systemNode->setExpanded(true);
    Directory_TreeView->viewport()->update();
}

void TForm_Tablinum::AddTableNodes(QTreeWidgetItem *systemNode)
{
    addGroup(Directory_TreeView, systemNode, tablesText, Unit_Initialize::TableList, tableImage);
}

void TForm_Tablinum::AddCollectNodes(QTreeWidgetItem *systemNode)
{
    addGroup(Directory_TreeView, systemNode, collectsText, Unit_Initialize::CollectList, collectImage);
}

void TForm_Tablinum::BuildHistoryNode(QTreeWidgetItem *systemNode)
{
    im->setDirectoryTree(&TreeWidgetDirectory::of(*Directory_TreeView));
    QTreeWidgetItem *history = childNamed(systemNode, historyText);
    if (!history)
        history = addTreeNode(Directory_TreeView, systemNode, historyText, historyImage);
    qDeleteAll(history->takeChildren());
    TreeWidgetDirectory::of(*Directory_TreeView).forgetNodes();

    const QString historyFolder = HistoryFolderOf(Unit_Initialize::AppPath, Unit_Initialize::CurPathName);
    for (const QString &copy : HistoryCopies(historyFolder)) {
        QTreeWidgetItem *copyNode = addTreeNode(Directory_TreeView, history, copy);
        addTreeNode(Directory_TreeView, copyNode, tablesText);
        addTreeNode(Directory_TreeView, copyNode, collectsText);

        // A copy made before the system was renamed has no system file of
        // this name: it is listed without tables.
        const QString copyFolder = QDir(historyFolder).filePath(copy);
        const QString systemFile = db::existingFileIgnoringCase(
            QDir(copyFolder).filePath(Unit_Initialize::CurSystemName + QStringLiteral(".dbs")));
        QString version;
        QStringList tables, collects, reports;
        if (systemFile.isEmpty() || !im->ReadSystemFile(systemFile, version, tables, collects, reports))
            continue;
        // A name that is no table name (a path above all) would reach a
        // file outside the copy; the opening has warned of the system's
        // own, a copy's are simply not listed.
        usablenames::TakeOutUnusable(tables);
        usablenames::TakeOutUnusable(collects);
        for (const QString &table : tables)
            if (existsIn(copyFolder, table + QStringLiteral(".dbf")))
                im->AddHistoryTableNode(copy, table);
        for (const QString &collect : collects)
            if (existsIn(copyFolder, collect + QStringLiteral(".dbf")))
                im->AddHistoryCollectNode(copy, collect);
    }
    history->setExpanded(true);
}

void TForm_Tablinum::SelectFirstTable()
{
    QTreeWidgetItem *current = Directory_TreeView->currentItem();
    if (!isSystemNode(current))
        return;
    if (QTreeWidgetItem *tables = childNamed(current, tablesText); tables && tables->childCount() > 0)
        Directory_TreeView->setCurrentItem(tables->child(0));
}

void TForm_Tablinum::RenameSystemNode(const QString &oldName, const QString &newName)
{
    for (int index = 0; index < Directory_TreeView->topLevelItemCount(); ++index) {
        QTreeWidgetItem *root = Directory_TreeView->topLevelItem(index);
        for (int child = 0; child < root->childCount(); ++child)
            if (isSystemNode(root->child(child)) && root->child(child)->text(0) == oldName)
                root->child(child)->setText(0, newName);
    }
}
