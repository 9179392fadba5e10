// A new user's first steps, end to end on the real main window over a fresh
// program folder, every command run from its menu item: log in, make a
// system, make a table with a field of each kind in the designer's window,
// append rows of every kind (a picture written through the data set), save,
// rename the table, change it (a field added, one renamed), open the system
// again and find every row and value; then delete the table and the system
// and find nothing of them left behind.
#include "tests/shell/tables/TableCommandsScene.h"

#include "shell/system/Form_DeleteSystem.h"
#include "shell/system/Form_NewSystem.h"
#include "shell/system/Unit_InputBox.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Unit_Initialize;

// The image is encoded in memory, so the test needs no picture file. The bytes are made once for
// the entered row, and the copy in that row is what the reopened table's picture is compared with.
QByteArray picture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The search goes through all levels of the tree and wants exactly one hit, so a table must not
// share its text with another node. ASSERT_EQ leaves only this helper: the calling test goes on,
// and its own check of the grid has to stop it.
void selectNode(TForm_Tablinum &window, const QString &text)
{
    const QList<QTreeWidgetItem *> nodes =
        window.Directory_TreeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1) << text.toStdString();
    window.Directory_TreeView->setCurrentItem(nodes.front());
}

void makeSystem(TForm_Tablinum &window, const QString &name, const QString &folder)
{
    // The script has to exist before the menu item is triggered, because the dialog is opened and
    // answered inside trigger(). It returns the dialog's own result, so a refused name or folder
    // is not reported as accepted.
    ui::ModalScript user([&](QDialog &dialog) {
        auto &newSystem = dynamic_cast<TForm_NewSystem &>(dialog);
        newSystem.FormActivate();
        newSystem.System_Edit->setText(name);
        newSystem.SystemPath_Edit->setText(folder);
        newSystem.Ok_ButtonClick();
        return newSystem.result();
    });
    window.CreateSystem->trigger();
}

// One row as the user enters it: values by field name.
using Row = std::map<QString, db::Value>;

// The grid's rows by their row keys, each with the fields named.
std::map<qint64, Row> shownRows(db::DataSet &grid, const QStringList &fields)
{
    // Keying by RowID makes the comparison independent of the order in which the grid shows its
    // rows. The walk moves the grid's cursor and leaves it behind the last row.
    std::map<qint64, Row> rows;
    for (grid.first(); !grid.eof(); grid.next()) {
        Row &row = rows[grid.fieldByName(QStringLiteral("RowID")).asInteger()];
        for (const QString &field : fields)
            row[field] = grid.fieldByName(field).value();
    }
    return rows;
}

// The stages build on each other: the row keys collected while entering data are looked up again
// after the rename, the change of structure and the reopening. ASSERT marks the results without
// which the later stages would mean nothing.
TEST(FirstSteps, AFreshSystemAndTableLiveThroughRenameChangeAndReopenThenLeaveNothingBehind)
{
    MainWindowFixture main;
    // The designer has to be in the program folder before the first table command, since the
    // program loads it from there.
    designer::install(main.programFolder());
    TForm_Tablinum &window = main.window();

    makeSystem(window, QStringLiteral("工资"), QStringLiteral("gz"));
    ASSERT_EQ(CurSystemName, QStringLiteral("工资"));
    const QString systemFolder = QDir(main.programFolder()).filePath(QStringLiteral("gz"));

    // Counts both showings of the designer, 1 after the new table and 2 after the change, so a
    // command that opened no window is noticed.
    int designerShown = 0;
    {
        ui::ModalScript user([&](QDialog &dialog) {
            ++designerShown;
            designer::control<QLineEdit>(dialog, "TableName_Edit").setText(QStringLiteral("职工"));
            designer::addField(dialog, QStringLiteral("姓名"), QStringLiteral("字符型"));
            // The width goes to the selected field, and addField leaves the new one selected. This
            // line therefore has to stand before the next addField, or the 8 would go to another
            // field.
            designer::control<QSpinBox>(dialog, "FieldWidth_SpinBox").setValue(8);
            designer::addField(dialog, QStringLiteral("生日"), QStringLiteral("日期型"));
            designer::addField(dialog, QStringLiteral("照片"), QStringLiteral("图片型"));
            designer::addField(dialog, QStringLiteral("年龄"), QStringLiteral("整数型"));
            designer::addField(dialog, QStringLiteral("在职"), QStringLiteral("逻辑型"));
            designer::addField(dialog, QStringLiteral("简历"), QStringLiteral("备注型"));
            designer::addField(dialog, QStringLiteral("工资"), QStringLiteral("实数型"));
            return designer::confirm(dialog);
        });
        window.Table_add->trigger();
        ASSERT_EQ(designerShown, 1);
    }
    ASSERT_EQ(TableList, QStringList{QStringLiteral("职工")});

    selectNode(window, QStringLiteral("职工"));
    TADOXQuery *grid = window.GridQuery.get();
    ASSERT_TRUE(grid->isActive());
    // The first row has a value of every kind, with a line break in the memo. The second takes the
    // edges: no picture, a false that must not turn into null, and a negative fraction.
    const std::vector<Row> entered = {
        {{QStringLiteral("姓名"), QStringLiteral("张三")},
         {QStringLiteral("生日"), QDate(1990, 5, 17)},
         {QStringLiteral("照片"), picture()},
         {QStringLiteral("年龄"), qint64(34)},
         {QStringLiteral("在职"), true},
         {QStringLiteral("简历"), QStringLiteral("一九九〇年生，\n二〇一二年入职。")},
         {QStringLiteral("工资"), 1234.56}},
        {{QStringLiteral("姓名"), QStringLiteral("李四")},
         {QStringLiteral("生日"), QDate(1985, 12, 1)},
         {QStringLiteral("照片"), db::Value()},
         {QStringLiteral("年龄"), qint64(39)},
         {QStringLiteral("在职"), false},
         {QStringLiteral("简历"), QStringLiteral("调入")},
         {QStringLiteral("工资"), -0.5}},
    };
    std::map<qint64, Row> expected;
    for (const Row &row : entered) {
        window.Row_Append->trigger();
        for (const auto &[field, value] : row)
            grid->fieldByName(field).setValue(value);
        // Values set through the data set bypass the grid's editor, so the grid is told by hand
        // that there is something to save.
        window.Main_DBGrid->SetModified(true);
        // RowID can be read before the row is saved, and the test expects the same key after
        // everything that follows.
        expected[grid->fieldByName(QStringLiteral("RowID")).asInteger()] = row;
    }
    window.SaveTable->trigger();
    // One box for two rows: appending the second row must not ask about the first.
    ASSERT_EQ(main.messages().messages().size(), 1);
    EXPECT_EQ(main.messages().messages()[0].text, QStringLiteral("是否保存“工资”的数据？"));

    {
        ui::ModalScript user([](QDialog &dialog) {
            dynamic_cast<TForm_InputBox &>(dialog).InputBox_Edit->setText(QStringLiteral("员工"));
            return int(QDialog::Accepted);
        });
        window.Table_ReName->trigger();
    }
    ASSERT_EQ(TableList, QStringList{QStringLiteral("员工")});
    {
        ui::ModalScript user([&](QDialog &dialog) {
            ++designerShown;
            designer::selectField(dialog, 0);
            designer::control<QLineEdit>(dialog, "FieldName_Edit").setText(QStringLiteral("名字"));
            designer::addField(dialog, QStringLiteral("部门"), QStringLiteral("字符型"));
            return designer::confirm(dialog);
        });
        window.Table_Modify->trigger();
        ASSERT_EQ(designerShown, 2);
    }
    // The expectation follows the change of structure: the value of 姓名 moves to 名字 and the added
    // 部门 is null in the old rows, which makes 8 fields out of 7.
    for (auto &[key, row] : expected) {
        row[QStringLiteral("名字")] = row.extract(QStringLiteral("姓名")).mapped();
        row[QStringLiteral("部门")] = db::Value();
    }

    // Opening the system again makes the values come from what was stored, not from the grid that
    // took them in.
    ASSERT_TRUE(window.OpenSystem(QStringLiteral("./gz"), QStringLiteral("工资")));
    selectNode(window, QStringLiteral("员工"));
    // The query is fetched again rather than used through the pointer taken before the reopening.
    grid = window.GridQuery.get();
    ASSERT_TRUE(grid->isActive());
    QStringList fields;
    for (const auto &[field, value] : expected.begin()->second)
        fields << field;
    const std::map<qint64, Row> shown = shownRows(*grid, fields);
    // Sizes are compared first, because at() below throws for a row key that is not there.
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto &[key, row] : expected) {
        for (const auto &[field, value] : row) {
            SCOPED_TRACE(field.toStdString());
            const db::Value &found = shown.at(key).at(field);
            // An empty string read back counts as null, so the new 部门 may come back either way. In
            // the other direction, an entered value that comes back empty fails here.
            EXPECT_EQ(db::isNull(found) || (found.typeId() == QMetaType::QString && found.toString().isEmpty()),
                      db::isNull(value));
            if (!db::isNull(value)) {
                EXPECT_EQ(found, value) << found.toString().toStdString();
            }
        }
    }
    // Still the one question from the save: rename, change and reopening went through without a
    // box.
    EXPECT_EQ(main.messages().messages().size(), 1);

    window.Table_Delete->trigger();
    EXPECT_TRUE(TableList.isEmpty());
    // The table's data file and its memo companion are gone; what stays is the store and the
    // system file.
    EXPECT_EQ(QDir(systemFolder).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Data.mdb"), QStringLiteral("工资.dbs")}));

    // The open system cannot be deleted: the user makes another one first.
    makeSystem(window, QStringLiteral("练习"), QStringLiteral("lx"));
    ASSERT_EQ(CurSystemName, QStringLiteral("练习"));
    {
        ui::ModalScript user([](QDialog &dialog) {
            auto &deletion = dynamic_cast<TForm_DeleteSystem &>(dialog);
            deletion.FormActivate();
            // If the system is not listed exactly once, nothing is selected here and the checks
            // after the command report the failure.
            const QList<QTreeWidgetItem *> rows =
                deletion.System_ListView->findItems(QStringLiteral("工资"), Qt::MatchExactly, 0);
            if (rows.size() == 1)
                deletion.System_ListView->setCurrentItem(rows.front());
            deletion.Button1Click();
            // The button's handler does the deleting, so the dialog can then be left with
            // Rejected.
            return int(QDialog::Rejected);
        });
        window.Delete_System->trigger();
    }

    EXPECT_FALSE(QFileInfo::exists(systemFolder));
    EXPECT_TRUE(
        db::Connection(SysConnStr)
            .query(QStringLiteral("select SystemNumber from [System] where SystemName = ?"), {QStringLiteral("工资")})
            .rows.empty());
    // The whole program folder is searched, because a remnant might lie outside the system folder.
    // next() returns the full path, so "/gz" catches the folder, everything below it and names
    // beginning with gz.
    QStringList leftBehind;
    for (QDirIterator entry(main.programFolder(), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
         entry.hasNext();) {
        const QString name = entry.next();
        if (name.contains(QStringLiteral("职工")) || name.contains(QStringLiteral("员工")) ||
            name.contains(QStringLiteral("工资")) || name.contains(QStringLiteral("/gz")))
            leftBehind << name;
    }
    EXPECT_TRUE(leftBehind.isEmpty()) << leftBehind.join(u' ').toStdString();
}

} // namespace
