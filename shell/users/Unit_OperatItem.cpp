// The rights editor's form, its trees and its clicks; see Unit_OperatItem.h.
// What the trees show and what 确定 makes of them is planned without
// widgets (MenuRightsTree.h, SystemRightsTree.h); this file puts those
// plans into the trees and reads them back (RightsTreeItems.h).
#include "shell/users/Unit_OperatItem.h"

#include "TnGrid/TnTreeView.h"
#include "platform/ui/CommandDispatcher.h"
#include "shell/FormLook.h"
#include "shell/users/MenuRightsTree.h"
#include "shell/users/RightsTreeItems.h"
#include "shell/users/SystemRightsTree.h"
#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_OperatItem *Form_OperatItem = nullptr;

namespace {

const QString superUser = QStringLiteral("0");
const QString ordinaryUser = QStringLiteral("1");
// The index of a system node's system in the lists the editor was given.
constexpr int systemIndexRole = Qt::UserRole;

QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A page of one tree with its 全选 box and its hint below, as named members.
struct TreePage {
    // The members are references to the form's own pointers, so buildTreePage fills in the form's
    // members by assigning through them. All four must refer to pointers that outlive the call.
    QWidget *&page;
    TTnTreeView *&tree;
    QCheckBox *&selectAll;
    QLabel *&hint;
};

void buildTreePage(const TreePage &made, const char *pageName, const char *treeName, const char *boxName,
                   const QString &hint)
{
    // The page starts without a parent and gets one when the constructor hands it to addTab. The
    // widgets made below are its children from the start and go with it.
    made.page = new QWidget;
    made.page->setObjectName(QLatin1String(pageName));
    made.tree = new TTnTreeView(made.page);
    made.tree->setObjectName(QLatin1String(treeName));
    made.tree->SetXChildChecked(false);
    made.selectAll = checkBox(boxName, QStringLiteral("全选"), made.page);
    made.hint = FormLook::boldLabel(hint, made.page);
    made.hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(made.page);
    layout->addWidget(made.tree);
    layout->addWidget(made.selectAll);
    layout->addWidget(made.hint);
}

// Only the top-level nodes are walked here. Each is checked itself and then passed to
// SetChildrenChecked for what lies beneath it. An empty tree is left as it is.
void checkEveryNode(TTnTreeView &tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        tree.SetChecked(tree.topLevelItem(i), true);
        tree.SetChildrenChecked(tree.topLevelItem(i), true);
    }
}

} // namespace

// working takes the row's values while row keeps the references, so edits stay in the copy until
// BitBtn1Click writes them back. The list of entries is then filled up to the number of systems,
// the current size being the index of the next one: with three numbers and one entry, entries for
// indexes 1 and 2 are added. Later code indexes Systems by system index and relies on this.
TForm_OperatItem::TForm_OperatItem(OperatItemRow row, const QStringList &systemNumbers,
                                   const QStringList &systemConnStrs, const QMenuBar &menuBar, QWidget *parent)
    : OpeningDialog(parent), row(row), working{row.UserType, row.MenuRights, row.User}, systemNumbers(systemNumbers),
      systemConnStrs(systemConnStrs), menuBar(menuBar)
{
    // Every system has an entry, so a short list in the row cannot be read past.
    while (working.User.Systems.size() < std::size_t(systemNumbers.size()))
        working.User.Systems.push_back(
            RightsStrings::EmptyEntry(systemNumbers.at(qsizetype(working.User.Systems.size())).toInt()));

    setObjectName(QStringLiteral("Form_OperatItem"));
    setWindowTitle(QStringLiteral("权限设置"));
    FormLook::setFormFont(*this, 13);
    FormLook::keepOnlyCloseBox(*this);
    setFixedSize(553, 425);

    OperatItem_PageControl = new QTabWidget(this);
    OperatItem_PageControl->setObjectName(QStringLiteral("OperatItem_PageControl"));

    // The braces follow the order of TreePage's fields: page, tree, box, hint. The three names
    // after them become the object names in the order page, tree, box.
    buildTreePage({Menu_TabSheet, Menu_TreeView, SelectAllMenu_CheckBox, MenuHint_Label}, "Menu_TabSheet",
                  "Menu_TreeView", "SelectAllMenu_CheckBox",
                  QStringLiteral("提示：没有选中菜单，则该菜单对用户是无效的。"));
    OperatItem_PageControl->addTab(Menu_TabSheet, QStringLiteral("菜单"));
    buildTreePage({System_TabSheet, System_TreeView, SelectAllSystem_CheckBox, SystemHint_Label}, "System_TabSheet",
                  "System_TreeView", "SelectAllSystem_CheckBox",
                  QStringLiteral("提示：没有选中数据库，则用户无权对对该数据库或字段进行操作。"));
    OperatItem_PageControl->addTab(System_TabSheet, QStringLiteral("系统"));

    User_TabSheet = new QWidget;
    User_TabSheet->setObjectName(QStringLiteral("User_TabSheet"));
    SystemUser_CheckBox = checkBox("SystemUser_CheckBox", QStringLiteral("本用户为超级用户"), User_TabSheet);
    SuperUserHint_Label = new QLabel(QStringLiteral("超级用户可以增加新用户和设置权限"), User_TabSheet);
    auto *userPage = new QVBoxLayout(User_TabSheet);
    userPage->addWidget(SystemUser_CheckBox);
    userPage->addWidget(SuperUserHint_Label);
    userPage->addStretch();
    OperatItem_PageControl->addTab(User_TabSheet, QStringLiteral("用户选项"));

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *form = new QVBoxLayout(this);
    form->addWidget(OperatItem_PageControl);
    form->addLayout(buttons);

    // Clicks of the user only: where the program checks a box itself, it
    // runs the box's handler itself, so a box that is already checked still
    // checks every node.
    connect(Menu_TreeView, &QTreeWidget::itemClicked, this, [this] { Menu_TreeViewClick(); });
    // The clicked item is not passed on; the handler asks the tree for its current item instead,
    // so it can also be called without a click.
    connect(System_TreeView, &QTreeWidget::itemClicked, this, [this] { System_TreeViewClick(); });
    connect(SelectAllMenu_CheckBox, &QCheckBox::clicked, this, [this] { SelectAllMenu_CheckBoxClick(); });
    connect(SelectAllSystem_CheckBox, &QCheckBox::clicked, this, [this] { SelectAllSystem_CheckBoxClick(); });
    // These two read the stores: an error is shown and the editor stays open.
    connect(SystemUser_CheckBox, &QCheckBox::clicked, this, ui::guarded([this] { SystemUser_CheckBoxClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormLook::centreOnDesktop(*this);
}

// Both trees must be loaded before the super-user box is handled, because its handler checks the
// nodes that are there. Loading them afterwards would show the boxes by the entries again.
void TForm_OperatItem::FormActivate()
{
    OperatItem_PageControl->setCurrentWidget(Menu_TabSheet);
    LoadMenuTree();
    OperatItem_PageControl->setCurrentWidget(System_TabSheet);
    LoadSystemTree();
    // setChecked does not emit clicked, which is why the handler is called by hand below. It is
    // called for a super user only: for an ordinary user it would replace his pending menu rights
    // with the catalogue's.
    SystemUser_CheckBox->setChecked(working.UserType == superUser);
    if (SystemUser_CheckBox->isChecked())
        SystemUser_CheckBoxClick();
    OperatItem_PageControl->setCurrentWidget(Menu_TabSheet);
}

// Clearing first deletes the old items, so a second call replaces the tree instead of doubling it.
// The checks come from working.MenuRights, which is only read here.
void TForm_OperatItem::LoadMenuTree()
{
    Menu_TreeView->clear();
    for (const RightsNode &group :
         BuildMenuTree(ReadMenuRightsRows(Unit_Initialize::SysConnStr), BarItemNames(menuBar), working.MenuRights))
        Menu_TreeView->addTopLevelItem(RightsTreeItem(group));
}

void TForm_OperatItem::LoadSystemTree()
{
    System_TreeView->clear();
    for (qsizetype i = 0; i < systemNumbers.size(); ++i) {
        // value() gives an empty string where the list of connections is shorter than the list of
        // numbers; at() would require the index to exist.
        const SystemRightsCatalogue catalogue = ReadSystemRightsCatalogue(
            Unit_Initialize::SysConnStr, systemConnStrs.value(i), systemNumbers.at(i).toInt());
        // A system without a System row gets no node. BitBtn1Click walks the nodes for an ordinary
        // user, so that system's entry stays as it was.
        if (!catalogue.Exists)
            continue;
        QTreeWidgetItem *system = RightsTreeItem(BuildSystemNode(catalogue, working.User.Systems.at(std::size_t(i))));
        // The node's place in the tree cannot tell its system, since systems may be skipped and
        // each new node is inserted at the top. With numbers 4, 7 and 9, all present, the tree
        // shows 9, 7, 4, and its first node carries index 2. BitBtn1Click reads this index back.
        system->setData(0, systemIndexRole, qint64(i));
        System_TreeView->insertTopLevelItem(0, system);
    }
}

// Acts only when a top-level node is current and unchecked; a click on an item below it, or one
// that leaves the node checked, changes nothing more. Clearing 全选 with setChecked does not emit
// clicked, so no handler runs.
void TForm_OperatItem::Menu_TreeViewClick()
{
    QTreeWidgetItem *node = Menu_TreeView->currentItem();
    if (!node || node->parent() || Menu_TreeView->GetChecked(node))
        return;
    Menu_TreeView->SetChildrenChecked(node, false);
    SelectAllMenu_CheckBox->setChecked(false);
}

// Unlike the menu tree, this rule applies at each level: system, group or table. It goes through
// the direct children of the current node, so unchecking a table clears its fields.
void TForm_OperatItem::System_TreeViewClick()
{
    QTreeWidgetItem *node = System_TreeView->currentItem();
    if (!node || System_TreeView->GetChecked(node))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        System_TreeView->SetChecked(node->child(i), false);
    SelectAllSystem_CheckBox->setChecked(false);
}

// Works in one direction only: checking the box checks the tree, unchecking it leaves the nodes as
// they are.
void TForm_OperatItem::SelectAllMenu_CheckBoxClick()
{
    if (SelectAllMenu_CheckBox->isChecked())
        checkEveryNode(*Menu_TreeView);
}

void TForm_OperatItem::SelectAllSystem_CheckBoxClick()
{
    if (SelectAllSystem_CheckBox->isChecked())
        checkEveryNode(*System_TreeView);
}

// Switching to super user sets all menu rights and checks both trees. Switching back takes the
// menu rights from the catalogue and clears both 全选 boxes, but leaves the nodes checked, because
// the two handlers do nothing for an unchecked box. The user then unchecks what he does not want
// to give.
void TForm_OperatItem::SystemUser_CheckBoxClick()
{
    const bool super = SystemUser_CheckBox->isChecked();
    working.MenuRights =
        super ? RightsStrings::AllMenuRights() : CatalogueMenuRights(ReadMenuRightsRows(Unit_Initialize::SysConnStr));
    working.UserType = super ? superUser : ordinaryUser;
    // The two boxes must be set before their handlers are called below, as the handlers look at
    // the box to decide whether to check the nodes.
    SelectAllMenu_CheckBox->setChecked(super);
    SelectAllSystem_CheckBox->setChecked(super);
    SelectAllMenu_CheckBoxClick();
    SelectAllSystem_CheckBoxClick();
}

// Everything is rebuilt in working first, and the row is written only at the end. If a read fails
// with an exception on the way, the row still holds its old state and the editor is not accepted.
void TForm_OperatItem::BitBtn1Click()
{
    working.MenuRights = RebuildMenuRights(RightsNodesOfTree(*Menu_TreeView),
                                           ReadMenuRightsRows(Unit_Initialize::SysConnStr), working.MenuRights);
    if (SystemUser_CheckBox->isChecked()) {
        // A super user gets a full entry for each system number, including systems that have no
        // node in the tree. What the system tree shows is not read in this case.
        for (qsizetype i = 0; i < systemNumbers.size(); ++i)
            working.User.Systems[std::size_t(i)] = RightsStrings::FullEntry(systemNumbers.at(i).toInt());
        working.UserType = superUser;
    } else {
        // The catalogue is read again for each node, so the rights are placed at the positions the
        // database holds now, not those from when the tree was loaded. A caption that no longer
        // names anything gives no right.
        for (int top = 0; top < System_TreeView->topLevelItemCount(); ++top) {
            const QTreeWidgetItem &system = *System_TreeView->topLevelItem(top);
            // This is the index stored by LoadSystemTree. It picks the number, the connection and
            // the entry alike, so the three lists must keep the same order while the editor is
            // open.
            const qsizetype i = system.data(0, systemIndexRole).toLongLong();
            const qint32 number = systemNumbers.at(i).toInt();
            working.User.Systems[std::size_t(i)] = RebuildSystemEntry(
                RightsNodeOfItem(system),
                ReadSystemRightsCatalogue(Unit_Initialize::SysConnStr, systemConnStrs.value(i), number), number);
        }
        working.UserType = ordinaryUser;
    }
    // These members are references, so the assignments change the caller's row directly. They come
    // before accept(), so the row is complete when the caller sees the dialog accepted.
    row.UserType = working.UserType;
    row.MenuRights = working.MenuRights;
    row.User = working.User;
    accept();
}
