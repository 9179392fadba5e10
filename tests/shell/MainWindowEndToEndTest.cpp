// The main road end to end on the real main window, shown offscreen: a
// program folder with a copy of the delivered manager database, the
// administrator logged in through the login dialog, a system made by the
// program's own routines opened through 打开系统, its staff table selected
// in the tree, two rows appended and typed into the grid key by key (a
// department key into the match column, a quantity and a price that the
// table's formula multiplies), saved through 保存数据表, and found again in
// the grid and in the table file once the system is opened anew.
#include "tests/shell/TableScene.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const QString staff = QStringLiteral("职工");
const QString departments = QStringLiteral("部门");

class MainWindowEndToEnd : public ::testing::Test {
protected:
    MainWindowEndToEnd()
    {
        SystemFixture &system = scene.system;
        // Made first, the departments are the table the opening shows.
        const int departmentTable =
            system.createTable(departments, {{QStringLiteral("代号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        staffTable = system.createTable(staff, {{QStringLiteral("姓名"), 0, 8},
                                                {QStringLiteral("部门"), 0, 4},
                                                {QStringLiteral("数量"), 5},
                                                {QStringLiteral("单价"), 8, 8, 2},
                                                {QStringLiteral("金额"), 8, 10, 2}});
        for (const auto &[code, name] : {std::pair{QStringLiteral("01"), QStringLiteral("财务")},
                                         std::pair{QStringLiteral("02"), QStringLiteral("人事")}})
            system.appendRow(departments, {{QStringLiteral("代号"), code}, {QStringLiteral("名称"), name}});
        system.addMatch(staffTable, field(QStringLiteral("部门")), departmentTable,
                        scene.fieldNumber(departmentTable, QStringLiteral("名称")),
                        scene.fieldNumber(departmentTable, QStringLiteral("代号")), 0);
        system.addFormula(staffTable, field(QStringLiteral("金额")), 0,
                          QStringLiteral("%1.%2*%1.%3")
                              .arg(staffTable)
                              .arg(field(QStringLiteral("数量")))
                              .arg(field(QStringLiteral("单价"))));
        scene.setTable(staffTable, QStringLiteral("AutoCalcSum"), true);

        scene.main.emplace(system.programFolder());
        window().show();
        QApplication::setActiveWindow(&window());
        if (!QTest::qWaitForWindowActive(&window()))
            throw std::runtime_error("the main window did not become active");
    }

    int field(const QString &name) const { return scene.fieldNumber(staffTable, name); }
    TForm_Tablinum &window() { return scene.window(); }
    TDBGridPro &grid() { return *window().Main_DBGrid; }

    // 打开系统 with the system file chosen in the file dialog.
    void openSystem()
    {
        ui::OpenFileScript chooser({scene.system.systemFilePath()});
        window().Open->trigger();
        ASSERT_EQ(chooser.requests().size(), 1);
        ASSERT_EQ(Unit_Initialize::CurSystemName, scene.system.systemName());
    }

    // A click on the table's node, as the user selects it.
    void clickTable(const QString &table)
    {
        QTreeWidgetItem *node = scene.node({QStringLiteral("表"), table});
        ASSERT_NE(node, nullptr);
        QTreeWidget &tree = *window().Directory_TreeView;
        tree.scrollToItem(node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
        ASSERT_EQ(Unit_Initialize::CurTableName, table);
    }

    // Keys go where the focus is: the grid or its cell editor.
    void key(Qt::Key which)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid();
        QTest::keyClick(target, which);
    }
    // Types the texts into the current row's columns from the first on,
    // each cell left by Tab but the last one, which `leave` leaves.
    void typeRow(const QStringList &cells, Qt::Key leave)
    {
        key(Qt::Key_Home);
        for (qsizetype cell = 0; cell < cells.size(); ++cell) {
            for (const QChar c : cells.at(cell)) {
                QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid();
                // A Chinese character comes as the text of a key without a code.
                if (c.unicode() < 128)
                    QTest::keyClicks(target, QString(c));
                else
                    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), {});
            }
            key(cell + 1 < cells.size() ? Qt::Key_Tab : leave);
        }
    }

    // The visible columns' field names and, per row, their texts as the
    // grid shows them (rows in the order of their texts).
    QStringList shownFields()
    {
        QStringList names;
        for (int i = 0; i < grid().Columns().Count(); ++i)
            if (grid().Columns()[i].Visible())
                names << grid().Columns()[i].FieldName();
        return names;
    }
    QList<QStringList> shownRows()
    {
        db::DataSet &rows = *grid().DataSet();
        QList<QStringList> texts;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList row;
            for (const QString &name : shownFields())
                row << rows.fieldByName(name).displayText();
            texts << row;
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    QString footer(const QString &fieldName)
    {
        for (int i = 0; i < grid().Columns().Count(); ++i)
            if (grid().Columns()[i].FieldName() == fieldName)
                return grid().Columns()[i].Footer().Value();
        return {};
    }

    TableScene scene;
    int staffTable = 0;
};

} // namespace

TEST_F(MainWindowEndToEnd, RowsTypedIntoTheGridAreMatchedCalculatedSavedAndFoundAfterReopening)
{
    // No dialog but the file chooser's is expected from here on.
    ui::ModalScript dialogs([](QDialog &) { return int(QDialog::Rejected); });
    openSystem();
    EXPECT_EQ(Unit_Initialize::CurTableName, departments); // the first table is shown

    clickTable(staff);
    EXPECT_EQ(shownFields(), QStringList({QStringLiteral("姓名"), QStringLiteral("名称"), QStringLiteral("数量"),
                                          QStringLiteral("单价"), QStringLiteral("金额")}));
    window().Row_Append->trigger();
    // The first row's last cell is left for the next column, the second's for the row above.
    typeRow({QStringLiteral("张三"), QStringLiteral("01"), QStringLiteral("3"), QStringLiteral("2.5")}, Qt::Key_Tab);
    EXPECT_EQ(footer(QStringLiteral("金额")), QStringLiteral("7.5")); // the calculated column's total follows
    window().RowAppend_ToolButton->click();
    typeRow({QStringLiteral("李四"), QStringLiteral("02"), QStringLiteral("4"), QStringLiteral("10")}, Qt::Key_Up);

    QList<QStringList> typed = {
        {QStringLiteral("张三"), QStringLiteral("财务"), QStringLiteral("3"), QStringLiteral("2.5"),
         QStringLiteral("7.5")},
        {QStringLiteral("李四"), QStringLiteral("人事"), QStringLiteral("4"), QStringLiteral("10"),
         QStringLiteral("40")},
    };
    std::sort(typed.begin(), typed.end());
    EXPECT_EQ(shownRows(), typed);
    EXPECT_EQ(footer(QStringLiteral("数量")), QStringLiteral("7"));
    EXPECT_EQ(footer(QStringLiteral("金额")), QStringLiteral("47.5"));
    EXPECT_TRUE(grid().Modified());

    const qsizetype boxesBefore = scene.messages().messages().size();
    scene.messages().answer(ui::Button::Yes);
    window().SaveTable->trigger();
    ASSERT_EQ(scene.messages().messages().size(), boxesBefore + 1);
    EXPECT_EQ(scene.messages().messages().last().text, QStringLiteral("是否保存“工资”的数据？"));
    EXPECT_FALSE(grid().Modified());

    openSystem();
    clickTable(staff);
    EXPECT_EQ(shownRows(), typed);
    std::map<QString, std::pair<QString, double>> stored; // by name: the department key and the amount
    for (const auto &row : scene.system.dbfConnection()
                               .query(QStringLiteral("select `姓名`, `部门`, `金额` from `职工`"))
                               .rows)
        stored[row.at(0).toString()] = {row.at(1).toString(), row.at(2).toDouble()};
    EXPECT_EQ(stored, (std::map<QString, std::pair<QString, double>>{
                          {QStringLiteral("张三"), {QStringLiteral("01"), 7.5}},
                          {QStringLiteral("李四"), {QStringLiteral("02"), 40.0}}}));
    EXPECT_EQ(dialogs.shown(), QStringList());
    for (const ui::Message &box : scene.messages().messages())
        EXPECT_EQ(box.text, QStringLiteral("是否保存“工资”的数据？")) << "an unexpected box";
}
