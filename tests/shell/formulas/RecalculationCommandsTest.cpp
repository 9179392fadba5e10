// 数据计算 through its handler on the real main window, its dialog played by
// a script; and the field-table calculation dialog on a data set standing
// in for the field-table editor's rows.
#include "tests/shell/formulas/FormulasScene.h"

#include "TnGrid/DBGridPro.h"
#include "platform/db/Query.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/ProgressSeam.h"
#include "shell/formulas/Unit_CalcExpression.h"
#include "shell/formulas/Unit_CalcMemoTable.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

const QString calculateModule = QStringLiteral("数据计算");

// The grid's 合计 of every row by its key.
QMap<qint32, QString> totals(FormulasScene &scene)
{
    // Keyed by RowID, the totals can be compared whatever order the grid shows its rows in. Both
    // columns are read from the grid in the same row order, so index i means the same row in each.
    QMap<qint32, QString> byKey;
    const QStringList keys = scene.column(QStringLiteral("RowID"));
    const QStringList values = scene.column(QStringLiteral("合计"));
    for (qsizetype i = 0; i < keys.size(); ++i)
        byKey.insert(keys[i].toInt(), values[i]);
    return byKey;
}

// Runs the handler with the grid on a row in the middle, then checks the totals, the row the grid
// stands on, the unsaved state and the progress reported on the way.
TEST(TablesDataCalculate, FillsTheTotalOnlyWhereTheConditionHoldsAndComesBackToTheRow)
{
    FormulasScene scene;
    scene.grid().setRecNo(3);
    const QString rowBefore = scene.grid().fieldByName(QStringLiteral("RowID")).asString();
    ui::ProgressRecorder progress;
    QStringList listed;
    QString shownFormula;
    // Starts as true, the wrong answer, so that a script that never ran fails the check below.
    bool fieldTableGauge = true;
    ui::ModalScript user([&](QDialog &dialog) {
        auto &calculation = static_cast<TForm_CalcExpression &>(dialog);
        calculation.FormActivate();
        for (int i = 0; i < calculation.display.Column_ListBox->count(); ++i)
            listed << calculation.display.Column_ListBox->item(i)->text();
        shownFormula = calculation.display.Expression_Memo->toPlainText() + u'|' +
                       calculation.display.Condition_Memo->toPlainText();
        // isHidden() tells whether the gauge itself was hidden, whereas isVisible() would also be
        // false for a gauge in a window that is not shown.
        fieldTableGauge = !calculation.First_Gauge->isHidden();
        calculation.Button1Click();
        return calculation.result();
    });
    scene.run(&TForm_Tablinum::TablesData_CalculateClick);

    EXPECT_EQ(listed, QStringList({QStringLiteral("合计")}));
    // The scene stores the formula with numbers, as table.field. The dialog shows names in their
    // place and puts the field that receives the result in front in brackets.
    EXPECT_EQ(shownFormula, QStringLiteral("[合计]=工资.奖金+工资.补贴|工资.奖金>100"));
    EXPECT_FALSE(fieldTableGauge);
    EXPECT_EQ(scene.messageTexts(), QStringList({TForm_CalcExpression::finished}));
    // The sums are 150 + 10, 200 + 20, 300 + 30 and 120 + 1. The third row has a bonus of 50,
    // fails the condition and stays without a total.
    const QMap<qint32, QString> expected{{scene.rowKeys[0], "160"}, {scene.rowKeys[1], "220"}, {scene.rowKeys[2], ""},
                                         {scene.rowKeys[3], "330"}, {scene.rowKeys[4], "121"}};
    EXPECT_EQ(totals(scene), expected);
    EXPECT_EQ(scene.grid().fieldByName(QStringLiteral("RowID")).asString(), rowBefore);
    // The results stand in the grid as changes still to be saved; the handler does not write them
    // to the table itself.
    EXPECT_TRUE(scene.window().Main_DBGrid->Modified());
    ASSERT_FALSE(progress.steps().isEmpty());
    EXPECT_EQ(progress.steps().last().gauge, QStringLiteral("Second_Gauge"));
    // One step for each of the five rows, the row that fails the condition included.
    EXPECT_EQ(progress.steps().last().position, 5);
    EXPECT_EQ(progress.steps().last().maximum, 5);
    EXPECT_EQ(FormulasScene::logged(calculateModule), 1);
}

// With the group node 表 selected there is no table to calculate. The script is there to close a
// dialog that should not open, which would otherwise hold up the test.
TEST(TablesDataCalculate, DoesNothingWhileNoDataTableIsShown)
{
    FormulasScene scene;
    scene.select({QStringLiteral("表")});
    ui::ModalScript user([](QDialog &) { return int(QDialog::Rejected); });
    scene.run(&TForm_Tablinum::TablesData_CalculateClick);
    EXPECT_TRUE(user.shown().isEmpty());
    EXPECT_EQ(FormulasScene::logged(calculateModule), 0);
}

// The dialog is built and called directly, without being run as a modal one, so no script is
// needed. Its results must land in the data set handed to it and nowhere else.
TEST(CalcMemoTable, WritesTheSubFieldFormulasIntoTheEditorsRowsAndStaysOpen)
{
    FormulasScene scene(false);
    // The part before @ names the field 明细 in number form and the part after it the field 数量 of
    // its field table, so the formula reads 金额 = 数量 * 2.
    scene.addFormula(0, QStringLiteral("明细"), scene.amountSubField,
                     scene.reference(QStringLiteral("明细")) + u'@' + QString::number(scene.countSubField) + QStringLiteral("*2"));
    // A formula of the table itself, which this dialog has to pass over. If it ran, 合计 would
    // become 1 and differ from totalsBefore.
    scene.addFormula(1, QStringLiteral("合计"), {}, QStringLiteral("1"));
    for (const auto &[key, count] : {std::pair{1, 3.0}, std::pair{2, 4.5}})
        scene.system.appendRow(FormulasScene::details, {{QStringLiteral("FieldRowID"), scene.rowKeys[0]},
                                                        {QStringLiteral("MRowID"), key},
                                                        {QStringLiteral("数量"), count}});
    // The formulas and detail rows were added after the scene had opened 工资, so the table is left
    // and chosen again.
    scene.selectTable(FormulasScene::departments);
    scene.selectTable(FormulasScene::pay);
    ASSERT_TRUE(scene.grid().locate(QStringLiteral("RowID"), scene.rowKeys[0]));
    // The grid and the global row key are both set to the row that owns the detail rows.
    Unit_Initialize::CurRowID = scene.rowKeys[0];
    const QStringList totalsBefore = scene.column(QStringLiteral("合计"));

    db::Query editor(Unit_Initialize::DbfConnStr);
    editor.setSQL(QStringLiteral("select * from 工资明细 where FieldRowID = ?"));
    editor.parameters().add(scene.rowKeys[0]);
    // The lock mode is set before open(), as the data set is opened with it.
    editor.setLockMode(db::LockMode::BatchOptimistic);
    editor.open();
    ui::ProgressRecorder progress;
    TForm_CalcMemoTable dialog(&scene.window(), scene.window(), &editor, FormulasScene::details);
    dialog.FormActivate();
    dialog.Button1Click();

    QStringList amounts;
    for (editor.first(); !editor.eof(); editor.next())
        amounts << editor.fieldByName(QStringLiteral("金额")).asString();
    // 3 * 2 = 6 and 4.5 * 2 = 9.
    EXPECT_EQ(amounts, QStringList({"6", "9"}));
    EXPECT_EQ(scene.column(QStringLiteral("合计")), totalsBefore);
    EXPECT_EQ(scene.messageTexts(), QStringList({TForm_CalcExpression::finished}));
    // The gauge that 数据计算 keeps hidden is in use here.
    EXPECT_FALSE(dialog.First_Gauge->isHidden());
    // The result is still 0 and not Accepted: calculating does not confirm the dialog.
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(progress.steps().isEmpty());
    EXPECT_EQ(progress.steps().last().position, 2);
}

} // namespace
