// Evaluating compiled formulas on one row: the value model, the operators
// and every function that needs no other table.
#include "FormulaRun.h"

#include "formula/TDMF.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/text/DateText.h"
#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

namespace {

// A formula and the text runFormula returns for it: the value, or "syntax", "throws" or "fails",
// the last optionally followed by the message of the function that refused.
struct Case {
    const char *formula;
    const char *expected; // as runFormula reports it
};

// Gives each field the size 40 whatever its kind, which leaves room for the longest text the
// fixture stores.
db::FieldDef def(const char *name, db::FieldKind kind) { return {QString::fromUtf8(name), kind, 40}; }

// Supplies one row of the main table, read as 表.field, and one row of a detail table, read as
// 表.明细@field. Both have 单价 and 数量 but with different contents, 5 and null against 1.5 and 2, so a
// value read from the wrong data set changes the result.
class FormulaEvaluation : public ::testing::Test {
protected:
    FormulaEvaluation()
        : table({def("单价", db::FieldKind::Float), def("数量", db::FieldKind::Integer), def("成本", db::FieldKind::Float),
                 def("姓名", db::FieldKind::String), def("代码", db::FieldKind::String), def("备注", db::FieldKind::String),
                 def("片段", db::FieldKind::String), def("空白", db::FieldKind::String),
                 def("在职", db::FieldKind::Boolean), def("生日", db::FieldKind::Date),
                 def("身份证", db::FieldKind::String), def("旧证", db::FieldKind::String),
                 def("未填", db::FieldKind::String)}),
          details({def("数量", db::FieldKind::Float), def("单价", db::FieldKind::Float), def("颜色", db::FieldKind::String)})
    {
        // A global that decides which table name a reference may carry. Some tests change it;
        // setting it in the constructor gives each test 表 again.
        Unit_Initialize::CurTableName = QStringLiteral("表");
        table.createDataSet();
        // append opens the new row that the set calls fill, and post stores it. 数量 and 未填 are left
        // unset on purpose: they are the null number and the null text that the cases rely on.
        table.append();
        set(table, "单价", 5.0);
        set(table, "成本", 3.0);
        set(table, "姓名", QStringLiteral("张三"));
        set(table, "代码", QStringLiteral("AbC"));
        set(table, "备注", QStringLiteral("中文ab"));
        set(table, "片段", QStringLiteral("ab"));
        set(table, "空白", QStringLiteral("  x y \t"));
        set(table, "在职", true);
        set(table, "生日", QDate(2024, 1, 5));
        set(table, "身份证", QStringLiteral("110105199003071234"));
        set(table, "旧证", QStringLiteral("110105900307124"));
        table.post();
        details.createDataSet();
        details.append();
        set(details, "数量", 2.0);
        set(details, "单价", 1.5);
        set(details, "颜色", QStringLiteral("红"));
        details.post();
    }

    // Writes to the data set's current row, so it belongs between append and post.
    static void set(db::DataSet &data, const char *field, const db::Value &value)
    {
        data.fieldByName(QString::fromUtf8(field)).setValue(value);
    }

    QString run(const char *formula) { return runFormula(QString::fromUtf8(formula), &table, &details); }

    // Runs each formula separately on the same row and adds its text to a failure, since the cases
    // share one EXPECT line.
    void expectCases(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases)
            EXPECT_EQ(run(c.formula), QString::fromUtf8(c.expected)) << c.formula;
    }

    db::MemoryDataSet table;
    db::MemoryDataSet details;
};

// Operators of equal rank go from left to right: 10-4-3 is 3, not 9, and 2*3/4 is 6/4. Results are
// written with at most 15 digits, which is why 0.1+0.2 gives 0.3. Null depends on its place:
// 5*null is 0 but 5/null is 5, while a division by a written 0 throws.
TEST_F(FormulaEvaluation, ValuesAndOperators)
{
    expectCases(
                {
                    {"表.单价*表.数量", "0"}, // a null field counts as 0
                    {"表.单价/表.数量", "5"}, // and as 1 when it divides
                    {"1/0", "throws"},
                    {"\"a\"+1", "fails"},
                    {"表.姓名+1", "fails"},
                    {"1+2*3", "7"},
                    {"(1+2)*3", "9"},
                    {"10-4-3", "3"},
                    {"2*3/4", "1.5"},
                    {"0.1+0.2", "0.3"},
                    {"1e20*10", "1E21"},
                    {"表.单价", "5"},
                    {"表.数量", "0"},
                    {"表.姓名", "张三"},
                    {"单价*2", "fails"}, // a reference names its table
                    {"\"abc\"", "abc"}, // a literal's value is its text
                    {"", ""},
                    {"(1", "fails"}, // two values remain
                    {"1 2", "1 2"},  // one token: no symbol between
                    {"round+1", "syntax"},
                    {"inttostr(1)", "fails"}, // listed, but no count
                    {"sumformemotable({表},表.明细@数量)", "fails"},
                    {"表.明细@数量*表.明细@单价", "3"},
                    {"表.明细@数量", "2"},
                });
}

// "and" and "or" bind tighter than comparisons, so each side needs brackets. With 单价 5 and 成本 3,
// the bracketed test of >1 and <2 is False, yet the same words without brackets give True. A left
// operand that already decides the result spares the right one: 0 and "abc" is False, while "abc"
// on the left of "and" throws.
TEST_F(FormulaEvaluation, ComparisonsAndLogic)
{
    expectCases(
                {
                    {"表.姓名=\"张三\"", "True"},
                    {"\"张三\"=表.姓名", "True"},
                    {"表.代码=\"abc\"", "False"}, // texts compare with their case
                    {"\"abc\"=\"abc\"", "True"},
                    {"2=2.0", "True"},
                    {"表.单价>表.成本", "True"},
                    {"表.单价<>5", "False"},
                    {"表.姓名>=\"张\"", "True"},
                    {"表.明细@颜色=\"红\"", "True"},
                    {"(表.单价>1) and (表.成本<2)", "False"},
                    {"(表.单价>1) or (表.成本<2)", "True"},
                    {"表.单价>1 and 表.成本<2", "True"}, // read as 单价 > (1 and 成本) < 2
                    {"1 or \"abc\"", "True"},
                    {"0 and \"abc\"", "False"},
                    {"\"abc\" and \"true\"", "throws"},
                    {"not 0", "True"},
                    {"not (1=2)", "True"},
                    {"1 <> not 1", "True"},
                    {"表.在职 and (1=1)", "True"},
                    {"表.姓名=0", "True"}, // a text that is no number counts as 0
                    // The same text is equal from a field, a literal or a function.
                    {"表.未填=\"\"", "True"},
                    {"\"\"=表.未填", "True"},
                    {"表.姓名<>\"\"", "True"},
                    {"datetostr(表.姓名)=\"\"", "True"},
                    {"lowercase(表.代码)=\"abc\"", "True"},
                    {"lowercase(表.代码)<\"abd\"", "True"},
                    {"trim(表.空白)=\"x y\"", "True"},
                    {"trim(\"abc\")=\"abc\"", "True"},
                });
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and 1250 to hundreds gives 1200
// because 12.5 becomes 12. int cuts towards zero, so -2.7 gives -2. odd answers -1 for true.
// pi()*2 ends in 58 because pi is first cut to 3.14159265358979 and then doubled; doubling the
// full value would end in 59.
TEST_F(FormulaEvaluation, MathFunctions)
{
    expectCases(
                {
                    {"round(2.5)", "2"},
                    {"round(3.5)", "4"},
                    {"round(表.数量)", "0"},
                    {"roundex(2.5,0)", "2"},
                    {"roundex(3.14159,2)", "3.14"},
                    {"roundex(1250,0-2)", "1200"},
                    {"roundex(1250,-2)", "1200"},
                    {"roundex(1.5,1.5)", "fails: 函数RoundEx参数错误"},
                    {"int(0-2.7)", "-2"},
                    {"sqr(3)", "9"},
                    {"sqrt(16)", "4"},
                    {"sqrt(0-1)", "throws"},
                    {"ln(0)", "throws"},
                    {"ln(1)", "0"},
                    {"log10(1000)", "3"},
                    {"exp(0)", "1"},
                    {"cos(0)", "1"},
                    {"sin(0)", "0"},
                    {"tan(0)", "0"},
                    {"arccos(1)", "0"},
                    {"arcsin(1)", "1.5707963267949"},
                    {"arctan(1)", "0.785398163397448"},
                    {"arctan2(1,0)", "0"}, // x first, y second
                    {"arctan2(0,1)", "1.5707963267949"},
                    {"pi", "3.14159265358979"},
                    {"pi()*2", "6.28318530717958"}, // values travel as 15-digit texts,
                    {"degtorad(180)", "3.14159265358979"},
                    {"radtodeg(pi)", "180"},
                    {"max(2,表.成本)", "3"},
                    {"min(表.单价,表.成本)", "3"},
                    {"odd(3)", "-1"},
                    {"odd(4)", "0"},
                    {"odd(2.5)", "fails: 函数Odd参数错误"},
                    {"sqrt(表.姓名)", "fails: 函数Sqrt参数错误"},
                    {"max(1,表.姓名)", "fails: 函数Max参数错误"},
                    {"smalltobig(100)", "壹佰元整"},
                    {"cnumber(7)", "柒零零"},
                    {"cnumber(表.姓名)", "fails: 函数CNumber参数错误"},
                    {"max(1)", "fails"},
                });
}

// Lengths and positions count a Chinese character as two. 中文ab is 2+2+1+1 = 6 long, ab starts at
// 5, and copying 2 from 3 gives 文, while 2 from 2 would split both characters and gives nothing.
// An 18-digit identity number shows the sex in its 17th digit (3, odd, male), a 15-digit one in
// its last (4, even, female), and its two-digit year is read as 19xx. datetostr(表.姓名) serves as a
// handy empty value, since a name is no date.
TEST_F(FormulaEvaluation, TextAndDateFunctions)
{
    expectCases(
                {
                    {"length(表.备注)", "6"},
                    {"length(表.姓名)*2", "8"},
                    {"lowercase(表.代码)", "abc"},
                    {"uppercase(表.代码)", "ABC"},
                    {"trim(表.空白)", "x y"},
                    {"pos(表.片段,表.备注)", "5"},
                    {"pos(表.代码,表.备注)", "0"},
                    {"copy(表.备注,3,2)", "文"},
                    {"copy(表.备注,2,2)", ""}, // both characters cut: none is half-taken
                    {"copy(表.备注,5,9)", "ab"},
                    {"getsex(表.身份证)", "男"},
                    {"getsex(表.旧证)", "女"},
                    {"getbirthday(表.身份证)", "1990-03-07"},
                    {"getbirthday(表.旧证)", "1990-03-07"},
                    {"datetostr(表.生日)", "2024-01-05"},
                    {"datetostr(表.姓名)", ""},
                    {"strtodate(表.生日)", "45296"},
                    {"strtodate(表.姓名)", "throws"},
                    {"dayof(表.生日)", "5"},
                    {"monthof(表.生日)", "1"},
                    {"yearof(表.生日)+1", "2025"},
                    {"length(datetostr(表.姓名))", "fails: 函数Length参数值不可为空"},
                    {"yearof(datetostr(表.姓名))", "fails: 函数Year参数值不可为空"},
                    {"pos(表.片段,datetostr(表.姓名))", "fails: 函数Pos参数值不可为空"},
                    {"iif(表.单价>1,表.姓名,表.代码)", "张三"},
                    {"iif(表.单价<1,表.姓名,表.代码)", "AbC"},
                    {"iif(表.在职,1,2)", "1"},
                    {"iif(\"x\",1,2)", "throws"},
                    {"iif(datetostr(表.姓名),1,2)", "fails: 函数IIF参数值不可为空!"},
                });
}

// These formulas get past the syntax check and are refused by the function itself, each with a
// message naming that function. datetostr(表.姓名) again supplies an empty text: in the second case
// it stands where a comparison sign is due, in the last it is an empty argument.
TEST_F(FormulaEvaluation, ListChecksOfTableFor)
{
    expectCases(
                {
                    {"tablefor([表.单价,\">\",1,2])", "fails: 函数TableFor没有足够的参数"},
                    {"tablefor([表.单价,datetostr(表.姓名),1])", "fails: 函数TableFor缺少相应的比较符"},
                    {"fieldtablefor([表.单价,=,1])", "fails: 函数FieldTableFor没有足够的参数"},
                    {"cellinfieldtable2(表,表.明细@数量,1,2)", "fails: 函数cellinfieldtable2数据库表名格式不正确!"},
                    {"totalformemotable({表},datetostr(表.姓名),1,2)",
                     "fails: 函数TotalForMemoTable参数值不可为空!"},
                });
}

TEST_F(FormulaEvaluation, OperandsAreReadFromTheCurrentRows)
{
    using namespace TransExpression;
    // The helpers below read their fields through these two globals. EvaluateExpression takes the
    // data sets as arguments, but here the helpers are called directly, so the test has to point
    // the globals at the rows itself.
    TableDataSet = &table;
    FieldTableDataSet = &details;
    EXPECT_TRUE(IsTableFieldRef(QStringLiteral("表.单价")));
    EXPECT_FALSE(IsTableFieldRef(QStringLiteral("别表.单价"))); // names no field of this table
    EXPECT_FALSE(IsTableFieldRef(QStringLiteral("表.无此字段")));
    EXPECT_TRUE(IsMemoFieldRef(QStringLiteral("x.y@数量"))); // only the sub-field part counts
    EXPECT_FALSE(IsMemoFieldRef(QStringLiteral("表.明细@无")));
    // The prefix goes only when it names the current table. A reference to another table keeps it,
    // so that it is not mistaken for a field of this one.
    EXPECT_EQ(StripCurrentTablePrefix(QStringLiteral("表.单价")), "单价");
    EXPECT_EQ(StripCurrentTablePrefix(QStringLiteral("别表.单价")), "别表.单价");
    // These two take a bare field name, without table or @, and look in the main and the detail
    // row respectively.
    EXPECT_EQ(TableFieldValue(QStringLiteral("姓名")).toString(), "张三");
    EXPECT_EQ(FieldTableFieldValue(QStringLiteral("颜色")).toString(), "红");
    EXPECT_EQ(ResolvedText(QStringLiteral("表.明细@颜色")), "红");
    EXPECT_EQ(ResolvedText(QStringLiteral("别表.明细@颜色")), "别表.明细@颜色"); // another table stays text
    // 数量 is null in the main row, so resolving it gives an empty text and not 0; the reading as 0
    // belongs to the arithmetic.
    EXPECT_EQ(ResolvedText(QStringLiteral("表.数量")), "");
    EXPECT_TRUE(TDMF::HasField(table, QStringLiteral("单价")));
    EXPECT_FALSE(TDMF::HasField(table, QStringLiteral("无")));
    // The tokenizer lowers the whole formula, so a Latin table name is
    // recognised whatever its case.
    Unit_Initialize::CurTableName = QStringLiteral("Pay");
    EXPECT_TRUE(IsTableFieldRef(QStringLiteral("pay.单价")));
    EXPECT_EQ(runFormula(QStringLiteral("Pay.单价*2"), &table), "10");
}

TEST_F(FormulaEvaluation, DateAndTimeReadTheClock)
{
    EXPECT_EQ(run("date()"), text::dateText(QDate::currentDate()));
    // A time is a fraction of a day, so it lies from 0 up to but not including 1.
    const double time = run("time()").toDouble();
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
}

// Compiling once and evaluating per row works only if the compiled stacks hold references and not
// the values of the row that was current at compile time, and if evaluating leaves the stacks fit
// for another run.
TEST_F(FormulaEvaluation, ACompiledFormulaGivesEachRowItsOwnResult)
{
    // ParseExpression fills these three and the test owns them, so they must live as long as the
    // formula is evaluated. The argument order changes between the calls: parsing takes operators,
    // postfix, tokens, evaluating takes operators, tokens, postfix. All have the same type, so a
    // swap would still compile.
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString error;
    TransExpression::ParseExpression(&table, QStringLiteral("表.单价*2+表.成本"), operators, error, postfix, tokens);
    ASSERT_TRUE(error.isEmpty());
    // The second row is added after compiling, so its values cannot have been known to the parser.
    table.append();
    set(table, "单价", 1.25);
    set(table, "成本", 0.5);
    table.post();
    QStringList results;
    // The first row gives 5*2+3 = 13 and the second 1.25*2+0.5 = 3. The data set passed in is the
    // one being stepped through, so its current row supplies the operands.
    for (table.first(); !table.eof(); table.next()) {
        db::Value result;
        ASSERT_TRUE(TransExpression::EvaluateExpression(*operators, *tokens, *postfix, error, result, nullptr, &table));
        results << result.toString();
    }
    EXPECT_EQ(results, QStringList({"13", "3"}));
    // The global points at the caller's data set during an evaluation. Clearing it afterwards
    // keeps a later direct call from reading through a pointer to a data set that may be gone.
    EXPECT_EQ(TransExpression::TableDataSet, nullptr); // cleared after a success
}

// One compiled formula is run against data sets with different layouts, so a field's position may
// not be fixed at compile time or carried over from an earlier run.
TEST_F(FormulaEvaluation, ACompiledFormulaReadsTheFieldsOfTheDataSetItIsGiven)
{
    std::unique_ptr<TNewStack> operators, postfix, tokens;
    QString error;
    TransExpression::ParseExpression(&table, QStringLiteral("表.单价*2"), operators, error, postfix, tokens);
    // Evaluates the same stacks on whichever data set it is given. No detail data set is passed,
    // which is enough because the formula has no @ reference.
    const auto evaluate = [&](db::DataSet &data) {
        db::Value result;
        if (!TransExpression::EvaluateExpression(*operators, *tokens, *postfix, error, result, nullptr, &data))
            return QStringLiteral("fails");
        return result.toString();
    };
    EXPECT_EQ(evaluate(table), QStringLiteral("10"));
    // 单价 is the second field here but the first in table. A remembered position would read the
    // unset 数量 and give 0; looking the field up by name gives 7*2 = 14.
    db::MemoryDataSet other({def("数量", db::FieldKind::Integer), def("单价", db::FieldKind::Float)});
    other.createDataSet();
    other.append();
    set(other, "单价", 7.0);
    other.post();
    EXPECT_EQ(evaluate(other), QStringLiteral("14")); // the field at another place of another data set
    // The object, and so its address, stays the same while its fields change, so a lookup
    // remembered per data set would be stale here. 单价 moves from first to second place, and 1.5*2
    // gives 3 where the old position would read 成本.
    table.setFieldDefs({def("成本", db::FieldKind::Float), def("单价", db::FieldKind::Float)});
    table.createDataSet();
    table.append();
    set(table, "单价", 1.5);
    table.post();
    EXPECT_EQ(evaluate(table), QStringLiteral("3")); // the same data set made again with other fields
    // Changing the name after compiling shows that the table name is checked at each evaluation,
    // not just by the parser: the data set still has a field 单价, yet the reference no longer
    // resolves.
    Unit_Initialize::CurTableName = QStringLiteral("别表");
    EXPECT_EQ(evaluate(table), QStringLiteral("fails")); // 表.单价 names no field of 别表
}

} // namespace
