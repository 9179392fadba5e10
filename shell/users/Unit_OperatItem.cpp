// The rights editor's form, its trees and its clicks; see Unit_OperatItem.h.
// What the trees show and what 确定 makes of them is planned without
// widgets (MenuRightsTree.h, SystemRightsTree.h); this file only turns
// those plans into nodes and back.
#include "shell/users/Unit_OperatItem.h"

#include "TnGrid/TnTreeView.h"
#include "shell/FormLook.h"
#include "shell/users/MenuRightsTree.h"
#include "shell/users/SystemRightsTree.h"
#include "store/RightsStrings.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm_OperatItem *Form_OperatItem = nullptr;

namespace {

const QString superUser = QStringLiteral("0");
const QString ordinaryUser = QStringLiteral("1");
// The index of a system node's system in the lists the editor was given.
constexpr int systemIndexRole = Qt::UserRole;

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

TTnTreeView *rightsTree(const char *name, QWidget *parent)
{
    auto *tree = new TTnTreeView(parent);
    tree->setObjectName(QLatin1String(name));
    tree->SetXChildChecked(false);
    return tree;
}

QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QTreeWidgetItem *itemOf(const RightsNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{node.Caption});
    item->setCheckState(0, node.Checked ? Qt::Checked : Qt::Unchecked);
    for (const RightsNode &child : node.Children)
        item->addChild(itemOf(child));
    return item;
}

RightsNode nodeOf(const QTreeWidgetItem &item)
{
    RightsNode node{item.text(0), item.checkState(0) == Qt::Checked, {}};
    for (int i = 0; i < item.childCount(); ++i)
        node.Children.push_back(nodeOf(*item.child(i)));
    return node;
}

std::vector<RightsNode> topNodesOf(const QTreeWidget &tree)
{
    std::vector<RightsNode> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        nodes.push_back(nodeOf(*tree.topLevelItem(i)));
    return nodes;
}

std::vector<QStringList> barItemNames(const QMenuBar &menuBar)
{
    std::vector<QStringList> names;
    for (const QAction *menu : menuBar.actions()) {
        QStringList items;
        if (menu->menu())
            for (const QAction *item : menu->menu()->actions())
                items.append(item->objectName());
        names.push_back(items);
    }
    return names;
}

} // namespace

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

    Menu_TabSheet = new QWidget;
    Menu_TabSheet->setObjectName(QStringLiteral("Menu_TabSheet"));
    Menu_TreeView = rightsTree("Menu_TreeView", Menu_TabSheet);
    SelectAllMenu_CheckBox = checkBox("SelectAllMenu_CheckBox", QStringLiteral("全选"), Menu_TabSheet);
    MenuHint_Label = boldLabel(QStringLiteral("提示：没有选中菜单，则该菜单对用户是无效的。"), Menu_TabSheet);
    auto *menuPage = new QVBoxLayout(Menu_TabSheet);
    menuPage->addWidget(Menu_TreeView);
    menuPage->addWidget(SelectAllMenu_CheckBox);
    menuPage->addWidget(MenuHint_Label);
    OperatItem_PageControl->addTab(Menu_TabSheet, QStringLiteral("菜单"));

    System_TabSheet = new QWidget;
    System_TabSheet->setObjectName(QStringLiteral("System_TabSheet"));
    System_TreeView = rightsTree("System_TreeView", System_TabSheet);
    SelectAllSystem_CheckBox = checkBox("SelectAllSystem_CheckBox", QStringLiteral("全选"), System_TabSheet);
    SystemHint_Label =
        boldLabel(QStringLiteral("提示：没有选中数据库，则用户无权对对该数据库或字段进行操作。"), System_TabSheet);
    auto *systemPage = new QVBoxLayout(System_TabSheet);
    systemPage->addWidget(System_TreeView);
    systemPage->addWidget(SelectAllSystem_CheckBox);
    systemPage->addWidget(SystemHint_Label);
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
    connect(System_TreeView, &QTreeWidget::itemClicked, this, [this] { System_TreeViewClick(); });
    connect(SelectAllMenu_CheckBox, &QCheckBox::clicked, this, [this] { SelectAllMenu_CheckBoxClick(); });
    connect(SelectAllSystem_CheckBox, &QCheckBox::clicked, this, [this] { SelectAllSystem_CheckBoxClick(); });
    connect(SystemUser_CheckBox, &QCheckBox::clicked, this, [this] { SystemUser_CheckBoxClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormLook::centreOnDesktop(*this);
}

void TForm_OperatItem::FormActivate()
{
    OperatItem_PageControl->setCurrentWidget(Menu_TabSheet);
    LoadMenuTree();
    OperatItem_PageControl->setCurrentWidget(System_TabSheet);
    LoadSystemTree();
    SystemUser_CheckBox->setChecked(working.UserType == superUser);
    if (SystemUser_CheckBox->isChecked())
        SystemUser_CheckBoxClick();
    OperatItem_PageControl->setCurrentWidget(Menu_TabSheet);
}

void TForm_OperatItem::LoadMenuTree()
{
    Menu_TreeView->clear();
    for (const RightsNode &group : BuildMenuTree(ReadMenuRightsRows(Unit_Initialize::SysConnStr),
                                                 barItemNames(menuBar), working.MenuRights))
        Menu_TreeView->addTopLevelItem(itemOf(group));
}

void TForm_OperatItem::LoadSystemTree()
{
    System_TreeView->clear();
    for (qsizetype i = 0; i < systemNumbers.size(); ++i) {
        const SystemRightsCatalogue catalogue = ReadSystemRightsCatalogue(
            Unit_Initialize::SysConnStr, systemConnStrs.value(i), systemNumbers.at(i).toInt());
        if (!catalogue.Exists)
            continue;
        QTreeWidgetItem *system = itemOf(BuildSystemNode(catalogue, working.User.Systems.at(std::size_t(i))));
        system->setData(0, systemIndexRole, qint64(i));
        System_TreeView->insertTopLevelItem(0, system);
    }
}

void TForm_OperatItem::Menu_TreeViewClick()
{
    QTreeWidgetItem *node = Menu_TreeView->currentItem();
    if (!node || node->parent() || Menu_TreeView->GetChecked(node))
        return;
    Menu_TreeView->SetChildrenChecked(node, false);
    SelectAllMenu_CheckBox->setChecked(false);
}

void TForm_OperatItem::System_TreeViewClick()
{
    QTreeWidgetItem *node = System_TreeView->currentItem();
    if (!node || System_TreeView->GetChecked(node))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        System_TreeView->SetChecked(node->child(i), false);
    SelectAllSystem_CheckBox->setChecked(false);
}

void TForm_OperatItem::checkEveryNode(TTnTreeView &tree)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        tree.SetChecked(tree.topLevelItem(i), true);
        tree.SetChildrenChecked(tree.topLevelItem(i), true);
    }
}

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

void TForm_OperatItem::SystemUser_CheckBoxClick()
{
    const bool super = SystemUser_CheckBox->isChecked();
    working.MenuRights =
        super ? RightsStrings::AllMenuRights() : CatalogueMenuRights(ReadMenuRightsRows(Unit_Initialize::SysConnStr));
    working.UserType = super ? superUser : ordinaryUser;
    SelectAllMenu_CheckBox->setChecked(super);
    SelectAllSystem_CheckBox->setChecked(super);
    SelectAllMenu_CheckBoxClick();
    SelectAllSystem_CheckBoxClick();
}

void TForm_OperatItem::BitBtn1Click()
{
    working.MenuRights = RebuildMenuRights(topNodesOf(*Menu_TreeView), ReadMenuRightsRows(Unit_Initialize::SysConnStr),
                                           working.MenuRights);
    if (SystemUser_CheckBox->isChecked()) {
        for (qsizetype i = 0; i < systemNumbers.size(); ++i)
            working.User.Systems[std::size_t(i)] = RightsStrings::FullEntry(systemNumbers.at(i).toInt());
        working.UserType = superUser;
    } else {
        for (int top = 0; top < System_TreeView->topLevelItemCount(); ++top) {
            const QTreeWidgetItem &system = *System_TreeView->topLevelItem(top);
            const qsizetype i = system.data(0, systemIndexRole).toLongLong();
            const qint32 number = systemNumbers.at(i).toInt();
            working.User.Systems[std::size_t(i)] = RebuildSystemEntry(
                nodeOf(system), ReadSystemRightsCatalogue(Unit_Initialize::SysConnStr, systemConnStrs.value(i), number),
                number);
        }
        working.UserType = ordinaryUser;
    }
    row.UserType = working.UserType;
    row.MenuRights = working.MenuRights;
    row.User = working.User;
    accept();
}
