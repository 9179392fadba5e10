// The history commands of the data menu as the main window runs them:
// 数据备份到历史库 (logged with the system's name as it is, empty when none
// is open), 从历史库恢复 and 历史库数据整理. The dialogs reach the window
// through a view of it (HistoryWindow.h) and are freed when they close.
#include "shell/UNIT_Tablinum.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/ModalDialog.h"
#include "shell/DirectoryTreeNodes.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/Unit_DataBackupToHistory.h"
#include "shell/history/Unit_DataRestoreFromHistory.h"
#include "shell/history/Unit_HistoryClear.h"
#include "store/Unit_Initialize.h"

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString historyText = QStringLiteral("历史库");

constexpr int systemImage = 0;

// The open system's node: the child of the root with its image and name.
QTreeWidgetItem *systemNode(const QTreeWidget &tree)
{
    const QTreeWidgetItem *root = tree.topLevelItem(0);
    for (int index = 0; root && index < root->childCount(); ++index)
        if (QTreeWidgetItem *child = root->child(index);
            TForm_Tablinum::NodeImage(child) == systemImage && child->text(0) == Unit_Initialize::CurSystemName)
            return child;
    return nullptr;
}

QTreeWidgetItem *childNamed(const QTreeWidgetItem *node, const QString &text)
{
    for (int index = 0; node && index < node->childCount(); ++index)
        if (node->child(index)->text(0) == text)
            return node->child(index);
    return nullptr;
}

bool isWithin(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

class MainWindowHistoryView : public HistoryWindow {
public:
    explicit MainWindowHistoryView(TForm_Tablinum &window) : window(window) {}

    bool SaveShownTable() override { return window.SaveTableClick(); }
    void ReleaseShownTable() override
    {
        window.CloseShownTable();
        auto query = std::make_unique<TADOXQuery>();
        window.Main_DataSource->setDataSet(query.get());
        window.GridQuery = std::move(query);
        window.Main_DBGrid->SetModified(false);
    }
    void BuildHistoryNode() override
    {
        if (QTreeWidgetItem *node = systemNode(*window.Directory_TreeView))
            window.BuildHistoryNode(node);
    }
    bool OpenSystem(const QString &storedFolder) override { return window.OpenSystem(storedFolder); }
    QString ShownHistoryCopy() override
    {
        if (!window.IsHistoryTableNode() && !window.IsHistoryCollectNode())
            return {};
        return window.Directory_TreeView->currentItem()->parent()->parent()->text(0);
    }
    void RemoveHistoryCopyNode(const QString &copy) override
    {
        QTreeWidget &tree = *window.Directory_TreeView;
        QTreeWidgetItem *history = childNamed(systemNode(tree), historyText);
        QTreeWidgetItem *node = childNamed(history, copy);
        if (!node)
            return;
        const bool selectedWithin = isWithin(tree.currentItem(), node);
        {
            // The selection moves to the history node itself rather than
            // wander to whatever node follows the one that goes.
            const QSignalBlocker quiet(tree);
            if (selectedWithin)
                tree.setCurrentItem(history);
            delete node;
            TreeWidgetDirectory::of(tree).forgetNodes();
        }
        if (selectedWithin)
            window.Directory_TreeViewChange();
    }

private:
    TForm_Tablinum &window;
};

// Runs a history dialog modally while its global instance variable names it.
template <typename Dialog>
void showHistoryDialog(TForm_Tablinum &window, Dialog *&instance)
{
    MainWindowHistoryView view(window);
    Dialog dialog(&window, view);
    instance = &dialog;
    const auto forget = qScopeGuard([&instance] { instance = nullptr; });
    ui::execModal(dialog);
}

} // namespace

void TForm_Tablinum::BackupToHostoryClick()
{
    runLoggedCommand(
        QStringLiteral("数据备份到历史库"), [this] { showHistoryDialog(*this, Form_DataBackupHistory); },
        LoggedName::AsItIs);
}

void TForm_Tablinum::ResoreFromHistoryClick() { showHistoryDialog(*this, Form_DataRestoreFromHistory); }

void TForm_Tablinum::HistoryDataClearClick() { showHistoryDialog(*this, Form_HistoryClear); }
