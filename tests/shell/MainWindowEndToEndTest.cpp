// The main road end to end on the real main window, shown offscreen: a
// program folder with a copy of the delivered manager database, the
// administrator logged in through the login dialog, a system made by the
// program's own routines opened through 打开系统, its staff table selected
// in the tree, two rows appended and typed into the grid key by key (a
// department key into the match column, a quantity and a price that the
// table's formula multiplies), saved through 保存数据表, and found again in
// the grid and in the table file once the system is opened anew. And the
// first row of an empty table, made by the grid itself when the user types
// into it, and the rows that every other way of the window makes, keyed
// and kept alike.
#include "tests/shell/TableScene.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "store/RowKeys.h"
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
#include <set>

namespace {

const QString staff = QStringLiteral("职工");
const QString departments = QStringLiteral("部门");
const QString visitors = QStringLiteral("来客"); // empty, without match columns or formulas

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
        visitorTable = system.createTable(
            visitors, {{QStringLiteral("姓名"), 0, 8}, {QStringLiteral("编号"), 0, 5}, {QStringLiteral("到访"), 6}});
        system.connection().execute(QStringLiteral("update TableInput set IsAutoNo = True, AutoInc = 1, "
                                                   "InsertZero = True where TableNumber = ? and FieldNumber = ?"),
                                    {visitorTable, scene.fieldNumber(visitorTable, QStringLiteral("编号"))});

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

    // A click on the grid's cell (grid coordinates: the indicator is column
    // 0, the titles row 0).
    void clickCell(int col, int row)
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().CellRect(col, row).center());
    }

    // 保存数据表, answered Yes.
    void save()
    {
        scene.messages().answer(ui::Button::Yes);
        window().SaveTable->trigger();
        ASSERT_FALSE(grid().Modified());
    }

    // The keys of the grid's rows; each must be registered for the table.
    std::set<qint32> shownKeys(int table)
    {
        db::DataSet &rows = *grid().DataSet();
        std::set<qint32> keys;
        for (int row = 0; row < rows.recordCount(); ++row) {
            const db::Value key = rows.valueAt(row, rows.fieldByName(QStringLiteral("RowID")).index());
            EXPECT_FALSE(db::isNull(key)) << "a row without a key";
            EXPECT_TRUE(RowKeys::SystemRowIDRegistry()->contains(key.toInt(), table)) << "an unregistered key";
            keys.insert(key.toInt());
        }
        EXPECT_EQ(keys.size(), size_t(rows.recordCount())) << "two rows share a key";
        return keys;
    }
    std::vector<std::vector<db::Value>> storedVisitors()
    {
        return scene.system.dbfConnection()
            .query(QStringLiteral("select `RowID`, `姓名`, `编号`, `到访` from `来客`"))
            .rows;
    }

    TableScene scene;
    int staffTable = 0;
    int visitorTable = 0;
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

TEST_F(MainWindowEndToEnd, TheFirstRowTypedIntoAnEmptyTableIsKeyedNumberedAndKeptAfterReopening)
{
    ui::ModalScript dialogs([](QDialog &) { return int(QDialog::Rejected); });
    openSystem();
    clickTable(visitors);
    ASSERT_TRUE(grid().DataSet()->isEmpty());

    clickCell(1, 1); // the name cell of the one empty row
    typeRow({QStringLiteral("王五")}, Qt::Key_Tab);
    const std::set<qint32> keys = shownKeys(visitorTable);
    save();

    openSystem();
    clickTable(visitors);
    EXPECT_EQ(shownKeys(visitorTable), keys);
    const auto stored = storedVisitors();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::set<qint32>{stored.front().at(0).toInt()}, keys);
    EXPECT_EQ(stored.front().at(1).toString(), QStringLiteral("王五"));
    EXPECT_EQ(stored.front().at(2).toString(), QStringLiteral("00001"));
    EXPECT_FALSE(db::isNull(stored.front().at(3))); // the logical column's default
    EXPECT_EQ(dialogs.shown(), QStringList());
}

namespace {

enum class Way { TypeIntoEmptyTable, ClickCheckBoxOfEmptyTable, AppendRow, InsertRow, DownPastLastRow };

struct WayCase {
    const char *name;
    Way way;
    bool storedRow; // the table holds one row before
    int madeRows;
};

void PrintTo(const WayCase &c, std::ostream *out) { *out << c.name; }

class RowMaking : public MainWindowEndToEnd, public ::testing::WithParamInterface<WayCase> {};

} // namespace

TEST_P(RowMaking, EveryRowMadeHasARegisteredKeyOfItsOwnAndIsKeptAfterReopening)
{
    const WayCase c = GetParam();
    if (c.storedRow)
        scene.system.appendRow(visitors, {{QStringLiteral("姓名"), QStringLiteral("甲")},
                                          {QStringLiteral("编号"), QStringLiteral("00041")}});
    ui::ModalScript dialogs([](QDialog &) { return int(QDialog::Rejected); });
    openSystem();
    clickTable(visitors);
    clickCell(1, 1);
    switch (c.way) {
    case Way::TypeIntoEmptyTable: typeRow({QStringLiteral("乙")}, Qt::Key_Tab); break;
    case Way::ClickCheckBoxOfEmptyTable: clickCell(3, 1); break;
    case Way::AppendRow: window().RowAppend_ToolButton->click(); break;
    case Way::InsertRow: window().RowInsert_ToolButton->click(); break;
    case Way::DownPastLastRow: key(Qt::Key_Down); break;
    }
    ASSERT_EQ(grid().DataSet()->recordCount(), int(c.storedRow) + c.madeRows);
    const std::set<qint32> keys = shownKeys(visitorTable);
    if (grid().Modified())
        save();

    openSystem();
    clickTable(visitors);
    std::set<qint32> stored;
    for (const auto &row : storedVisitors())
        stored.insert(row.at(0).toInt());
    EXPECT_EQ(stored, keys);
    EXPECT_EQ(shownKeys(visitorTable), keys);
    EXPECT_EQ(dialogs.shown(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RowMaking,
    ::testing::Values(WayCase{"TypingIntoTheEmptyTable", Way::TypeIntoEmptyTable, false, 1},
                      WayCase{"ClickingTheCheckBoxOfTheEmptyTable", Way::ClickCheckBoxOfEmptyTable, false, 1},
                      WayCase{"AppendRowCommand", Way::AppendRow, true, 1},
                      WayCase{"InsertRowCommand", Way::InsertRow, true, 1},
                      WayCase{"DownPastTheLastRowMakesNone", Way::DownPastLastRow, true, 0}),
    [](const ::testing::TestParamInfo<WayCase> &info) { return std::string(info.param.name); });
