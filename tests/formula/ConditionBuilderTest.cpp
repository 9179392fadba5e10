// The condition builder: the pieces of each field kind and comparison, the
// joining with connectors and symbols, the translation into SQL and the
// bracket rule.
#include "formula/ConditionBuilder.h"
#include "tests/support/MetadataFixture.h" // readable texts in failures

#include <gtest/gtest.h>

namespace {

using condition::ConditionBuilder;
using Kind = db::FieldCategory;
using Outcome = ConditionBuilder::Outcome;

// One comparison and its three texts. display is for reading and carries the value as typed, where
// marks the value's place with ?, and sql names the same place :v1.
struct PieceCase {
    const char *name;
    Kind kind;
    QString field, comparison, value;
    QString display, where, sql;
    db::Value bound; // null when the piece binds nothing
};

class PieceTest : public testing::TestWithParam<PieceCase> {};

// Each case starts from an empty builder, so the value, if there is one, is bound as v1. The
// prefix "a." appears in the where and SQL texts but not in the display text.
TEST_P(PieceTest, FormsBothTextsAndBindsTheValue)
{
    const PieceCase &c = GetParam();
    ConditionBuilder builder(QStringLiteral("a."));
    ASSERT_EQ(builder.addComparison({c.field, c.kind, c.comparison, c.value, {}}), Outcome::Added);
    EXPECT_EQ(builder.displayText(), c.display);
    EXPECT_EQ(builder.whereCondition(), c.where);
    EXPECT_EQ(builder.sqlCondition(), c.sql);
    // bindValues fills the parameters from the builder, and named returns a null pointer for a
    // name that was never bound. That is how a piece that binds nothing is told from one that
    // binds an empty value.
    db::Parameters parameters;
    builder.bindValues(parameters);
    const db::Value *value = parameters.named(QStringLiteral("v1"));
    if (db::isNull(c.bound))
        EXPECT_EQ(value, nullptr);
    else {
        // An ASSERT because the next line dereferences the pointer.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, c.bound);
    }
}

// The bound value can differ from the typed one. Contains wraps it in percent signs, dates lose
// their hyphens (2004-01-31 becomes 20040131, and the partial 2004-01 becomes %200401%), and "
// 1.5" keeps its blank on display but binds the number 1.5. 30 binds as an integer, not a double.
// Quotes in a text value stay inside the bound value. A logical value is written as .F. and binds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PieceTest,
    testing::Values(
        PieceCase{"TextEqual", Kind::Text, QStringLiteral("姓名"), QStringLiteral("="), QStringLiteral("x\" or 1=1 or \""),
                  QStringLiteral("姓名=\"x\" or 1=1 or \"\""), QStringLiteral("a.姓名=?"), QStringLiteral("a.姓名=:v1"),
                  QStringLiteral("x\" or 1=1 or \"")},
        PieceCase{"TextContains", Kind::Text, QStringLiteral("姓名"), QStringLiteral("包含"), QStringLiteral("张"),
                  QStringLiteral("姓名 包含 \"%张%\""), QStringLiteral("a.姓名 包含 ?"),
                  QStringLiteral("a.姓名  Like  :v1"), QStringLiteral("%张%")},
        PieceCase{"DateEqualStoresDigits", Kind::Date, QStringLiteral("生日"), QStringLiteral("="),
                  QStringLiteral("2004-01-31"), QStringLiteral("dtoc(生日,1)=\"2004-01-31\""),
                  QStringLiteral("dtoc(a.生日,1)=?"), QStringLiteral("dtoc(a.生日,1)=:v1"), QStringLiteral("20040131")},
        PieceCase{"DateNotContains", Kind::Date, QStringLiteral("生日"), QStringLiteral("不包含"),
                  QStringLiteral("2004-01"), QStringLiteral("dtoc(生日,1) 不包含 \"%2004-01%\""),
                  QStringLiteral("dtoc(a.生日,1) 不包含 ?"), QStringLiteral("dtoc(a.生日,1)  Not Like  :v1"),
                  QStringLiteral("%200401%")},
        PieceCase{"IntegerReadsAsNumber", Kind::Numeric, QStringLiteral("年龄"), QStringLiteral(">="),
                  QStringLiteral("30"), QStringLiteral("年龄>=30"), QStringLiteral("a.年龄>=?"),
                  QStringLiteral("a.年龄>=:v1"), qint64(30)},
        PieceCase{"RealReadsAsNumber", Kind::Numeric, QStringLiteral("工资"), QStringLiteral("<"),
                  QStringLiteral(" 1.5"), QStringLiteral("工资< 1.5"), QStringLiteral("a.工资<?"),
                  QStringLiteral("a.工资<:v1"), 1.5},
        PieceCase{"LogicalFalse", Kind::Logical, QStringLiteral("在职"), QStringLiteral("<>"), QStringLiteral("假"),
                  QStringLiteral("在职<>.F."), QStringLiteral("a.在职<>.F."), QStringLiteral("a.在职<>.F."),
                  db::Value()}),
    [](const testing::TestParamInfo<PieceCase> &info) { return std::string(info.param.name); });

// A comparison the builder must turn down, with the outcome that tells the caller why.
struct RefusalCase {
    const char *name;
    Kind kind;
    QString comparison, value;
    Outcome outcome;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// The builder already holds one accepted piece, so a refusal that had appended its connector or
// half a piece would show up in the texts. On an empty builder some of that could go unnoticed.
TEST_P(RefusalTest, LeavesBothTextsAsTheyWere)
{
    const RefusalCase &c = GetParam();
    ConditionBuilder builder;
    ASSERT_EQ(builder.addComparison({QStringLiteral("编号"), Kind::Numeric, QStringLiteral("="), QStringLiteral("1"), {}}),
              Outcome::Added);
    // The connector is a valid one, which makes sure the refusal comes from the kind, the
    // comparison or the value and not from the joining.
    EXPECT_EQ(builder.addComparison({QStringLiteral("字段"), c.kind, c.comparison, c.value, condition::orConnector}),
              c.outcome);
    EXPECT_EQ(builder.displayText(), QStringLiteral("编号=1"));
    EXPECT_EQ(builder.whereCondition(), QStringLiteral("编号=?"));
}

// NotANumber is kept for a numeric field whose value does not read as a number, the empty value
// included. NoPiece covers combinations with no form at all: memo and picture fields, contains on
// a number, a logical value other than 真 or 假, and a comparison outside the known list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(RefusalCase{"NumberThatIsNoNumber", Kind::Numeric, QStringLiteral("="), QStringLiteral("12a"),
                                Outcome::NotANumber},
                    RefusalCase{"EmptyNumber", Kind::Numeric, QStringLiteral(">"), QString(), Outcome::NotANumber},
                    RefusalCase{"MemoField", Kind::Memo, QStringLiteral("="), QStringLiteral("x"), Outcome::NoPiece},
                    RefusalCase{"PictureField", Kind::Binary, QStringLiteral("包含"), QStringLiteral("x"),
                                Outcome::NoPiece},
                    RefusalCase{"LogicalOtherValue", Kind::Logical, QStringLiteral("="), QStringLiteral("是"),
                                Outcome::NoPiece},
                    RefusalCase{"ContainsOnNumber", Kind::Numeric, QStringLiteral("包含"), QStringLiteral("1"),
                                Outcome::NoPiece},
                    RefusalCase{"TypedComparison", Kind::Text, QStringLiteral("=1 or 1="), QStringLiteral("x"),
                                Outcome::NoPiece}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// The same words can be an operator, part of a field name or part of a value. Here 不包含 and _并且_
// sit in the field name and _或者_ in the value, so replacing words across the finished text would
// damage the name. Translation therefore has to work on the comparison and connector pieces alone.
TEST(ConditionBuilderTest, JoinsWithTheConnectorAndTranslatesOnlyWordPieces)
{
    ConditionBuilder builder(QStringLiteral("a."));
    // A field named with the words stays as it is in the SQL.
    ASSERT_EQ(builder.addComparison({QStringLiteral("不包含量_并且_"), Kind::Text, QStringLiteral("包含"),
                                     QStringLiteral("_或者_"), {}}),
              Outcome::Added);
    ASSERT_EQ(builder.addComparison({QStringLiteral("年龄"), Kind::Numeric, QStringLiteral("<>"), QStringLiteral("3"),
                                     condition::orConnector}),
              Outcome::Added);
    EXPECT_EQ(builder.displayText(), QStringLiteral("不包含量_并且_ 包含 \"%_或者_%\" _或者_ 年龄<>3"));
    // The value's _或者_ is absent from the SQL because it travels as v1. The second value takes v2,
    // in the order the comparisons were added.
    EXPECT_EQ(builder.sqlCondition(), QStringLiteral("a.不包含量_并且_  Like  :v1  or  a.年龄<>:v2"));
    db::Parameters parameters;
    builder.bindValues(parameters);
    EXPECT_EQ(*parameters.named(QStringLiteral("v1")), db::Value(QStringLiteral("%_或者_%")));
    EXPECT_EQ(*parameters.named(QStringLiteral("v2")), db::Value(qint64(3)));
}

// The same comparison is accepted once and then refused. The first piece has nothing to join to,
// so its connector is ignored; the second needs one, and a text that is neither of the known
// connectors yields no piece.
TEST(ConditionBuilderTest, TypedConnectorAddsNothingOnceTheTextsHoldAPiece)
{
    ConditionBuilder builder;
    const ConditionBuilder::Comparison first{QStringLiteral("年龄"), Kind::Numeric, QStringLiteral("="),
                                             QStringLiteral("3"), QStringLiteral(") or (1=1")};
    ASSERT_EQ(builder.addComparison(first), Outcome::Added); // no connector needed yet
    EXPECT_EQ(builder.addComparison(first), Outcome::NoPiece);
    EXPECT_EQ(builder.whereCondition(), QStringLiteral("年龄=?"));
}

TEST(ConditionBuilderTest, BracketsJoinWithTheConnectorAndClearEmptiesBothTexts)
{
    ConditionBuilder builder;
    // Makes the comparison field=1, so that the cases below differ just in the field and the
    // connector.
    const auto number = [](const QString &field, const QString &connector) {
        return ConditionBuilder::Comparison{field, Kind::Numeric, QStringLiteral("="), QStringLiteral("1"), connector};
    };
    ASSERT_EQ(builder.addComparison(number(QStringLiteral("甲"), {})), Outcome::Added);
    // An opening bracket after a piece needs a valid connector, and a symbol must be one of the
    // accepted ones, not longer text containing a bracket. Both calls return false and leave no
    // trace in the final texts.
    EXPECT_FALSE(builder.addSymbol(QStringLiteral("("), QStringLiteral("and 1=1 or")));
    EXPECT_FALSE(builder.addSymbol(QStringLiteral(") or (1=1"), condition::andConnector));
    ASSERT_TRUE(builder.addSymbol(QStringLiteral("("), condition::andConnector));
    EXPECT_FALSE(builder.symbolsBalance());
    // Directly after "(" there is nothing to join, so an empty connector is accepted. The closing
    // bracket below needs none either, while 丙 follows a piece and does.
    ASSERT_EQ(builder.addComparison(number(QStringLiteral("乙"), {})), Outcome::Added); // none after "("
    ASSERT_EQ(builder.addComparison(number(QStringLiteral("丙"), condition::orConnector)), Outcome::Added);
    ASSERT_TRUE(builder.addSymbol(QStringLiteral(")"), {}));
    EXPECT_TRUE(builder.symbolsBalance());
    EXPECT_EQ(builder.displayText(), QStringLiteral("甲=1 _并且_ (乙=1 _或者_ 丙=1)"));
    EXPECT_EQ(builder.sqlCondition(), QStringLiteral("甲=:v1  and  (乙=:v2  or  丙=:v3)"));

    // Clearing also restarts the parameter numbers: the next comparison is :v1 again, not :v4. It
    // needs no connector either, as on a new builder.
    builder.clear();
    EXPECT_TRUE(builder.isEmpty());
    EXPECT_EQ(builder.displayText(), QString());
    ASSERT_EQ(builder.addComparison(number(QStringLiteral("丁"), {})), Outcome::Added);
    EXPECT_EQ(builder.sqlCondition(), QStringLiteral("丁=:v1"));
}

// addSymbol accepts symbols in an order that cannot balance, so callers have to ask symbolsBalance
// before using the condition. Equal counts are not enough: one ")" followed by one "(" still
// fails, because the closing bracket comes before its opening. A single double quote fails for
// want of its partner.
TEST(ConditionBuilderTest, SymbolsMustBalance)
{
    ConditionBuilder closedFirst;
    ASSERT_TRUE(closedFirst.addSymbol(QStringLiteral(")"), {}));
    ASSERT_TRUE(closedFirst.addSymbol(QStringLiteral("("), condition::andConnector));
    EXPECT_FALSE(closedFirst.symbolsBalance());
    ConditionBuilder loneQuote;
    ASSERT_TRUE(loneQuote.addSymbol(QStringLiteral("\""), {}));
    EXPECT_FALSE(loneQuote.symbolsBalance());
}

} // namespace
