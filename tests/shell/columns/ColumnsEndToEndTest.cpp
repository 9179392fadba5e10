// The column commands end to end on the real main window, shown offscreen:
// a system whose table has one field of every kind and two rows, opened
// through 打开系统 and its table clicked in the tree; 冻结列 and 取消冻结列
// from the 表列 menu; 列标题设置 changing a title and a display width; and
// 编辑图片 on the first row's picture cell, clicked with the mouse, putting
// in a JPEG file and, after a save and a new opening of the system, taking
// it out again; the viewer shows what was stored.
#include "tests/shell/columns/ColumnsScene.h"

#include "shell/cells/Unit_DisplayPicture.h"
#include "shell/columns/Unit_ColTitleSetup.h"
#include "shell/columns/Unit_EditPicture.h"
#include "shell/columns/Unit_Frozen_Number.h"
#include "shell/system/Unit_InputBox.h"

#include "platform/db/FieldValue.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString photo = QStringLiteral("照片");
// The size is checked twice, on the stored bytes and on the viewer's pixmap, so a lost or rescaled
// picture shows up at either point.
const QSize jpegSize(64, 48);

class ColumnsEndToEnd : public ::testing::Test {
protected:
    ColumnsEndToEnd()
    {
        // The main window is built only now, after the scene's constructor has created the table
        // and its two rows.
        scene.main.emplace(scene.system.programFolder());
        window().show();
        QApplication::setActiveWindow(&window());
        // A constructor cannot use the fatal ASSERT macros, which return from the function, so a
        // failed wait is thrown.
        if (!QTest::qWaitForWindowActive(&window()))
            throw std::runtime_error("the main window did not become active");
    }

    TForm_Tablinum &window() { return scene.window(); }
    TDBGridPro &grid() { return scene.grid(); }

    // 打开系统 with the system file chosen, then a click on the table's node.
    void openTable()
    {
        // The scripted answer has to be in place before Open is triggered, and it lasts only until
        // this function returns.
        ui::OpenFileScript chooser({scene.system.systemFilePath()});
        window().Open->trigger();
        ASSERT_EQ(Unit_Initialize::CurSystemName, scene.system.systemName());
        QTreeWidgetItem *node = scene.node({QStringLiteral("表"), ColumnsScene::people});
        ASSERT_NE(node, nullptr);
        QTreeWidget &tree = *window().Directory_TreeView;
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
        ASSERT_EQ(Unit_Initialize::CurTableName, ColumnsScene::people);
    }
    // A click on the field's cell of the first row (grid row 1, below the titles).
    void clickPictureCell()
    {
        // The column list does not count the grid's indicator column but CellRect does, hence the
        // added offset.
        const int col = scene.column(photo) + grid().IndicatorOffset();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().CellRect(col, 1).center());
        // The picture command works on the current cell, so the click is checked to have landed on
        // the picture field of record 1.
        ASSERT_EQ(grid().SelectedField()->name(), photo);
        ASSERT_EQ(grid().DataSet()->recNo(), 1);
    }
    void save()
    {
        // The answer is queued first because the question comes up while the trigger is still
        // running.
        scene.messages().answer(ui::Button::Yes);
        window().SaveTable->trigger();
        ASSERT_FALSE(grid().Modified());
    }
    // Reads the table file through a connection instead of the grid, so it proves what was really
    // saved. The changed column title does not matter here, as the query uses the field names.
    db::Value storedPicture()
    {
        return scene.system.dbfConnection()
            .query(QStringLiteral("select `照片` from `人员` where `姓名` = ?"), {QStringLiteral("张三")})
            .rows.at(0)
            .at(0);
    }
    static void select(TForm_ColTitleSetup &setup, const QString &field)
    {
        // Column 0 holds the field name, which stays the same when the title is changed.
        setup.Field_ListView->setCurrentItem(setup.Field_ListView->findItems(field, Qt::MatchExactly, 0).at(0));
    }

    ColumnsScene scene;
};

} // namespace

TEST_F(ColumnsEndToEnd, FreezeTitlesAndAPictureFromTheMenus)
{
    // Taken from the front, one for each input box: the title first, then the width, in the order
    // in which the setup branch below clicks its buttons.
    QStringList typedIntoBoxes{QStringLiteral("职员姓名"), QStringLiteral("30")};
    bool removePicture = false;
    QSize viewed;
    // One script plays every dialog of the test and tells them apart by type. It is entered again
    // while it is still running: a click in the title dialog opens an input box, which comes back
    // here before the click returns.
    ui::ModalScript user([&](QDialog &dialog) {
        if (auto *frozen = dynamic_cast<TForm_FrozenCol *>(&dialog)) {
            frozen->FormActivate();
            QTest::keyClicks(frozen->Frozen_Edit, QStringLiteral("3"));
            return int(QDialog::Accepted);
        }
        if (auto *box = dynamic_cast<TForm_InputBox *>(&dialog)) {
            box->InputBox_Edit->setText(typedIntoBoxes.takeFirst());
            return int(QDialog::Accepted);
        }
        if (auto *setup = dynamic_cast<TForm_ColTitleSetup *>(&dialog)) {
            select(*setup, QStringLiteral("姓名"));
            setup->ModifyColTitle_Button->click();
            select(*setup, QStringLiteral("简历"));
            setup->ModifyDisplayWidth_Button->click();
            setup->Ok_Button->click();
            return dialog.result();
        }
        // Button1 puts a picture in and Button2 takes it out; the flag is switched between the two
        // visits.
        if (auto *editor = dynamic_cast<TForm_EditPicture *>(&dialog)) {
            (removePicture ? editor->Button2 : editor->Button1)->click();
            editor->Ok_Button->click();
            return dialog.result();
        }
        // The cast is to a reference, so a dialog of some unexpected type throws instead of
        // passing unnoticed.
        auto &viewer = dynamic_cast<TForm_DisplayPicture &>(dialog);
        viewed = viewer.DBImage1->pixmap().size();
        return int(QDialog::Rejected);
    });
    openTable();

    window().Frozen_Col->trigger();
    // Typing 3 gives three fixed columns and paints columns 0 to 2 yellow, while column 3 and
    // those after it keep the grid's colour. Cancelling goes back to 1 and restores the colour.
    EXPECT_EQ(grid().FixedCols(), 3);
    for (int i = 0; i < grid().Columns().Count(); ++i)
        EXPECT_EQ(grid().Columns()[i].Color(), i < 3 ? QColor(Qt::yellow) : grid().Color()) << i;
    window().Cancel_Frozen->trigger();
    EXPECT_EQ(grid().FixedCols(), 1);
    EXPECT_EQ(grid().Columns()[0].Color(), grid().Color());

    window().ColTitle_Setup->trigger();
    // An empty list proves that both input boxes were really shown.
    EXPECT_TRUE(typedIntoBoxes.isEmpty());
    EXPECT_EQ(scene.storedTitle(QStringLiteral("姓名")).first, QStringLiteral("职员姓名"));
    EXPECT_EQ(scene.storedTitle(QStringLiteral("简历")).second, 30);
    EXPECT_EQ(grid().Columns()[scene.column(QStringLiteral("姓名"))].Title().Caption(), QStringLiteral("职员姓名"));
    // The stored width counts characters and the grid turns it into pixels by the font's point
    // size: at 9 points, 30 becomes 270.
    EXPECT_EQ(grid().Columns()[scene.column(QStringLiteral("简历"))].Width(), 30 * grid().Font().pointSize());

    const QString jpeg = scene.writeFile(QStringLiteral("照片.JPG"), ColumnsScene::pictureBytes(jpegSize, "JPG"));
    {
        // The block ends this file answer before openTable sets up its own.
        ui::OpenFileScript chooser{jpeg};
        clickPictureCell();
        window().EditPicture->trigger();
        EXPECT_EQ(chooser.requests().size(), 1);
    }
    save();
    // Opening the system anew makes the grid load the picture from the table file, not keep the
    // one just edited.
    openTable();
    const QByteArray stored = storedPicture().toByteArray();
    // The JPEG is converted on its way in: the stored bytes start with the bitmap signature "BM"
    // and decode as a BMP of the same size.
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(stored, "BMP").size(), jpegSize);
    clickPictureCell();
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {},
                       grid().CellRect(scene.column(photo) + grid().IndicatorOffset(), 1).center());
    EXPECT_EQ(viewed, jpegSize);

    // No new click is needed, since the picture cell is still the current one after the double
    // click.
    removePicture = true;
    window().EditPicture->trigger();
    save();
    openTable();
    EXPECT_TRUE(db::isNull(storedPicture()));
    // The dialogs are listed in the order they opened, so the title dialog comes before the two
    // input boxes nested in it.
    EXPECT_EQ(user.shown(), (QStringList{QStringLiteral("Form_FrozenCol"), QStringLiteral("Form_ColTitleSetup"),
                                         QStringLiteral("Form_InputBox"), QStringLiteral("Form_InputBox"),
                                         QStringLiteral("Form_EditPicture"), QStringLiteral("Form_DisplayPicture"),
                                         QStringLiteral("Form_EditPicture")}));
    for (const ui::Message &box : scene.messages().messages())
        EXPECT_EQ(box.text, QStringLiteral("是否保存“工资”的数据？")) << "an unexpected box";
}
