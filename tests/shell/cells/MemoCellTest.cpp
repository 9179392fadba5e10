// A memo typed as a user types it, on the real main window shown offscreen:
// a click and then a double click on the memo cell of a row open the memo
// window (and never the grid's text editor), the text typed there is saved
// through 保存数据表, and it is in the grid and in the table file once the
// system is opened anew.
#include "tests/shell/TableScene.h"
#include "tests/TnGrid/GridMouse.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalDialog.h"
#include "shell/cells/Unit_DisplayMemo.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString staff = QStringLiteral("职工");
const QString name = QStringLiteral("姓名");
const QString resume = QStringLiteral("简历");

class MemoCell : public ::testing::Test {
protected:
    MemoCell()
    {
        scene.system.createTable(staff, {{name, 0, 8}, {resume, 7}, {QStringLiteral("照片"), 4}});
        scene.system.appendRow(staff, {{name, QStringLiteral("张三")}});
        scene.main.emplace(scene.system.programFolder());
        window().show();
        QApplication::setActiveWindow(&window());
        if (!QTest::qWaitForWindowActive(&window()))
            throw std::runtime_error("the main window did not become active");
    }

    TForm_Tablinum &window() { return scene.window(); }
    TDBGridPro &grid() { return *window().Main_DBGrid; }

    // 打开系统 with the system file chosen, then a click on the table's node.
    void openStaff()
    {
        ui::OpenFileScript chooser({scene.system.systemFilePath()});
        window().Open->trigger();
        ASSERT_EQ(Unit_Initialize::CurSystemName, scene.system.systemName());
        QTreeWidgetItem *node = scene.node({QStringLiteral("表"), staff});
        ASSERT_NE(node, nullptr);
        QTreeWidget &tree = *window().Directory_TreeView;
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
        ASSERT_EQ(Unit_Initialize::CurTableName, staff);
    }

    // The mouse on the first row's cell of a field.
    void mouseOnFirstRow(QTest::MouseAction action, const QString &fieldName)
    {
        int col = -1;
        for (int i = 0; i < grid().Columns().Count(); ++i)
            if (grid().Columns()[i].FieldName() == fieldName)
                col = i + grid().IndicatorOffset();
        ASSERT_GE(col, 0);
        gridtest::mouseOnCell(action, grid(), col, grid().TitleOffset());
    }
    bool textEditorShown()
    {
        const ui::MaskEdit *editor = grid().InplaceEditor();
        return editor && editor->isVisible();
    }

    TableScene scene;
};

} // namespace

TEST_F(MemoCell, AMemoTypedInTheWindowOfADoubleClickIsSavedAndFoundAfterReopening)
{
    const QString typed = QStringLiteral("第一行\n第二行 ok");
    QStringList memoWindows;
    ui::ModalScript dialogs([&](QDialog &dialog) {
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Main_DBMemo"));
        if (!memo)
            return int(QDialog::Rejected);
        memoWindows << dialog.windowTitle();
        dialog.show();
        memo->setFocus();
        for (const QChar c : typed) {
            // A Chinese character comes as the text of a key without a code.
            if (c == u'\n')
                QTest::keyClick(memo, Qt::Key_Return);
            else if (c.unicode() < 128)
                QTest::keyClicks(memo, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), {});
        }
        dialog.close(); // the window's close box, its only button
        return dialog.result();
    });
    openStaff();

    mouseOnFirstRow(QTest::MouseClick, resume);
    EXPECT_FALSE(textEditorShown()) << "a click on a memo cell opened the text editor";
    mouseOnFirstRow(QTest::MouseDClick, resume);
    ASSERT_EQ(memoWindows, QStringList({resume}));
    EXPECT_FALSE(textEditorShown());
    EXPECT_EQ(grid().DataSet()->fieldByName(resume).asString(), typed);
    EXPECT_TRUE(grid().Modified()) << "the save would skip the typed memo";

    scene.messages().answer(ui::Button::Yes);
    window().SaveTable->trigger();
    ASSERT_FALSE(scene.messages().messages().isEmpty());
    EXPECT_EQ(scene.messages().messages().last().text, QStringLiteral("是否保存“工资”的数据？"));

    openStaff();
    EXPECT_EQ(grid().DataSet()->fieldByName(resume).asString(), typed);
    const auto stored =
        scene.system.dbfConnection().query(QStringLiteral("select `简历` from `职工` where `姓名` = ?"),
                                           {QStringLiteral("张三")});
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_EQ(stored.rows.at(0).at(0).toString(), typed);
}
