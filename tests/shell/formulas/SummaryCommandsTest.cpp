// The summary commands through their handlers on the real main window, the
// dialogs played by scripts: the refusals of 报表汇总 that write nothing,
// 数据汇总's warning, and a deletion that a report stops.
#include "tests/shell/formulas/FormulasScene.h"

#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_SumCalc.h"
#include "shell/formulas/Unit_SumSetup.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// One choice of the user that must be refused. message is the beginning of the expected text, not
// necessarily the whole of it.
struct Refusal {
    const char *name;
    const char *summaryName;
    bool groupField;
    QString message;
};
// Found by GoogleTest through the type's namespace, so that a failing case is reported by its name
// and not as the bytes of the struct.
void PrintTo(const Refusal &c, std::ostream *out) { *out << c.name; }

class SummaryRefusal : public ::testing::TestWithParam<Refusal> {};

// Makes the choices of the case, confirms them and then looks at the places a summary leaves
// traces in: the folder, the table Collect and the list in memory.
TEST_P(SummaryRefusal, WritesNothing)
{
    FormulasScene scene(false);
    ui::ModalScript user([&](QDialog &dialog) {
        auto &setup = static_cast<TForm_SumSetup &>(dialog);
        setup.FormActivate();
        if (GetParam().groupField)
            checkItem(*setup.Group_CheckListBox, QStringLiteral("部门名称"));
        setup.CollectName_Edit->setText(QString::fromUtf8(GetParam().summaryName));
        setup.GroupOk_ButtonClick();
        return int(QDialog::Rejected);
    });
    // Listed once the scene is complete, so the tables' own files are in both lists and a
    // difference can come from the command alone.
    const QStringList filesBefore = QDir(scene.system.folder()).entryList(QDir::Files);
    scene.run(&TForm_Tablinum::CollectModeClick);
    // Stops here when no message came, because front() below needs one.
    ASSERT_EQ(scene.messageTexts().size(), 1);
    EXPECT_TRUE(scene.messageTexts().front().startsWith(GetParam().message)) << scene.messageTexts().front().toStdString();
    EXPECT_EQ(QDir(scene.system.folder()).entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(scene.system.connection().query(QStringLiteral("select * from Collect")).rows.empty());
    EXPECT_TRUE(Unit_Initialize::CollectList.isEmpty());
}

// Each case has one thing wrong. The first has a usable name but no group field; the others tick
// 部门名称 and fail by their name. 部门 and 工资明细 are names of tables the scene has already created, one
// a data table and one a field table, and a summary under either name would collide with it.
INSTANTIATE_TEST_SUITE_P(
    Choices, SummaryRefusal,
    ::testing::Values(Refusal{"no group field", "汇总", false, TForm_SumSetup::noGroupField},
                      Refusal{"no name", "", true, TForm_SumSetup::noName},
                      Refusal{"a data table", "部门", true, TForm_SumSetup::tableName},
                      Refusal{"a field table", "工资明细", true, TForm_SumSetup::tableName},
                      Refusal{"a path", "../汇总", true, QString()},
                      Refusal{"a keyword", "select", true, QString()}),
    casenames::CaseName());

// Defines the summary 部门汇总 by 部门名称 in the dialog as a user does.
void defineByDepartment(FormulasScene &scene)
{
    // No condition is set, so the dialog's default of taking all data applies.
    ui::ModalScript user([&](QDialog &dialog) {
        auto &setup = static_cast<TForm_SumSetup &>(dialog);
        setup.FormActivate();
        checkItem(*setup.Group_CheckListBox, QStringLiteral("部门名称"));
        setup.CollectName_Edit->setText(QStringLiteral("部门汇总"));
        setup.GroupOk_ButtonClick();
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::CollectModeClick);
}

// Gives the entries in the list's order, either the whole list or the ticked ones.
QStringList texts(const QListWidget &list, bool checkedOnly)
{
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        if (!checkedOnly || list.item(i)->checkState() == Qt::Checked)
            shown << list.item(i)->text();
    return shown;
}

// Looks at the dialog before anything has been chosen. 部门名称 is not a field of 工资: it is offered
// because 部门编号 is matched to it, and it stands right behind that field. The fields of 工资明细 are not
// offered, just their owner 明细.
TEST(SummarySetup, OpensWithTheFieldListsSymbolsAndUncheckedReport)
{
    FormulasScene scene(false);
    ui::ModalScript user([&](QDialog &dialog) {
        auto &setup = static_cast<TForm_SumSetup &>(dialog);
        setup.FormActivate();
        EXPECT_EQ(texts(*setup.Group_CheckListBox, false),
                  QStringList({"姓名", "部门编号", "部门名称", "奖金", "补贴", "合计", "明细"}));
        EXPECT_TRUE(texts(*setup.Group_CheckListBox, true).isEmpty());
        // The three number fields of the table start out ticked for summing.
        EXPECT_EQ(texts(*setup.Sum_CheckListBox, true), QStringList({"奖金", "补贴", "合计"}));
        QStringList symbols;
        for (int i = 0; i < setup.Queto_ComboBox->count(); ++i)
            symbols << setup.Queto_ComboBox->itemText(i);
        EXPECT_EQ(symbols, QStringList({"(", ")"}));
        EXPECT_TRUE(setup.Group_RadioButton->isChecked());
        EXPECT_TRUE(setup.Sum_RadioButton->isChecked());
        EXPECT_TRUE(setup.AllData_RadioButton->isChecked());
        // Without a report there is nothing to preview or adjust, so both buttons start disabled
        // while the box itself can be ticked.
        EXPECT_FALSE(setup.AutoReport_CheckBox->isChecked());
        EXPECT_TRUE(setup.AutoReport_CheckBox->isEnabled());
        EXPECT_FALSE(setup.PrintPreview_Button->isEnabled());
        EXPECT_FALSE(setup.Adujst_Button->isEnabled());
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::CollectModeClick);
    // Proves that the dialog was opened. Without this the expectations inside the script could be
    // skipped and the test would still pass.
    EXPECT_EQ(user.shown(), QStringList({QStringLiteral("Form_SumSetup")}));
}

// Fills the positions 1 to 999 so that the next summary finds none free.
TEST(SummarySetup, WithEveryPositionTakenNothingIsWritten)
{
    FormulasScene scene(false);
    // The rows belong to 部门 while the summary is defined for 工资, so the test also shows that the
    // tables of a system share one range of positions.
    for (int position = 1; position <= 999; ++position)
        scene.system.insert(QStringLiteral("Collect"),
                            {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("CollectTableName"),
                             QStringLiteral("CTPosition")},
                            {SystemFixture::systemNumber, scene.departmentTable, QStringLiteral("别%1").arg(position), position});
    defineByDepartment(scene);
    EXPECT_EQ(scene.messageTexts(), QStringList({TForm_SumSetup::noPosition}));
    // The refusal must come before the table is made, or a file without its row in Collect would
    // stay behind.
    EXPECT_FALSE(QFileInfo::exists(QDir(scene.system.folder()).filePath(QStringLiteral("部门汇总.dbf"))));
    EXPECT_TRUE(Unit_Initialize::CollectList.isEmpty());
}

// Here the failure comes from the engine and not from a check of the dialog. The grouping by 部门名称
// needs the table 部门, and with its file removed the statement fails when it runs.
TEST(SummarySetup, AStatementTheEngineRefusesLeavesNoCollectRow)
{
    FormulasScene scene(false);
    // The match table's file is gone: the joined statement cannot run.
    ASSERT_TRUE(QFile::remove(QDir(scene.system.folder()).filePath(QStringLiteral("部门.dbf"))));
    defineByDepartment(scene);
    ASSERT_EQ(scene.messages().messages().size(), 1);
    // The text is the engine's own, so the test asks for no exact wording, just that it does not
    // report success.
    EXPECT_NE(scene.messageTexts().front(), TForm_SumSetup::finished);
    // The failed statement must leave neither a row, nor an entry in the list, nor a node, since
    // each of them would point to a table that does not exist.
    EXPECT_TRUE(scene.system.connection().query(QStringLiteral("select * from Collect")).rows.empty());
    EXPECT_TRUE(Unit_Initialize::CollectList.isEmpty());
    EXPECT_EQ(scene.node({QStringLiteral("汇总表"), QStringLiteral("部门汇总")}), nullptr);
}

// Two summaries are recorded, one for each table. The dialog is opened on 工资 and must not offer
// the one of 部门.
TEST(SummaryCalculation, WarnsWhenNothingIsCheckedAndListsOnlyTheTablesSummaries)
{
    FormulasScene scene(false);
    scene.system.addCollect(scene.departmentTable, QStringLiteral("别表汇总"));
    scene.system.addCollect(scene.payTable, QStringLiteral("工资汇总"));
    QStringList listed;
    ui::ModalScript user([&](QDialog &dialog) {
        auto &calculation = static_cast<TForm_SumCalc &>(dialog);
        calculation.FormActivate();
        for (int i = 0; i < calculation.Sum_CheckListBox->count(); ++i)
            listed << calculation.Sum_CheckListBox->item(i)->text();
        // Pressed with nothing ticked, which brings the warning.
        calculation.BitBtn1Click();
        return int(QDialog::Rejected);
    });
    scene.run(&TForm_Tablinum::Data_GatherClick);
    EXPECT_EQ(listed, QStringList({QStringLiteral("工资汇总")}));
    EXPECT_EQ(scene.messageTexts(), QStringList({TForm_SumCalc::noSelection}));
    // The command is logged although no summary was calculated.
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("数据汇总")), 1);
}

// Sets up a summary by hand, with its row, its table, its entry and its node, and a report that
// refers to it. The deletion has to stop before it touches any of these.
TEST(DeleteCollect, ASummaryTableThatAReportUsesStaysWhole)
{
    FormulasScene scene(false);
    const int collect = scene.system.addCollect(scene.payTable, QStringLiteral("工资汇总"));
    scene.system.dbfConnection().execute(QStringLiteral("create table 工资汇总 (记录数 Integer)"));
    // CTableID holds the key of the row in Collect, which is what ties the report to the summary.
    scene.system.connection().execute(
        QStringLiteral("insert into ReportName (SystemNumber, TableNumber, CTableID, ReportName) values (?, ?, ?, ?)"),
        {SystemFixture::systemNumber, scene.payTable, collect, QStringLiteral("汇总报表")});
    // The tree is built again after the list has its new entry, so that there is a node to select.
    Unit_Initialize::CollectList << QStringLiteral("工资汇总");
    scene.window().BuildDirectoryTree();
    scene.select({QStringLiteral("汇总表"), QStringLiteral("工资汇总")});
    scene.run(&TForm_Tablinum::Delete_CollectClick);
    // The refusal is the one message shown, so the user is not asked to confirm first.
    EXPECT_EQ(scene.messageTexts(), QStringList({QStringLiteral("与“工资汇总”汇总表相关的报表正在使用,无法删除该汇总表！")}));
    EXPECT_TRUE(QFileInfo::exists(QDir(scene.system.folder()).filePath(QStringLiteral("工资汇总.dbf"))));
    EXPECT_EQ(scene.system.connection().query(QStringLiteral("select * from Collect")).rows.size(), 1u);
    EXPECT_EQ(Unit_Initialize::CollectList, QStringList({QStringLiteral("工资汇总")}));
    // A refused deletion is not logged, unlike the summary calculation that ran with nothing
    // ticked.
    EXPECT_EQ(FormulasScene::logged(QStringLiteral("删除汇总表")), 0);
}

} // namespace
