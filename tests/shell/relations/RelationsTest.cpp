// The relations cascade on a small system: orders (the master) and their
// totals (the detail), related by order number and customer, with one
// cascade rule from the order's amount to the total.
#include "tests/support/SystemFixture.h"

#include "platform/db/Error.h"
#include "shell/relations/Relations.h"
#include "store/TIM.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>

namespace {

using Relations::Mode;

// Runs the cascade against real tables and compares two views of the total: the pending one in the
// open detail and the stored one in the table file. A test writes relation and rule rows first,
// adds orders and totals, opens master and detail, then sets an amount and applies a mode while
// the master row is still unposted. The fixture holds both data sets and the recorders that the
// detail routines write to, so a test can see which keys were drawn and which fill rules ran. Two
// parameterised suites cover the result kinds and the situations that must change nothing.
class RelationSystem : public ::testing::Test {
protected:
    // The table numbers returned here are what every helper uses later. The third table shares two
    // column names with the totals but has no order number, so it can serve as a second detail
    // table.
    void SetUp() override
    {
        orders = system.createTable(QStringLiteral("订单"), {{QStringLiteral("单号"), 0, 10},
                                                              {QStringLiteral("客户"), 0, 10},
                                                              {QStringLiteral("金额"), 8, 10, 2},
                                                              {QStringLiteral("照片"), 4}});
        totals = system.createTable(QStringLiteral("汇总"), {{QStringLiteral("单号"), 0, 10},
                                                              {QStringLiteral("客户"), 0, 10},
                                                              {QStringLiteral("合计"), 8, 12, 2},
                                                              {QStringLiteral("编号"), 0, 5}});
        others = system.createTable(QStringLiteral("其他"), {{QStringLiteral("客户"), 0, 10}, {QStringLiteral("合计"), 8, 12, 2}});
        system.makeCurrent(orders);
    }

    // Relation and rule rows store field numbers, so the tests name columns and look the number up
    // in the given table.
    int field(int table, const char *name) const
    {
        return TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                    QString::fromUtf8(name));
    }

    // Writes one key pair. A key of two columns takes two calls with the same detail table.
    void relate(const char *masterField, int detailTable, const char *detailField, bool autoInsert = true)
    {
        system.insert(QStringLiteral("RelatingTable"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("MasterTableID"), QStringLiteral("MasterFieldID"),
                       QStringLiteral("DetailTableID"), QStringLiteral("DetailFieldID"), QStringLiteral("AutoInsert")},
                      {SystemFixture::systemNumber, orders, field(orders, masterField), detailTable,
                       field(detailTable, detailField), autoInsert});
    }

    // Zero stands for the totals table, because a default argument cannot name a member. The rule
    // always runs from the order's amount to a field called 合计, so the detail table passed in must
    // have one.
    void cascade(int updateResult, int deleteResult, int detailTable = 0)
    {
        detailTable = detailTable ? detailTable : totals;
        system.insert(QStringLiteral("RelatingUpdate"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("MasterTableID"), QStringLiteral("MasterFieldID"),
                       QStringLiteral("DetailTableID"), QStringLiteral("DetailFieldID"), QStringLiteral("UpdateResult"),
                       QStringLiteral("DeleteResult")},
                      {SystemFixture::systemNumber, orders, field(orders, "金额"), detailTable,
                       field(detailTable, "合计"), updateResult, deleteResult});
    }

    // The usual relation: order number and customer, amount into total.
    void relateByOrderAndCustomer(int updateResult = 0, int deleteResult = 3)
    {
        relate("单号", totals, "单号");
        relate("客户", totals, "客户");
        cascade(updateResult, deleteResult);
    }

    // The assignments are spliced into the statement as text and may hold placeholders of their
    // own.
    void setInput(int table, const char *fieldName, const QString &assignments, const db::Parameters &values)
    {
        db::Parameters parameters = values;
        // Placeholders bind by position: those of the set clause come first, so the caller's
        // values must precede the three that pick the row.
        parameters.add(SystemFixture::systemNumber).add(table).add(field(table, fieldName));
        system.connection().execute(QStringLiteral("update [TableInput] set %1 where [SystemNumber] = ? and "
                                                   "[TableNumber] = ? and [FieldNumber] = ?")
                                        .arg(assignments),
                                    parameters);
    }

    // The amount is a db::Value so that an order can also be stored with a null amount.
    qint32 addOrder(const QString &number, const QString &customer, const db::Value &amount)
    {
        return system.appendRow(QStringLiteral("订单"), {{QStringLiteral("单号"), number},
                                                          {QStringLiteral("客户"), customer},
                                                          {QStringLiteral("金额"), amount}});
    }

    qint32 addTotal(const QString &number, const QString &customer, double total, const QString &code = {})
    {
        return system.appendRow(QStringLiteral("汇总"), {{QStringLiteral("单号"), number},
                                                          {QStringLiteral("客户"), customer},
                                                          {QStringLiteral("合计"), total},
                                                          {QStringLiteral("编号"), code}});
    }

    // The master as the grid holds it: every change waits for the save.
    void openOrders(const QString &number)
    {
        master.setConnectionString(system.dbfConnectionString());
        master.setTableName(QStringLiteral("订单"));
        master.setLockMode(db::LockMode::BatchOptimistic);
        master.open();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(master.locate(QStringLiteral("单号"), number));
    }

    // Must come after the relation rows are written, since the detail table is found from them.
    // Calling it again drops pending changes.
    void openDetail()
    {
        detail.OpenFor(system.connectionString(), system.dbfConnectionString(), SystemFixture::systemNumber, orders);
    }

    // Works on the master's current row. In update mode it is called after the new amount is set
    // and before the row is posted.
    void apply(Mode mode)
    {
        Relations::ApplyRelations(mode, system.connectionString(), SystemFixture::systemNumber, orders, master,
                                  detail, routines);
    }

    void setAmount(double amount) { master.fieldByName(QStringLiteral("金额")).setAsFloat(amount); }

    // The total as the detail table holds it, pending changes included.
    double pendingTotal(const QString &number)
    {
        // A filter left on the detail could hide the row. The locate also moves the detail to that
        // row, and some tests read further fields from it afterwards.
        detail.setFiltered(false);
        EXPECT_TRUE(detail.locate(QStringLiteral("单号"), number)) << number.toStdString();
        return detail.fieldByName(QStringLiteral("合计")).asFloat();
    }

    // The total as the table file holds it.
    db::Value storedTotal(const QString &number) const
    {
        // A query of its own sees only what was saved. Without a matching row the result is a null
        // value, which tells "not written yet" from a total of zero.
        const db::ResultSet rows = system.dbfConnection().query(
            QStringLiteral("select `合计` from `汇总` where `单号` = ?"), {number});
        return rows.rows.empty() ? db::Value() : rows.rows.front().front();
    }

    SystemFixture system;
    int orders = 0;
    int totals = 0;
    int others = 0;
    db::Table master;
    Relations::RelatingDetail detail;
    // Row keys to hand out in turn; once they run out, each draw gives 123.
    std::deque<qint32> drawnKeys;
    int autoNumberCalls = 0;
    QStringList largestValues;
    std::vector<int> numberedFields;
    std::vector<Relations::FillRule> fillRules;
    // These routines only record their calls and check that the table is the totals table; they
    // leave the detail row untouched. A test may replace one before it applies the cascade.
    Relations::DetailRoutines routines{
        [this] {
            const qint32 key = drawnKeys.empty() ? 123 : drawnKeys.front();
            if (!drawnKeys.empty())
                drawnKeys.pop_front();
            return key;
        },
        [this](db::DataSet &, qint32 table, const QStringList &largest, const std::vector<int> &fields) {
            EXPECT_EQ(table, totals);
            ++autoNumberCalls;
            largestValues = largest;
            numberedFields = fields;
        },
        [this](db::DataSet &, qint32 table, const Relations::FillRule &rule) {
            EXPECT_EQ(table, totals);
            fillRules.push_back(rule);
        },
    };
};

struct KindCase {
    // Only one of the two results matters in a case: the update result in update mode, the delete
    // result in delete mode.
    int updateResult;
    int deleteResult;
    Mode mode;
    // The total of A1 afterwards, starting from 50.
    double expected;
};

const char *modeName(Mode mode)
{
    // Indexed by the value of the mode, so the names must keep the order of the enumerators.
    static const char *const names[] = {"Insert", "Update", "Delete"};
    return names[int(mode)];
}

std::string kindKey(const KindCase &c)
{
    // The mode is part of the key because the same pair of results occurs once for an update and
    // once for a deletion.
    return std::string(modeName(c.mode)) + " update " + std::to_string(c.updateResult) + " delete " +
           std::to_string(c.deleteResult);
}

void PrintTo(const KindCase &c, std::ostream *out) { *out << kindKey(c) << " -> " << c.expected; }

class CascadeByKind : public RelationSystem, public ::testing::WithParamInterface<KindCase> {};

// A2 has the same customer as A1 but another order number, so its 70 stays only if the order
// number takes part in the match.
TEST_P(CascadeByKind, ChangesTheDetailTargetAndWritesItWithTheSave)
{
    const KindCase c = GetParam();
    relateByOrderAndCustomer(c.updateResult, c.deleteResult);
    // An update goes from 5 to 8, a change of 3; a deletion takes an order holding 10.
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), c.mode == Mode::Update ? 5.0 : 10.0);
    addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50);
    addTotal(QStringLiteral("A2"), QStringLiteral("张三"), 70);
    openOrders(QStringLiteral("A1"));
    openDetail();

    if (c.mode == Mode::Update)
        setAmount(8);
    apply(c.mode);

    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), c.expected);
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A2")), 70);
    // Until SaveChanges the table file must still hold the old total.
    EXPECT_DOUBLE_EQ(storedTotal(QStringLiteral("A1")).toDouble(), 50);
    ASSERT_TRUE(detail.HasPendingChanges());
    detail.SaveChanges();
    EXPECT_DOUBLE_EQ(storedTotal(QStringLiteral("A1")).toDouble(), c.expected);
    EXPECT_FALSE(detail.HasPendingChanges());
    // Fill rules follow a change, not a deletion.
    EXPECT_EQ(autoNumberCalls, 0);
}

// With 50 to start from, update result 0 adds the change (50 + 3 = 53), 1 subtracts it (47) and 2
// puts the change itself in place of the total (3). Delete results 3, 4 and 5 do the same with the
// deleted 10: 40, 60 and 10.
INSTANTIATE_TEST_SUITE_P(Kinds, CascadeByKind,
                         ::testing::Values(KindCase{0, 3, Mode::Update, 53}, KindCase{1, 4, Mode::Update, 47},
                                           KindCase{2, 5, Mode::Update, 3}, KindCase{0, 3, Mode::Delete, 40},
                                           KindCase{1, 4, Mode::Delete, 60}, KindCase{2, 5, Mode::Delete, 10}),
                         casenames::KeyName{kindKey});

// Each apply must count from the value the previous one used, not from the value in the file. 5 to
// 8 adds 3 and 8 to 10 adds 2, giving 55; counting from 5 both times would give 58.
TEST_F(RelationSystem, AMasterValueChangedTwiceBeforeTheSaveCountsOnce)
{
    relateByOrderAndCustomer();
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), 5.0);
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), 2.0);
    addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50);
    openOrders(QStringLiteral("A1"));
    openDetail();

    setAmount(8);
    apply(Mode::Update);
    master.post();
    setAmount(10);
    apply(Mode::Update);
    master.post();
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 55);

    // A second order of the same key adds its own change to the same total.
    master.next();
    // This order goes from 2 to 4, so the total rises by 2 to 57.
    setAmount(4);
    apply(Mode::Update);
    master.post();
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 57);

    // Deleting it takes away what it holds now.
    apply(Mode::Delete);
    // 57 less the pending 4 is 53. Taking off the 2 still in the file would give 55.
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 53);
}

// The new row takes the whole amount, 8, and not the change of 3, and gets its key fields from the
// master.
TEST_F(RelationSystem, AChangedMasterRowWithoutDetailRowAddsOneHoldingTheMasterValue)
{
    relateByOrderAndCustomer();
    // The apostrophe would end a quoted text early if the key were put into a filter or locate
    // expression unescaped.
    const QString quoted = QStringLiteral("O'Brien");
    addOrder(quoted, QStringLiteral("张三"), 5.0);
    // The key of this row is offered first below. Since it is taken, the cascade has to draw again
    // and ends with 4711.
    const qint32 taken = addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50, QStringLiteral("00007"));
    setInput(totals, "编号", QStringLiteral("[IsAutoNo] = True"), {});
    // The numbers 11 to 15 are mere markers to recognise in the recorded rules; the recording
    // routine looks nothing up with them.
    setInput(totals, "客户",
             QStringLiteral("[IsFill] = True, [IsFillOther] = True, [TRelationFieldID] = ?, [SRelationFieldID] = ?, "
                            "[FillFieldID] = ?, [OtherTableID] = ?, [RelationFieldID] = ?"),
             {11, 12, 13, 14, 15});
    setInput(totals, "编号", QStringLiteral("[IsFill] = True"), {});
    openOrders(quoted);
    openDetail();
    drawnKeys = {taken, 4711};

    setAmount(8);
    apply(Mode::Update);

    detail.setFiltered(false);
    ASSERT_TRUE(detail.locate(QStringLiteral("单号"), quoted));
    EXPECT_EQ(detail.fieldByName(QStringLiteral("RowID")).asInteger(), 4711);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("客户")).asString(), QStringLiteral("张三"));
    EXPECT_DOUBLE_EQ(detail.fieldByName(QStringLiteral("合计")).asFloat(), 8);
    EXPECT_EQ(autoNumberCalls, 1);
    // The routine receives the largest code already present, in step with the list of fields to
    // number.
    EXPECT_EQ(largestValues, QStringList{QStringLiteral("00007")});
    EXPECT_EQ(numberedFields, std::vector<int>{field(totals, "编号")});
    // The second fill rule left its numbers empty and takes the first one's.
    ASSERT_EQ(fillRules.size(), 2u);
    for (const Relations::FillRule &rule : fillRules) {
        EXPECT_TRUE(rule.IsFillOther);
        EXPECT_EQ(rule.TRelationFieldID, 11);
        EXPECT_EQ(rule.RelationFieldID, 15);
    }
    // The order matters: the rule of the customer field must come first for the later one to
    // inherit its numbers.
    EXPECT_EQ(fillRules[0].FieldNumber, field(totals, "客户"));
    EXPECT_EQ(fillRules[1].FieldNumber, field(totals, "编号"));

    EXPECT_TRUE(db::isNull(storedTotal(quoted)));
    detail.SaveChanges();
    EXPECT_DOUBLE_EQ(storedTotal(quoted).toDouble(), 8);

    // The new row is found again by its quoted key.
    setAmount(9);
    apply(Mode::Update);
    // The row exists now, so only the change since the last apply is added: 8 + (9 - 8) = 9. A
    // second inserted row or a count from 5 would show here.
    EXPECT_DOUBLE_EQ(pendingTotal(quoted), 9);
}

// Declared ahead because QuietCase holds a pointer to a method of this class, while the class
// needs QuietCase as its parameter.
class QuietCascade;

struct QuietCase {
    const char *name;
    // Called on the running fixture, since the arrangements need the table numbers that SetUp
    // fills in.
    void (QuietCascade::*arrange)();
    Mode mode;
};

void PrintTo(const QuietCase &c, std::ostream *out) { *out << c.name << " on " << modeName(c.mode); }

class QuietCascade : public RelationSystem, public ::testing::WithParamInterface<QuietCase> {
public:
    // The arrangements are public because the list of cases takes their addresses outside the
    // class.
    void arrangeUsual() { relateByOrderAndCustomer(); }
    void arrangeWithoutAutoInsert()
    {
        relate("单号", totals, "单号", false);
        cascade(0, 3);
    }
    void arrangeWithoutRule() { relate("单号", totals, "单号"); }
    // The order number leads to the totals, but the second pair and the rule name the other table,
    // so no total may change.
    void arrangeRuleOfAnotherDetail()
    {
        relate("单号", totals, "单号");
        relate("客户", others, "客户");
        cascade(0, 3, others);
    }
    void arrangePictureKey()
    {
        relate("照片", totals, "单号");
        cascade(0, 3);
    }
    // A pair whose detail field is no field of the detail table.
    void arrangeKeyMissingInDetail()
    {
        relate("单号", totals, "单号");
        // The helper looks the detail field up in the table it is given. The pair is therefore
        // written for the other table and then moved to the totals, keeping a field number that
        // does not belong there.
        relate("客户", others, "合计");
        cascade(0, 3);
        system.connection().execute(
            QStringLiteral("update [RelatingTable] set [DetailTableID] = ? where [DetailTableID] = ?"), {totals, others});
    }
};

TEST_P(QuietCascade, LeavesTheDetailTableAsItWas)
{
    const QuietCase &c = GetParam();
    (this->*c.arrange)();
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), 5.0);
    addOrder(QStringLiteral("B1"), QStringLiteral("张三"), db::Value());
    addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50);
    // B1 has neither an amount nor a total, so deleting it finds nothing to take from.
    openOrders(c.mode == Mode::Delete ? QStringLiteral("B1") : QStringLiteral("A1"));
    openDetail();

    // Set in every case, so that the picture key is refused for being a picture and not for being
    // empty.
    master.fieldByName(QStringLiteral("照片")).setValue(QByteArray("picture"));
    if (c.mode == Mode::Update)
        setAmount(8);
    apply(c.mode);

    EXPECT_FALSE(detail.HasPendingChanges());
    EXPECT_EQ(autoNumberCalls, 0);
    EXPECT_TRUE(fillRules.empty());
    // Without auto insert the detail is never opened, and there is no row to look up.
    if (detail.isActive()) {
        EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 50);
    }
}

// Insert mode runs with a full relation, a rule and a matching total, so the mode alone must keep
// the cascade quiet.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuietCascade,
    ::testing::Values(QuietCase{"AutoInsertOff", &QuietCascade::arrangeWithoutAutoInsert, Mode::Update},
                      QuietCase{"NoRule", &QuietCascade::arrangeWithoutRule, Mode::Update},
                      QuietCase{"RuleOfAnotherDetail", &QuietCascade::arrangeRuleOfAnotherDetail, Mode::Update},
                      QuietCase{"PictureKey", &QuietCascade::arrangePictureKey, Mode::Update},
                      QuietCase{"KeyMissingInDetail", &QuietCascade::arrangeKeyMissingInDetail, Mode::Update},
                      QuietCase{"InsertMode", &QuietCascade::arrangeUsual, Mode::Insert},
                      // B1 has no detail row (and no amount).
                      QuietCase{"DeleteWithoutDetailRow", &QuietCascade::arrangeUsual, Mode::Delete}),
    casenames::CaseName());

// The order without a number goes from 5 to 8 but must neither match nor add a row. A1 does match,
// yet its null amount takes nothing from the 50.
TEST_F(RelationSystem, AnEmptyMasterKeyOrAnEmptyDeletedValueChangesNothing)
{
    relate("单号", totals, "单号");
    cascade(0, 3);
    addOrder(QString(), QString(), 5.0);
    addOrder(QStringLiteral("A1"), QString(), db::Value());
    addTotal(QStringLiteral("A1"), QString(), 50);
    openOrders(QStringLiteral("A1"));
    // An order with an empty key can only be found by its amount.
    ASSERT_TRUE(master.locate(QStringLiteral("金额"), 5.0));
    openDetail();
    setAmount(8);
    apply(Mode::Update);
    master.post();
    ASSERT_TRUE(master.locate(QStringLiteral("单号"), QStringLiteral("A1")));
    apply(Mode::Delete);
    EXPECT_FALSE(detail.HasPendingChanges());
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 50);
}

// Covers both paths: A1 has a total to restore, while B1 has none, so the row begun for it must
// vanish.
TEST_F(RelationSystem, AFailingStepLeavesTheDetailRowAsItWas)
{
    relateByOrderAndCustomer();
    setInput(totals, "客户", QStringLiteral("[IsFill] = True"), {});
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), 5.0);
    addOrder(QStringLiteral("B1"), QStringLiteral("张三"), 5.0);
    addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50);
    openOrders(QStringLiteral("A1"));
    openDetail();
    // Writes to the row before it throws, so that there is a half-done change to undo besides the
    // total.
    routines.FillFromOtherTable = [](db::DataSet &detail, qint32, const Relations::FillRule &) {
        detail.fieldByName(QStringLiteral("客户")).setAsString(QStringLiteral("半途"));
        throw db::Error(QStringLiteral("查找失败"));
    };

    setAmount(8);
    EXPECT_THROW(apply(Mode::Update), db::Error);
    EXPECT_FALSE(detail.HasPendingChanges());
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 50);
    // Reads the row that pendingTotal has just moved to.
    EXPECT_EQ(detail.fieldByName(QStringLiteral("客户")).asString(), QStringLiteral("张三"));

    // Drops the unposted 8 before the master moves to another order.
    master.cancel();
    ASSERT_TRUE(master.locate(QStringLiteral("单号"), QStringLiteral("B1")));
    setAmount(8);
    EXPECT_THROW(apply(Mode::Update), db::Error);
    detail.setFiltered(false);
    // Counted with the filter off, so a leftover row for B1 would make it 2.
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_FALSE(detail.HasPendingChanges());
}

// The pending 53 exists only in the open detail; opening it again reads the 50 from the file.
TEST_F(RelationSystem, OpeningTheDetailAgainDropsWhatThePendingCascadeDid)
{
    relateByOrderAndCustomer();
    addOrder(QStringLiteral("A1"), QStringLiteral("张三"), 5.0);
    addTotal(QStringLiteral("A1"), QStringLiteral("张三"), 50);
    openOrders(QStringLiteral("A1"));
    openDetail();
    EXPECT_EQ(detail.DetailTableNumber(), totals);
    setAmount(8);
    apply(Mode::Update);
    // Makes sure there was something to drop, or the check after reopening would prove nothing.
    ASSERT_TRUE(detail.HasPendingChanges());

    openDetail();
    EXPECT_FALSE(detail.HasPendingChanges());
    EXPECT_DOUBLE_EQ(pendingTotal(QStringLiteral("A1")), 50);
    EXPECT_DOUBLE_EQ(storedTotal(QStringLiteral("A1")).toDouble(), 50);
}

// A relation with the flag off is passed over when the detail table is chosen, so the number stays
// 0.
TEST_F(RelationSystem, TheDetailStaysClosedWithoutAutoInsert)
{
    relate("单号", totals, "单号", false);
    openDetail();
    EXPECT_FALSE(detail.isActive());
    EXPECT_EQ(detail.DetailTableNumber(), 0);
}

} // namespace
