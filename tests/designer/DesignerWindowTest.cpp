// The designer window: its menus with captions and shortcuts, undo and redo
// as window actions, the commands not built yet present and disabled, the
// tool bars' font boxes, and the sheet that is the designer's own.
#include "DesignerFixture.h"
#include "tests/support/CaseNames.h"

#include "report/RCVar.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace designertest {
namespace {

// Reads the state of a freshly opened designer window and compares its menus, window actions, tool
// bars and sheet with fixed expectations. Each menu case names a top-level menu and an item
// caption; the parameterized test looks the item up by those two texts and then compares shortcut
// and enabled state. The undo and redo test uses the same lookup the other way round, where
// finding nothing is the expected result. No test here triggers an action.
struct MenuCase {
    const char *name;
    const char *menu;
    const char *caption;
    QKeySequence shortcut;
    bool enabled;
};

void PrintTo(const MenuCase &c, std::ostream *out) { *out << c.name; }

// Compares the full texts, mnemonic ampersands included, so "文件(&F)" is found and "文件" is not.
// Only the direct items of a top-level menu are searched, not those of submenus, and the first
// match wins. Null means that either the menu or the item is absent.
QAction *findItem(const TForm_LReportDesign &window, const QString &menuTitle, const QString &caption)
{
    for (QAction *menu : window.findChild<QMenuBar *>(QStringLiteral("MainMenu1"))->actions())
        if (menu->text() == menuTitle)
            for (QAction *item : menu->menu()->actions())
                if (item->text() == caption)
                    return item;
    return nullptr;
}

// The window comes from DesignerTest, which is a test fixture already, so only the parameter
// interface is added here.
class MenuItemTest : public DesignerTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuItemTest, StandsInItsMenuWithItsShortcut)
{
    const MenuCase &c = GetParam();
    QAction *item = findItem(*designer, QString::fromUtf8(c.menu), QString::fromUtf8(c.caption));
    // Has to be an assertion that ends the test, as the next two lines dereference the item.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), c.shortcut);
    EXPECT_EQ(item->isEnabled(), c.enabled);
}

// An empty key sequence demands that the item has no shortcut; it does not leave the shortcut
// unchecked. ReportArea is the one case expected to be disabled.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuItemTest,
    testing::Values(MenuCase{"New", "文件(&F)", "新建(&N)", QKeySequence(Qt::CTRL | Qt::Key_N), true},
                    MenuCase{"Open", "文件(&F)", "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O), true},
                    MenuCase{"Close", "文件(&F)", "关闭(&C)", {}, true},
                    MenuCase{"Save", "文件(&F)", "保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), true},
                    MenuCase{"SaveAs", "文件(&F)", "另存为", {}, true},
                    MenuCase{"PageSetup", "文件(&F)", "页面设置", {}, true},
                    MenuCase{"Preview", "文件(&F)", "打印预览", QKeySequence(Qt::CTRL | Qt::Key_P), true},
                    MenuCase{"Print", "文件(&F)", "打印(&P)", {}, true},
                    MenuCase{"ReportArea", "文件(&F)", "报表区域设置", {}, false},
                    MenuCase{"Exit", "文件(&F)", "退出(&X)", {}, true},
                    MenuCase{"Cut", "编辑(&E)", "剪切", QKeySequence(Qt::CTRL | Qt::Key_X), true},
                    MenuCase{"Delete", "编辑(&E)", "删除", QKeySequence(Qt::CTRL | Qt::Key_Delete), true},
                    MenuCase{"Columns", "编辑(&E)", "根据数据字段生成列", {}, true},
                    MenuCase{"InsertImage", "插入", "插入图像", {}, true},
                    MenuCase{"Border", "表格", "边框", {}, true},
                    MenuCase{"VerticalSplit", "格式", "拆分纵向单元格", {}, true},
                    MenuCase{"ObjectManager", "工具", "对象管理器", {}, true},
                    MenuCase{"HelpTopics", "帮助(&H)", "帮助主题", QKeySequence(Qt::Key_F1), true}),
    casenames::CaseName());

TEST_F(DesignerTest, UndoAndRedoAreWindowActionsOutsideEveryMenu)
{
    // With no menu entry to carry them, the two actions must be in the window's own action list
    // for their shortcuts to work. Both are disabled as long as nothing has been edited.
    for (QAction *action : {designer->Undo1, designer->Redo1}) {
        EXPECT_TRUE(designer->actions().contains(action));
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(findItem(*designer, QStringLiteral("编辑(&E)"), action->text()), nullptr);
    }
    EXPECT_EQ(designer->Undo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(designer->Redo1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
}

TEST_F(DesignerTest, OpensWithItsCaptionToolBarsAndASheetOfItsOwn)
{
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("报表设计器"));
    EXPECT_EQ(designer->findChildren<QToolBar *>().size(), 3);
    EXPECT_EQ(designer->FontSize_ComboBox->currentText(), QStringLiteral("9"));
    const int song = designer->Font_ComboBox->findText(QStringLiteral("宋体"));
    // findText gives -1 on a machine whose font list lacks 宋体, and the box is then expected to
    // stand on index 1.
    EXPECT_EQ(designer->Font_ComboBox->currentIndex(), song >= 0 ? song : 1);
    // The shared active control must be `global` while the designer is open, and the designer's
    // own sheet starts without rows.
    EXPECT_EQ(RCVar::ActiveReportControl.data(), global);
    EXPECT_EQ(designer->RCReportControl1->RowCount(), 0);
}

} // namespace
} // namespace designertest
