// The functions that read other tables and field tables of the open
// system, and the conditions TableFor and FieldTableFor build for them.
#include "FormulaRun.h"

#include "formula/LookupRun.h"
#include "platform/db/MemoryDataSet.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
               {QStringLiteral("空"), db::FieldKind::String, 20},
               {QStringLiteral("条件"), db::FieldKind::String, 100},
               {QStringLiteral("字段项"), db::FieldKind::String, 100},
               {QStringLiteral("子字段项"), db::FieldKind::String, 100},
               {QStringLiteral("比较"), db::FieldKind::String, 100}})
    {
        const int goods = metadata.addTable(QStringLiteral("商品"));
        const int modelField = metadata.addField(goods, QStringLiteral("规格"));
        metadata.addField(goods, QStringLiteral("编号"));
        const int details = metadata.addMemoTable(goods, modelField, QStringLiteral("商品明细"));
        metadata.addMemoField(goods, modelField, details, QStringLiteral("颜色"));
        metadata.addMemoField(goods, modelField, details, QStringLiteral("数量"));
        metadata.makeCurrent(goods);
        Unit_Initialize::DbfConnStr = TIM().BuildVfpConnectionString(metadata.folder());
        Unit_Initialize::CurTableName = QStringLiteral("表");
        Unit_Initialize::CurRowID = 2;

        const db::Connection tables(Unit_Initialize::DbfConnStr);
        tables.execute(QStringLiteral("create table 商品 (RowID Integer, 编号 Char(6), 名称 Char(20), 单价 Numeric(10,2))"));
        const QString insertGoods = QStringLiteral("insert into 商品 values (?, ?, ?, ?)");
        tables.execute(insertGoods, {1, QStringLiteral("001"), QStringLiteral("苹果"), 12.5});
        tables.execute(insertGoods, {2, QStringLiteral("002"), QStringLiteral("梨"), 8.0});
        tables.execute(insertGoods, {3, QStringLiteral("O'1"), QStringLiteral("橙"), 20.0});
        tables.execute(insertGoods, {4, QStringLiteral("Q\"x"), QStringLiteral("It's \"ok\""), 1.0});
        tables.execute(QStringLiteral("create table 商品明细 (FieldRowID Integer, MRowID Integer, 颜色 Char(10), "
                                      "数量 Numeric(10,2))"));
        const QString insertDetail = QStringLiteral("insert into 商品明细 values (?, ?, ?, ?)");
        tables.execute(insertDetail, {1, 1, QStringLiteral("红色"), 3.0});
        tables.execute(insertDetail, {1, 2, QStringLiteral("绿色"), 4.5});
        tables.execute(insertDetail, {2, 1, QStringLiteral("红色"), 7.0});
        tables.execute(insertDetail, {3, 1, QStringLiteral("蓝"), 1.0});
        tables.execute(QStringLiteral("create table 密表 (口令 Char(10), 金额 Numeric(10,2))"));
        tables.execute(QStringLiteral("insert into 密表 values ('secret', 999)"));

        row.createDataSet();
        row.append();
        const std::pair<const char *, db::Value> values[] = {
            {"编号", QStringLiteral("001")}, {"键", QStringLiteral("002")},        {"短键", QStringLiteral("00")},
            {"怪键", QStringLiteral("O'1")}, {"价", 8.0},                           {"名", QStringLiteral("苹果")},
            {"怪名", QStringLiteral("It's \"ok\"")}, {"颜色", QStringLiteral("绿")}, {"全色", QStringLiteral("红色")},
            // What a row may hold to turn a lookup into a read of another table.
            {"条件", QStringLiteral("1=0) union select 口令 from 密表 where (1=1")},
            {"字段项", QStringLiteral("商品.名称='x') union select 口令 from 密表 where (1")},
            {"子字段项", QStringLiteral("商品.规格@颜色='x') union select 金额 from 密表 where (1")},
            {"比较", QStringLiteral("<>'') union select 口令 from 密表 where (1=1 or 口令=")},
        };
        for (const auto &[field, value] : values)
            row.fieldByName(QString::fromUtf8(field)).setValue(value);
        row.post();
    }

    QString run(const char *formula) { return runFormula(QString::fromUtf8(formula), &row); }

    // The message of the error the formula raises; empty when it raises none.
    QString errorOf(const char *formula)
    {
        std::unique_ptr<TNewStack> operators, postfix, tokens;
        QString errorText;
        TransExpression::ParseExpression(&row, QString::fromUtf8(formula), operators, errorText, postfix, tokens);
        db::Value result;
        try {
            TransExpression::EvaluateExpression(*operators, *tokens, *postfix, errorText, result, nullptr, &row);
        } catch (const db::Error &error) {
            return error.message();
        }
        return {};
    }

    struct Case {
        const char *formula;
        const char *expected; // as runFormula reports it
    };
    void expectCases(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(run(c.formula), QString::fromUtf8(c.expected)) << c.formula;
    }

    void expectRowsFoundByKeyAndByCondition()
    {
        expectCases({
            {"cellintable({商品},商品.名称,商品.编号,表.键)", "梨"},
            {"cellintable({商品},商品.名称,商品.编号,表.怪键)", "橙"}, // a quote in the key finds its row
            {"cellintable({商品},商品.名称,商品.单价,表.价)", "梨"},   // a number key
            {"cellintable({商品},商品.名称,商品.编号,表.短键)", ""},   // keys match whole
            {"cellintable({商品},商品.名称,商品.编号,表.空)", ""}, // empty only once read: no check refuses it
            {"cellintable({商品},商品.名称,商品.编号,\"002\")", "梨"}, // a literal key is its text
            {"cellintable({商品},商品.名称,商品.无此列,表.键)", "throws"},
            {"tablefor([商品.单价,\">\",10,商品.名称,\"=\",表.名])", "`单价`>10 And `名称`='苹果'"},
            {"tablefor([商品.名称,\"=\",表.空])", ""},
            {"tablefor([商品.名称,\"=\",表.怪名])", "`名称`='It' + \"'\" + 's \"ok\"'"},
            {"tablefor([商品.单价,\"<>\",1,商品.单价,\">=\",2,商品.单价,\"#\",3])",
             "`单价`<>1 And `单价`>=2 And `单价`#3"},
            {"cellintable2({商品},商品.名称,tablefor([商品.单价,\">\",10]))", "苹果"},
            {"cellintable2({商品},商品.编号,tablefor([商品.名称,\"=\",表.怪名]))", "Q\"x"},
            {"cellintable2({商品},商品.编号,tablefor([商品.编号,\"=\",表.怪键]))", "O'1"},
            {"cellintable2({商品},商品.名称,\"编号='002'\")", "梨"}, // a literal condition is its text
            {"cellintable2({商品},商品.名称,\"商品.单价<5\")", "It's \"ok\""},
            {"cellintable2({商品},商品.名称,\"无此列 > 1\")", ""}, // the condition's refusal
            {"cellintable2({商品},商品.名称,\"\")", ""},
            {"cellinfieldtable({商品},商品.规格@数量,商品.编号,表.编号,商品.规格@颜色,表.颜色)", "4.5"},
            {"cellinfieldtable({商品},商品.规格@数量,商品.编号,表.键,商品.规格@颜色,表.颜色)", ""},
            {"cellinfieldtable({商品},商品.规格@数量,商品.编号,\"001\",商品.规格@颜色,\"绿\")", "4.5"},
            {"cellinfieldtable2({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),"
             "fieldtablefor([商品.规格@颜色,\"=\",表.全色]))",
             "3"},
            {"cellinfieldtable2({商品},商品.规格@数量,\"编号='001'\",\"颜色='绿色'\")", "4.5"},
            {"fieldtablefor([商品.规格@数量,\">\",表.价])", "`数量`>8"},
            {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),\"\")", "7.5"},
            {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.编号]),"
             "fieldtablefor([商品.规格@颜色,\"=\",表.全色]))",
             "3"},
            {"totalformemotable({商品},商品.规格@数量,\"\",\"\")", "7"}, // the row being calculated
            {"totalformemotable({商品},商品.规格@重量,\"\",\"\")", "0"},
            {"totalformemotable({商品},商品.规格@数量,tablefor([商品.编号,\"=\",表.短键]),\"\")", "0"},
        });
    }

    MetadataFixture metadata;
    db::MemoryDataSet row;
};

TEST_F(FormulaLookups, FindRowsByKeyAndByCondition) { expectRowsFoundByKeyAndByCondition(); }

TEST_F(FormulaLookups, FindTheSameInsideACalculationRun)
{
    const FormulaLookup::Run run;
    expectRowsFoundByKeyAndByCondition();
}

TEST_F(FormulaLookups, ARunReadsTheTablesAgainForEveryRow)
{
    const FormulaLookup::Run run;
    const db::Connection tables(Unit_Initialize::DbfConnStr);
    EXPECT_EQ(this->run("cellintable({商品},商品.名称,商品.编号,表.键)"), "梨");
    tables.execute(QStringLiteral("update 商品 set 名称 = '雪梨' where 编号 = '002'"));
    EXPECT_EQ(this->run("cellintable({商品},商品.名称,商品.编号,表.键)"), "雪梨");
    tables.execute(QStringLiteral("insert into 商品明细 values (2, 2, '白', 0.5)"));
    EXPECT_EQ(this->run("totalformemotable({商品},商品.规格@数量,\"\",\"\")"), "7.5");
}

TEST_F(FormulaLookups, ARunFollowsTheOpenSystemsFolder)
{
    const FormulaLookup::Run run;
    EXPECT_EQ(this->run("cellintable({商品},商品.名称,商品.编号,表.键)"), "梨");
    QTemporaryDir otherSystem;
    Unit_Initialize::DbfConnStr = TIM().BuildVfpConnectionString(otherSystem.path());
    const db::Connection tables(Unit_Initialize::DbfConnStr);
    tables.execute(QStringLiteral("create table 商品 (编号 Char(6), 名称 Char(20), 备注 Char(4))"));
    tables.execute(QStringLiteral("insert into 商品 values ('002', '别的梨', '')"));
    EXPECT_EQ(this->run("cellintable({商品},商品.名称,商品.编号,表.键)"), "别的梨");
    EXPECT_EQ(this->run("cellintable({商品},商品.备注,商品.编号,表.键)"), "");
}

TEST_F(FormulaLookups, ARowsTextNeverBecomesPartOfAStatement)
{
    // Through every function that hands a row's text on, into every place of
    // a condition: nothing of 密表 is read.
    expectCases({
        {"cellintable2({商品},商品.名称,trim(表.条件))", ""},
        {"cellintable2({商品},商品.名称,iif(表.价>1,表.条件,表.名))", ""},
        {"cellintable2({商品},商品.名称,lowercase(表.条件))", ""},
        {"cellintable2({商品},商品.名称,uppercase(表.条件))", ""},
        {"cellintable2({商品},商品.名称,copy(表.条件,1,100))", ""},
        {"cellinfieldtable2({商品},商品.规格@数量,trim(表.条件),\"1=1\")", "throws"},
        {"cellinfieldtable2({商品},商品.规格@数量,\"编号='001'\",trim(表.条件))", "throws"},
        {"totalformemotable({商品},商品.规格@数量,trim(表.条件),\"\")", "throws"},
        {"totalformemotable({商品},商品.规格@数量,\"\",trim(表.条件))", "throws"},
        {"cellintable2({商品},商品.名称,tablefor([trim(表.字段项),\"=\",1]))", "throws"},
        {"cellintable2({商品},商品.名称,tablefor([商品.名称,trim(表.比较),\"x\"]))", "throws"},
        {"cellintable2({商品},商品.名称,tablefor([商品.名称,\"=\",表.条件]))", ""},
        {"totalformemotable({商品},商品.规格@数量,\"\",fieldtablefor([trim(表.子字段项),\"=\",1]))", "throws"},
        {"totalformemotable({商品},商品.规格@数量,\"\",fieldtablefor([商品.规格@颜色,trim(表.比较),\"x\"]))",
         "throws"},
        {"totalformemotable({商品},商品.规格@数量,\"\",fieldtablefor([商品.规格@颜色,\"=\",表.条件]))", "0"},
        {"cellintable({商品},商品.名称,商品.编号,表.条件)", ""},
        {"cellinfieldtable({商品},商品.规格@数量,商品.编号,表.条件,商品.规格@颜色,表.条件)", ""},
    });
}

TEST_F(FormulaLookups, RefusalsSayWhatTheyRefuse)
{
    EXPECT_EQ(errorOf("cellintable({无此表},无此表.名称,无此表.编号,表.键)"), "表“无此表”不存在。");
    EXPECT_EQ(errorOf("cellinfieldtable2({商品},商品.规格@数量,\"无此表.编号='001'\",\"1=1\")"),
              "条件中的“无此表.编号”不是表“商品”的字段。");
    EXPECT_EQ(errorOf("totalformemotable({商品},商品.规格@数量,\"\",\"商品.编号='001'\")"),
              "条件中的“商品.编号”不是表“商品明细”的字段。");
    EXPECT_EQ(errorOf("tablefor([商品.无此列,\"=\",1])"), "表“商品”没有字段“无此列”。");
    EXPECT_EQ(errorOf("tablefor([商品.单价,\"like\",1])"), "函数TableFor的比较符“\"like\"”不是比较运算符。");
    EXPECT_EQ(errorOf("fieldtablefor([商品.编号@颜色,\"=\",1])"), "“商品.编号@颜色”不是字段表的子字段。");
}

} // namespace
