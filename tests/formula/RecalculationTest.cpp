// The recalculation loops over a data table's rows and its field tables'
// rows, on a system made by the program's own routines.
#include "formula/Recalculation.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"
#include "tests/support/SystemFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds one formula entry for the table 订单, putting the same expression and condition in both
// pairs of slots. Without a condition the formula applies to each row visited.
Unit_DM::TablesExpressionList formula(const QString &target, const QString &expression, const QString &condition = {})
{
    return {target, QStringLiteral("订单"), expression, condition, expression, condition, QStringLiteral("0")};
}

// Each test gets a fresh system with three order rows, their field-table rows and a grid open on
// the orders. The callbacks in run record what the loops do in writes and gauge, and the cursor
// and CurRowID start at values the loops must put back.
class Recalculation : public ::testing::Test {
protected:
    Recalculation()
    {
        orders = system.createTable(QStringLiteral("订单"), {{QStringLiteral("名称"), 0, 10},
                                                             {QStringLiteral("明细"), 0, 10},
                                                             {QStringLiteral("备注"), 0, 10},
                                                             {QStringLiteral("奖金"), 8, 10, 2},
                                                             {QStringLiteral("合计"), 8, 10, 2},
                                                             {QStringLiteral("倍数"), 8, 10, 2}});
        // The field tables are attached to their owning fields by number, so both numbers are
        // looked up once the table exists.
        const int details = TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, orders, QStringLiteral("明细"));
        const int notes = TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, orders, QStringLiteral("备注"));
        system.createMemoTable(orders, details, QStringLiteral("订单明细"),
                               {{QStringLiteral("数量"), 8, 10, 2}, {QStringLiteral("金额"), 8, 10, 2}});
        system.createMemoTable(orders, notes, QStringLiteral("订单备注"), {{QStringLiteral("金额"), 8, 10, 2}});
        // The bonuses lie on both sides of the condition "over 100" used below, and the total
        // starts at 7 so that a row left alone can be told from a computed one.
        const std::pair<int, double> rows[] = {{1, 50}, {2, 150}, {3, 200}};
        for (const auto &[key, bonus] : rows)
            system.appendRow(QStringLiteral("订单"), {{QStringLiteral("RowID"), key}, {QStringLiteral("奖金"), bonus},
                                                      {QStringLiteral("合计"), 7.0}});
        // MRowID is unique per owner row only: owners 1 and 2 both have a row 1.
        const std::tuple<int, int, double> detailRows[] = {{1, 1, 2}, {2, 1, 3}, {1, 2, 5}};
        // Owner 3 gets no detail row, and the rows are not stored in owner order, which is why
        // fileRows sorts them.
        for (const auto &[owner, key, count] : detailRows)
            system.appendRow(QStringLiteral("订单明细"), {{QStringLiteral("FieldRowID"), owner},
                                                          {QStringLiteral("MRowID"), key},
                                                          {QStringLiteral("数量"), count}});
        // This row has no 金额, so an empty text there later proves that formulas for the other
        // field table, which has a sub-field of the same name, did not reach it.
        system.appendRow(QStringLiteral("订单备注"), {{QStringLiteral("FieldRowID"), 1}, {QStringLiteral("MRowID"), 1}});
        system.makeCurrent(orders);
        // 99 is no RowID of the three rows, so a value left behind by a loop would show.
        Unit_Initialize::CurRowID = 99;

        // Opened after the rows are stored, so that the grid holds all three, and with the lock
        // mode set before the opening.
        grid.setSQL(QStringLiteral("select * from 订单"));
        grid.setLockMode(db::LockMode::BatchOptimistic);
        grid.open();
        // Row 2 is neither the first nor the last, so a loop that leaves the cursor at either end
        // is noticed.
        grid.setRecNo(2);
        run.tableName = QStringLiteral("订单");
        run.dbfConnection = system.dbfConnectionString();
        // Read from the system's own tables, so both field tables must have been created by now.
        run.fieldTables = recalculation::FieldTablesOf(system.connectionString(), SystemFixture::systemNumber, orders);
        // Stands in for the program's writer: it counts the calls and sets the text as the field's
        // value, leaving the second argument unused. It captures this, so run must not outlive the
        // fixture.
        run.write = [this](db::DataSet &rows, const QString &, const QString &text, const QString &field) {
            ++writes;
            rows.fieldByName(field).setValue(text);
        };
        run.tableGauge = [this](int position, int maximum) { gauge << QStringLiteral("%1/%2").arg(position).arg(maximum); };
    }

    // "field|field|..." of every row of the rows, in their order.
    static QStringList rowTexts(db::DataSet &rows, const QStringList &fields)
    {
        // Reads by row index instead of moving the cursor, so expectCursorAndStateBack still holds
        // after it.
        QStringList texts;
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList values;
            for (const QString &field : fields)
                values << rows.textAt(row, rows.fieldByName(field).index());
            texts << values.join(u'|');
        }
        return texts;
    }
    // Reads through a query of its own, so it shows what has reached the file and not what the
    // grid holds. The fields are joined by commas without blanks, because the same text is split
    // into the names to look up.
    QStringList fileRows(const QString &table, const QString &fields)
    {
        db::Query file(system.dbfConnectionString());
        file.setSQL(QStringLiteral("select %1 from %2 order by FieldRowID, MRowID").arg(fields, table));
        file.open();
        return rowTexts(file, fields.split(u','));
    }
    // The three values are those the constructor set; the tests call this after normal and failed
    // runs alike.
    void expectCursorAndStateBack()
    {
        EXPECT_EQ(grid.recNo(), 2);
        EXPECT_FALSE(grid.controlsDisabled());
        EXPECT_EQ(Unit_Initialize::CurRowID, 99);
    }

    // Must stay before grid, whose initializer asks system for the connection string; members are
    // made in the order of declaration.
    SystemFixture system;
    int orders = 0;
    db::Query grid{system.dbfConnectionString()};
    recalculation::TableRun run;
    int writes = 0;
    QStringList gauge;
};

// Row 1 has a bonus of 50, fails the condition and keeps 7, yet its second formula still runs and
// gives 14. Row 2 gets 150+1=151 and then 302, so a later formula sees what an earlier one wrote
// to the same row.
TEST_F(Recalculation, EveryRowInListOrderWhereTheConditionHolds)
{
    recalculation::RecalculateTable(grid,
                                    {formula(QStringLiteral("合计"), QStringLiteral("订单.奖金+1"),
                                             QStringLiteral("订单.奖金>100")),
                                     formula(QStringLiteral("倍数"), QStringLiteral("订单.合计*2"))},
                                    run);
    EXPECT_EQ(rowTexts(grid, {QStringLiteral("合计"), QStringLiteral("倍数")}),
              QStringList({"7|14", "151|302", "201|402"}));
    EXPECT_EQ(gauge, QStringList({"1/3", "2/3", "3/3"}));
    expectCursorAndStateBack();
}

// A default-made entry names no target. The gauge must still advance over all three rows although
// nothing is written.
TEST_F(Recalculation, AnEmptyListVisitsEveryRowAndWritesNothing)
{
    recalculation::RecalculateTable(grid, {Unit_DM::TablesExpressionList()}, run);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(gauge, QStringList({"1/3", "2/3", "3/3"}));
    expectCursorAndStateBack();
}

// Row 1 gets 100/50=2, row 2 divides by zero and throws, and row 3 is not reached and keeps 7.
// What was written before the error is not undone.
TEST_F(Recalculation, AnErrorEndsTheRunWithTheRowsWrittenChangedAndTheCursorBack)
{
    grid.setRecNo(2);
    grid.fieldByName(QStringLiteral("奖金")).setValue(0.0);
    // Posted before the run so that the zero is part of the row when the loop reads it.
    grid.post();
    EXPECT_THROW(recalculation::RecalculateTable(grid, {formula(QStringLiteral("合计"), QStringLiteral("100/订单.奖金"))}, run),
                 db::Error);
    EXPECT_EQ(rowTexts(grid, {QStringLiteral("合计")}), QStringList({"2", "7", "7"}));
    expectCursorAndStateBack();
}

// The amounts are 2*10, 5*10 and 3*10. Owners 1 and 2 both have an MRowID of 1, so a result
// matched by MRowID alone would land in the wrong row; FieldRowID has to be part of the match.
TEST_F(Recalculation, SubFieldFormulasReachTheirOwnFieldTableRowsInTheFile)
{
    recalculation::RecalculateTable(grid,
                                    {formula(QStringLiteral("明细@金额"), QStringLiteral("订单.明细@数量*10")),
                                     formula(QStringLiteral("名称"), QStringLiteral("订单.明细@数量+0"))},
                                    run);
    EXPECT_EQ(fileRows(QStringLiteral("订单明细"), QStringLiteral("FieldRowID,MRowID,金额")),
              QStringList({"1|1|20", "1|2|50", "2|1|30"}));
    EXPECT_EQ(fileRows(QStringLiteral("订单备注"), QStringLiteral("FieldRowID,MRowID,金额")), QStringList({"1|1|"}));
    // A main-row formula sees the first field-table row of its own row.
    EXPECT_EQ(rowTexts(grid, {QStringLiteral("名称")}).mid(0, 2), QStringList({"2", "3"}));
    expectCursorAndStateBack();
}

// Owner 1's rows give 100/2=50 and 100/5=20 before owner 2's zero throws, leaving that row's
// amount empty. The finished rows must be saved although the run ends in an exception.
TEST_F(Recalculation, FieldTableRowsComputedBeforeAnErrorStillReachTheFile)
{
    // Changed in the file while the grid is already open; the run takes the quantities from the
    // field table, so it meets the zero.
    system.dbfConnection().execute(QStringLiteral("update 订单明细 set 数量 = 0 where FieldRowID = 2"));
    EXPECT_THROW(recalculation::RecalculateTable(
                     grid, {formula(QStringLiteral("明细@金额"), QStringLiteral("100/订单.明细@数量"))}, run),
                 db::Error);
    EXPECT_EQ(fileRows(QStringLiteral("订单明细"), QStringLiteral("FieldRowID,MRowID,金额")),
              QStringList({"1|1|50", "1|2|20", "2|1|"}));
    expectCursorAndStateBack();
}

// Of the three formulas, one targets 明细, one another field table and one the main row. Two rows
// times one applicable formula makes 2 writes; applying all three would make 6.
TEST_F(Recalculation, AFieldTableRunAppliesOnlyTheFormulasOfItsOwnSubFields)
{
    db::Query editor(system.dbfConnectionString());
    editor.setSQL(QStringLiteral("select * from 订单明细 where FieldRowID = 1"));
    editor.setLockMode(db::LockMode::BatchOptimistic);
    editor.open();
    // Puts the cursor on the second of owner 1's two rows, the place it must return to.
    editor.last();
    // The grid must stand on order 1, the owner of the rows in the editor, because the run is
    // given the grid as the owner's data set.
    grid.first();
    recalculation::FieldTableRun fieldRun{{QStringLiteral("订单明细"), QStringLiteral("明细")}, &grid, run.write, {}};
    recalculation::RecalculateFieldTable(editor,
                                         {formula(QStringLiteral("明细@金额"), QStringLiteral("订单.明细@数量*10")),
                                          formula(QStringLiteral("备注@金额"), QStringLiteral("1")),
                                          formula(QStringLiteral("名称"), QStringLiteral("\"z\""))},
                                         fieldRun);
    EXPECT_EQ(rowTexts(editor, {QStringLiteral("MRowID"), QStringLiteral("金额")}), QStringList({"1|20", "2|50"}));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(editor.recNo(), 2);
}

} // namespace
