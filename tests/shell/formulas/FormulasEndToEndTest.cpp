// The road of a user through recalculation and summaries on the real main
// window, every command chosen from its menu item and every dialog played
// by a script: the stored formula 合计=工资.奖金+工资.补贴 under 奖金>100
// calculated over the table and saved; a summary by 部门名称 under the
// condition 姓名 = AbC, its file read back by Debian's python3-dbf; rows
// changed and the summary run again, giving what a fresh definition gives;
// and the summary deleted with everything of it.
#include "tests/shell/formulas/FormulasScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_CalcExpression.h"
#include "shell/formulas/Unit_SumCalc.h"
#include "shell/formulas/Unit_SumSetup.h"
#include "tests/dbf/DbfTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Takes the path of a dbf file as its argument and prints one JSON array, the field names first
// and then the records. Values become trimmed text, so a number is compared as "150.0", and None
// stays a JSON null. ensure_ascii=False leaves the Chinese names readable.
const QString printRecords = QStringLiteral(R"(
import dbf, json, sys
table = dbf.Table(sys.argv[1])
table.open()
print(json.dumps([table.field_names] + [[str(value).strip() if value is not None else None for value in record]
                                        for record in table], ensure_ascii=False))
table.close()
)");

// The summary's file as python3-dbf reads it: its field names, then its records.
QJsonArray readBack(FormulasScene &scene, const QString &summary)
{
    // The summary is a dbf file in the system's folder, so a second, independent reader can be
    // given its plain path.
    const std::optional<QByteArray> printed =
        dbftest::runPythonDbf(printRecords, {QDir(scene.system.folder()).filePath(summary + QStringLiteral(".dbf"))});
    // The failure is recorded without stopping the test, and the empty array returned here then
    // fails the caller's comparison too.
    if (!printed) {
        ADD_FAILURE() << "Debian's python3-dbf is not installed";
        return {};
    }
    // Output that is no valid JSON gives an empty array, which shows up as a failed comparison and
    // not as a crash.
    return QJsonDocument::fromJson(*printed).array();
}

// Reads a table through the program's own engine and makes one text of each row, such as
// "人事|1050|5|null". The rows keep the order the engine returns them in, so comparing two tables
// compares their order as well. It serves the data table 工资 as well as the summaries.
QStringList summaryRows(FormulasScene &scene, const QString &summary)
{
    QStringList rows;
    // The name is joined into the statement because a table name cannot be a bound parameter.
    for (const auto &row : scene.system.dbfConnection().query(QStringLiteral("select * from ") + summary).rows) {
        QStringList values;
        // Null is spelled out so that it differs from an empty text in the joined row.
        for (const db::Value &value : row)
            values << (db::isNull(value) ? QStringLiteral("null") : value.toString());
        rows << values.join(u'|');
    }
    return rows;
}

// Chooses the summary command from its menu item and plays the dialog. The script must exist
// before trigger(), because trigger() returns only once the modal dialog has closed.
void defineSummary(FormulasScene &scene, const QString &name)
{
    ui::ModalScript user([&](QDialog &dialog) {
        auto &setup = static_cast<TForm_SumSetup &>(dialog);
        // Activated by hand before the lists are searched and ticked below.
        setup.FormActivate();
        for (int i = 0; i < setup.Group_CheckListBox->count(); ++i)
            if (setup.Group_CheckListBox->item(i)->text() == QStringLiteral("部门名称"))
                setup.Group_CheckListBox->item(i)->setCheckState(Qt::Checked);
        // The condition is made in steps: the custom choice first, then field and content, and
        // Append_ButtonClick last, since it takes up what the two hold at that moment. The
        // comparison sign is left as the dialog offers it.
        setup.Custom_RadioButton->setChecked(true);
        setup.Field_ComboBox->setCurrentIndex(setup.Field_ComboBox->findText(QStringLiteral("姓名")));
        setup.Content_MaskEdit->setText(QStringLiteral("AbC"));
        setup.Append_ButtonClick();
        setup.CollectName_Edit->setText(name);
        setup.GroupOk_ButtonClick();
        // The summary has been made by GroupOk_ButtonClick by now. The code returned here just
        // ends the dialog.
        return int(QDialog::Rejected);
    });
    scene.window().CollectMode->trigger();
}

// One scene runs through the whole test, so the steps build on each other: the totals must be
// saved before the summary is made, and the second summary must come after the rows have changed.
TEST(FormulasEndToEnd, CalculatedSummarisedRunAgainAndDeleted)
{
    FormulasScene scene;
    TForm_Tablinum &window = scene.window();
    {
        // The braces end this script before defineSummary sets up its own.
        ui::ModalScript user([](QDialog &dialog) {
            auto &calculation = static_cast<TForm_CalcExpression &>(dialog);
            calculation.FormActivate();
            calculation.Button1Click();
            return calculation.result();
        });
        window.TablesData_Calculate->trigger();
    }
    ASSERT_EQ(scene.messageTexts(), QStringList({TForm_CalcExpression::finished}));
    // The calculation leaves its totals as unsaved changes of the grid. The summary is computed
    // from the table, so they have to be written first or 合计 would be missing from it.
    ASSERT_TRUE(window.WriteGridChanges());
    // Saving the totals changes rows but adds none: the scene's five people are still five.
    EXPECT_EQ(summaryRows(scene, QStringLiteral("工资")).size(), 5);

    scene.messages().answer(ui::Button::Ok);
    defineSummary(scene, QStringLiteral("部门汇总"));
    ASSERT_EQ(scene.messageTexts().last(), TForm_SumSetup::finished);
    const QJsonArray file = readBack(scene, QStringLiteral("部门汇总"));
    // The condition tells case apart: 财务 has AbC's 150 without the 200 of abc. 人事 has no total
    // because its bonus of 50 fails 奖金>100, so the formula never filled it. The third group is the
    // AbC without a department, 300 + 30 = 330.
    EXPECT_EQ(file, QJsonDocument::fromJson(R"([["部门名称","奖金","补贴","合计"],["财务","150.0","10.0","160.0"],)"
                                            R"(["人事","50.0","5.0",""],["","300.0","30.0","330.0"]])")
                        .array())
        << QJsonDocument(file).toJson().toStdString();
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList({QStringLiteral("部门汇总")}));
    ASSERT_NE(scene.node({QStringLiteral("汇总表"), QStringLiteral("部门汇总")}), nullptr);
    // Making the summary adds a node to the tree but leaves the user on the table.
    EXPECT_EQ(window.Directory_TreeView->currentItem()->text(0), FormulasScene::pay);
    // Defined again under its name, the summary keeps one row, one entry and one node.
    defineSummary(scene, QStringLiteral("部门汇总"));
    EXPECT_EQ(scene.system.connection()
                  .query(QStringLiteral("select * from Collect where CollectTableName = ?"), {QStringLiteral("部门汇总")})
                  .rows.size(),
              1u);
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList({QStringLiteral("部门汇总")}));
    EXPECT_EQ(scene.node({QStringLiteral("汇总表")})->childCount(), 1);

    // Rows change; running the summary again gives what a new definition gives.
    scene.system.dbfConnection().execute(QStringLiteral("update 工资 set 奖金 = 奖金 + 1000 where 姓名 = 'AbC'"));
    // This gives the AbC without a department to 财务, so the third group disappears. Both updates
    // go straight to the table and leave 合计 as it was calculated before.
    scene.system.dbfConnection().execute(QStringLiteral("update 工资 set 部门编号 = 'D1' where 部门编号 is null"));
    {
        ui::ModalScript user([](QDialog &dialog) {
            auto &calculation = static_cast<TForm_SumCalc &>(dialog);
            calculation.FormActivate();
            // 部门汇总 is the one summary of the table at this point, so it is entry 0. 新汇总 is defined
            // afterwards for that reason too.
            calculation.Sum_CheckListBox->item(0)->setCheckState(Qt::Checked);
            calculation.BitBtn1Click();
            return calculation.result();
        });
        window.Data_Gather->trigger();
    }
    EXPECT_EQ(scene.messageTexts().last(), TForm_SumCalc::finished);
    defineSummary(scene, QStringLiteral("新汇总"));
    EXPECT_EQ(summaryRows(scene, QStringLiteral("部门汇总")), summaryRows(scene, QStringLiteral("新汇总")));
    // 财务 now has 1150 + 1300 = 2450, 10 + 30 = 40 and the old totals 160 + 330 = 490. 人事 has 50 +
    // 1000 = 1050 and still no total.
    EXPECT_EQ(summaryRows(scene, QStringLiteral("部门汇总")),
              QStringList({"财务|2450|40|490", "人事|1050|5|null"}));
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("数据计算")), 1);
    // Three definitions were made: 部门汇总 twice and 新汇总 once.
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("设置汇总模式")), 3);
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("数据汇总")), 1);

    // An ordinary user's right on the summary goes with it.
    const int position = scene.system.connection()
                             .query(QStringLiteral("select CTPosition from Collect where CollectTableName = ?"),
                                    {QStringLiteral("部门汇总")})
                             .rows.at(0)
                             .at(0)
                             .toInt();
    // The position is the summary's place in a user's string of rights, counted from 1. The string
    // inserted below has 1000 characters, so a position up to 999 lies inside it.
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 999);
    const db::Connection manager(scene.system.managerConnectionString());
    manager.execute(QStringLiteral("insert into SysUser (User_Name, User_Type, User_Pass, OperatItem) values (?, ?, ?, ?)"),
                    {QStringLiteral("张三"), QStringLiteral("1"), QString(), QString(255, u'1')});
    const db::Value user = manager.query(QStringLiteral("select User_ID from SysUser where User_Name = ?"),
                                         {QStringLiteral("张三")})
                               .rows.at(0)
                               .at(0);
    scene.system.connection().execute(
        QStringLiteral("insert into Operat (User_id, SystemNumber, OperatCollect) values (?, ?, ?)"),
        {user, SystemFixture::systemNumber, QString(1000, u'1')});

    // The deletion works on the node selected in the tree, and the answer to its question must be
    // ready before the command runs.
    scene.select({QStringLiteral("汇总表"), QStringLiteral("部门汇总")});
    scene.messages().answer(ui::Button::Yes);
    window.Delete_Collect->trigger();
    EXPECT_EQ(scene.messageTexts().last(), QStringLiteral("汇总表删除成功！"));
    EXPECT_FALSE(QDir(scene.system.folder()).entryList(QDir::Files).contains(QStringLiteral("部门汇总.dbf")));
    EXPECT_TRUE(scene.system.connection()
                    .query(QStringLiteral("select * from Collect where CollectTableName = ?"), {QStringLiteral("部门汇总")})
                    .rows.empty());
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList({QStringLiteral("新汇总")}));
    EXPECT_EQ(scene.node({QStringLiteral("汇总表"), QStringLiteral("部门汇总")}), nullptr);
    const QString rights = scene.system.connection()
                               .query(QStringLiteral("select OperatCollect from Operat where User_id = ?"), {user})
                               .rows.at(0)
                               .at(0)
                               .toString();
    // Positions count from 1 and characters from 0, hence the minus one.
    EXPECT_EQ(rights.at(position - 1), u'0');
    // Exactly one right was taken away, so the place of 新汇总 and the rest of the string are
    // untouched.
    EXPECT_EQ(rights.count(u'0'), 1);
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("删除汇总表")), 1);
}

} // namespace
