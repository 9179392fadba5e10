// The functions that read other tables and field tables of the open
// system, and the conditions TableFor and FieldTableFor build for them.
#include "FormulaRun.h"

#include "platform/db/MemoryDataSet.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

// Runs lookup formulas against one in-memory row and two small tables created in the fixture's
// folder, and compares the results as text. The metadata makes 商品明细 the field table behind 商品.规格,
// so formulas can name its columns as 商品.规格@数量. The row supplies the keys and values to search
// for. The connection string, current table name and current row number are globals that must be
// set before a formula runs.
class FormulaLookups : public ::testing::Test {
protected:
    FormulaLookups()
        : row({{QStringLiteral("编号"), db::FieldKind::String, 20},
               {QStringLiteral("键"), db::FieldKind::String, 20},
               {QStringLiteral("短键"), db::FieldKind::String, 20},
               {QStringLiteral("怪键"), db::FieldKind::String, 20},
               {QStringLiteral("价"), db::FieldKind::Float},
               {QStringLiteral("名"), db::FieldKind::String, 20},
               {QStringLiteral("怪名"), db::FieldKind::String, 20},
               {QStringLiteral("颜色"), db::FieldKind::String, 20},
               {QStringLiteral("全色"), db::FieldKind::String, 20},
               {QStringLiteral("空"), db::FieldKind::String, 20}})
    {
        const int goods = metadata.addTable(QStringLiteral("商品"));
        const int spec = metadata.addField(goods, QStringLiteral("规格"));
        metadata.addField(goods, QStringLiteral("编号"));
        const int details = metadata.addMemoTable(goods, spec, QStringLiteral("商品明细"));
        metadata.addMemoField(goods, spec, details, QStringLiteral("颜色"));
        metadata.addMemoField(goods, spec, details, QStringLiteral("数量"));
        metadata.makeCurrent(goods);
        Unit_Initialize::DbfConnStr = TIM().BuildVfpConnectionString(metadata.folder());
        // Formulas reach the in-memory row under this name: 表.键 reads its field 键.
        Unit_Initialize::CurTableName = QStringLiteral("表");
        // Totals without a condition fall back on this row number: the details of row 2 hold one
        // quantity, 7.
        Unit_Initialize::CurRowID = 2;

        const db::Connection tables(Unit_Initialize::DbfConnStr);
        tables.execute(QStringLiteral("create table 商品 (RowID Integer, 编号 Char(6), 名称 Char(20), 单价 Numeric(10,2))"));
        const QString insertGoods = QStringLiteral("insert into 商品 values (?, ?, ?, ?)");
        tables.execute(insertGoods, {1, QStringLiteral("001"), QStringLiteral("苹果"), 12.5});
        tables.execute(insertGoods, {2, QStringLiteral("002"), QStringLiteral("梨"), 8.0});
        // The quotes in this row and the next one test that a key or condition value containing
        // them still finds its row.
        tables.execute(insertGoods, {3, QStringLiteral("O'1"), QStringLiteral("橙"), 20.0});
        tables.execute(insertGoods, {4, QStringLiteral("Q\"x"), QStringLiteral("It's \"ok\""), 1.0});
        // FieldRowID holds the RowID of the goods row a detail belongs to. Goods 001 is row 1, so
        // its quantities 3 and 4.5 add up to 7.5.
        tables.execute(QStringLiteral("create table 商品明细 (FieldRowID Integer, MRowID Integer, 颜色 Char(10), "
                                      "数量 Numeric(10,2))"));
        const QString insertDetail = QStringLiteral("insert into 商品明细 values (?, ?, ?, ?)");
        tables.execute(insertDetail, {1, 1, QStringLiteral("红色"), 3.0});
        tables.execute(insertDetail, {1, 2, QStringLiteral("绿色"), 4.5});
        tables.execute(insertDetail, {2, 1, QStringLiteral("红色"), 7.0});
        tables.execute(insertDetail, {3, 1, QStringLiteral("蓝"), 1.0});

        row.createDataSet();
        row.append();
        // 空 is left out on purpose and stays without a value. 短键 is only the beginning of 001 and
        // 002, and 颜色 only the beginning of 绿色, while 全色 is a whole colour.
        const std::pair<const char *, db::Value> values[] = {
            {"编号", QStringLiteral("001")}, {"键", QStringLiteral("002")},        {"短键", QStringLiteral("00")},
            {"怪键", QStringLiteral("O'1")}, {"价", 8.0},                           {"名", QStringLiteral("苹果")},
            {"怪名", QStringLiteral("It's \"ok\"")}, {"颜色", QStringLiteral("绿")}, {"全色", QStringLiteral("红色")},
        };
        for (const auto &[field, value] : values)
            row.fieldByName(QString::fromUtf8(field)).setValue(value);
        row.post();
    }

    // Passes the row as the table being calculated and no field table.
    QString run(const char *formula) { return runFormula(QString::fromUtf8(formula), &row); }

    MetadataFixture metadata;
    db::MemoryDataSet row;
};

TEST_F(FormulaLookups, FindRowsByKeyAndByCondition)
{
    // Two goods cost more than 10, 苹果 and 橙, and cellintable2 gives the first. A single quote in a
    // condition value splits the text into joined pieces, with the quote itself in double quotes,
    // so It's becomes 'It' + "'" + 's'. Keys of cellintable match whole, yet cellinfieldtable
    // finds 绿色 by 绿 and returns 4.5. Lookups that find nothing give empty text, whereas totals
    // give 0, even for the unknown column 重量.
    const struct {
        const char *formula;
        const char *expected;
    } cases[] = {
        {"cellintable({商品},商品.名称,商品.编号,表.键)", "梨"},
        {"cellintable({商品},商品.名称,商品.编号,\"002\")", "梨"}, // a literal key is its text
        {"cellintable({商品},商品.名称,商品.编号,表.怪键)", "橙"}, // a quote in the key finds its row
        {"cellintable({商品},商品.名称,商品.单价,表.价)", "梨"},   // a number key
        {"cellintable({商品},商品.名称,商品.编号,表.短键)", ""},   // keys match whole
        {"cellintable({商品},商品.名称,商品.编号,表.空)", ""}, // empty only once read: no check refuses it
        {"tablefor([商品.单价,\">\",10,商品.名称,\"=\",表.名])", "单价>10 And 名称='苹果'"},
        {"tablefor([商品.名称,\"=\",表.空])", ""},
        {"tablefor([商品.名称,\"=\",表.怪名])", "名称='It' + \"'\" + 's \"ok\"'"},
        {"cellintable2({商品},商品.名称,tablefor([商品.单价,\">\",10]))", "苹果"},
        {"cellintable2({商品},商品.编号,tablefor([商品.名称,\"=\",表.怪名]))", "Q\"x"},
        {"cellintable2({商品},商品.编号,tablefor([商品.编号,\"=\",表.怪键]))", "O'1"},
        {"cellintable2({商品},商品.名称,tablefor([商品.无此列,\"=\",1]))", ""}, // the engine's refusal
        {"cellintable2({商品},商品.名称,\"\")", ""},
        {"cellinfieldtable({商品},商品.规格@数量,商品.编号,表.编号,商品.规格@颜色,表.颜色)", "4.5"},
        {"cellinfieldtable({商品},商品.规格@数量,商品.编号,表.键,商品.规格@颜色,表.颜色)", ""},
        {"cellinfieldtable2({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),"
         "fieldtablefor([商品.规格@颜色,\"=\",表.全色]))",
         "3"},
        {"fieldtablefor([商品.规格@数量,\">\",表.价])", "数量>8"},
        {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),\"\")", "7.5"},
        {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),"
         "fieldtablefor([商品.规格@颜色,\"=\",表.全色]))",
         "3"},
        {"totalformemotable({商品},商品.规格@数量,\"\",\"\")", "7"}, // the row being calculated
        {"totalformemotable({商品},商品.规格@重量,\"\",\"\")", "0"},
        {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.短键]),\"\")", "0"},
    };
    // The formula is added to the message because all cases share this one check.
    for (const auto &c : cases)
        EXPECT_EQ(run(c.formula), QString::fromUtf8(c.expected)) << c.formula;
}

TEST_F(FormulaLookups, AMissingTableIsAnError)
{
    // An unknown table raises db::Error, which runFormula reports as "throws". The unknown column
    // 无此列 in the test above only gives an empty result.
    EXPECT_EQ(run("cellintable({无此表},无此表.名称,无此表.编号,表.键)"), "throws");
}

} // namespace
