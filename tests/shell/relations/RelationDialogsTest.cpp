// The two relation dialogs and the rule dialog on a small system: orders
// (the master shown in the grid), their totals and their lines. What the
// dialogs list when they open, what their buttons do to the list, and which
// RelatingTable and RelatingUpdate rows their 确定 leaves in the store.
#include "shell/relations/RelationStore.h"
#include "shell/relations/Unit_RelatingTable.h"
#include "shell/relations/Unit_TablesUpdate.h"
#include "shell/relations/Unit_TablesUpdateSetup.h"

#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "tests/support/SystemFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The entries in list order, so that the tests compare order as well as content.
QStringList items(const QComboBox &box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts << box.itemText(index);
    return texts;
}

// Three tables share one system, and the store is read back through RelationStore, not through the
// dialogs, so a check does not rest on the dialog it tests.
class RelationDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        orders = system.createTable(QStringLiteral("订单"), {{QStringLiteral("单号"), 0, 10},
                                                              {QStringLiteral("客户"), 0, 10},
                                                              {QStringLiteral("金额"), 8, 10, 2}});
        totals = system.createTable(QStringLiteral("汇总"), {{QStringLiteral("单号"), 0, 10},
                                                              {QStringLiteral("客户"), 0, 10},
                                                              {QStringLiteral("合计"), 8, 12, 2}});
        lines = system.createTable(QStringLiteral("明细"), {{QStringLiteral("编号"), 0, 10}, {QStringLiteral("数量"), 5}});
        // The dialogs are not told the master table by the tests; they take the current one, so
        // this has to be set before a dialog is activated.
        system.makeCurrent(orders);
    }

    // Looks up the number a field has in the store, since pairs and rules hold field numbers and
    // not names.
    int field(int table, const char *name) const
    {
        return TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, table,
                                    QString::fromUtf8(name));
    }

    std::vector<RelationStore::KeyPair> storedPairs() const
    {
        return RelationStore::ReadKeyPairs(system.connectionString(), SystemFixture::systemNumber, orders);
    }

    std::vector<RelationStore::CascadeRule> storedRules() const
    {
        return RelationStore::ReadCascadeRules(system.connectionString(), SystemFixture::systemNumber, orders);
    }

    // Orders relate to totals by number and customer.
    void storeTwoPairs()
    {
        RelationStore::ReplaceKeyPairs(system.connectionString(), SystemFixture::systemNumber, orders,
                                       {{field(orders, "单号"), totals, field(totals, "单号"), true},
                                        {field(orders, "客户"), totals, field(totals, "客户"), true}});
    }

    // The texts of one list row from left to right: master table, master field, detail table,
    // detail field. Each cell must have an item, as the pointer is used unchecked.
    static QStringList listRow(const TForm_RelatingTable &dialog, int row)
    {
        QStringList cells;
        for (int column = 0; column < dialog.RelatingTable_ListView->columnCount(); ++column)
            cells << dialog.RelatingTable_ListView->item(row, column)->text();
        return cells;
    }

    static void choose(TForm_RelatingTable &dialog, const QString &masterField, const QString &detail,
                       const QString &detailField)
    {
        // Setting an index from code does not count as a user's choice, so the detail table's
        // handler is called by hand. It fills the list of detail fields, which is why the detail
        // field can be looked up only after it. A text not in a list gives index -1 and leaves
        // that box without a choice.
        dialog.Master_Field_ComboBox->setCurrentIndex(dialog.Master_Field_ComboBox->findText(masterField));
        dialog.Detail_ComboBox->setCurrentIndex(dialog.Detail_ComboBox->findText(detail));
        dialog.Detail_ComboBoxClick();
        dialog.Detail_Field_ComboBox->setCurrentIndex(dialog.Detail_Field_ComboBox->findText(detailField));
    }

    // The names the dialogs get from the grid. They are the master table's fields in the order it
    // was created with.
    const QStringList gridFields{QStringLiteral("单号"), QStringLiteral("客户"), QStringLiteral("金额")};
    SystemFixture system;
    int orders = 0;
    int totals = 0;
    int lines = 0;
};

// The list starts with the pairs for 单号 and 客户, gains one for 金额 and loses row 0, so 客户 and 金额
// must be stored, in that order.
TEST_F(RelationDialogs, TheKeyPairDialogListsThePairsAndWritesTheListItHoldsAtOk)
{
    storeTwoPairs();
    TForm_RelatingTable dialog(gridFields);
    dialog.FormActivate();

    EXPECT_EQ(dialog.Master_Label->text(), QStringLiteral("订单"));
    EXPECT_EQ(items(*dialog.Master_Field_ComboBox), gridFields);
    EXPECT_EQ(items(*dialog.Detail_ComboBox), (QStringList{QStringLiteral("汇总"), QStringLiteral("明细")}));
    ASSERT_EQ(dialog.RelatingTable_ListView->rowCount(), 2);
    EXPECT_EQ(listRow(dialog, 1), (QStringList{QStringLiteral("订单"), QStringLiteral("客户"), QStringLiteral("汇总"),
                                               QStringLiteral("客户")}));
    EXPECT_TRUE(dialog.AutoInsert_CheckBox->isChecked());

    choose(dialog, QStringLiteral("金额"), QStringLiteral("明细"), QStringLiteral("数量"));
    EXPECT_EQ(items(*dialog.Detail_Field_ComboBox), (QStringList{QStringLiteral("编号"), QStringLiteral("数量")}));
    dialog.Append_ButtonClick();
    dialog.RelatingTable_ListView->selectRow(0);
    dialog.Delete_ButtonClick();
    // One box serves the whole list. The 客户 pair was stored with automatic insertion on, and it
    // too must come back with it off.
    dialog.AutoInsert_CheckBox->setChecked(false);
    dialog.Ok_ButtonClick();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::vector<RelationStore::KeyPair> pairs = storedPairs();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].masterField, field(orders, "客户"));
    EXPECT_EQ(pairs[0].detailTable, totals);
    EXPECT_EQ(pairs[0].detailField, field(totals, "客户"));
    EXPECT_EQ(pairs[1].masterField, field(orders, "金额"));
    EXPECT_EQ(pairs[1].detailTable, lines);
    EXPECT_EQ(pairs[1].detailField, field(lines, "数量"));
    for (const RelationStore::KeyPair &pair : pairs)
        EXPECT_FALSE(pair.autoInsert);
}

// The stored list already has two pairs for 汇总, so a detail table can occur more than once in it.
// Save refuses to add another such pair, but takes one for a table not yet listed.
TEST_F(RelationDialogs, SaveRefusesASecondPairForTheSameDetailTable)
{
    storeTwoPairs();
    TForm_RelatingTable dialog(gridFields);
    dialog.FormActivate();
    ui::MessageRecorder boxes;

    choose(dialog, QStringLiteral("金额"), QStringLiteral("汇总"), QStringLiteral("合计"));
    dialog.Save_ButtonClick();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("主从表名称不能重复输入，请检查！"));
    EXPECT_EQ(boxes.messages()[0].caption, QStringLiteral("警告信息"));
    EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::Error);
    EXPECT_EQ(dialog.RelatingTable_ListView->rowCount(), 2);

    choose(dialog, QStringLiteral("金额"), QStringLiteral("明细"), QStringLiteral("数量"));
    dialog.Save_ButtonClick();
    // The recorder still holds the earlier refusal, so a count of 1 means that the second save
    // said nothing.
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(dialog.RelatingTable_ListView->rowCount(), 3);
}

TEST_F(RelationDialogs, OkNamesTheFirstEmptyCellAndWritesNothing)
{
    // Each case leaves one cell of the new row empty. The third leaves the detail field empty as
    // well, since no detail table is chosen, and still expects the message about the table: the
    // cells are checked from left to right.
    struct Case {
        const char *masterField;
        const char *detail;
        const char *detailField;
        bool clearMaster;
        const char *message;
    };
    const Case cases[] = {
        {"金额", "明细", "数量", true, "主表名不可为空，请检查！"},
        {"", "明细", "数量", false, "主表关联列不可为空，请检查！"},
        {"金额", "", "", false, "从表名不可为空，请检查！"},
        {"金额", "明细", "", false, "从表关联列不可为空，请检查！"},
    };
    storeTwoPairs();
    for (const Case &c : cases) {
        TForm_RelatingTable dialog(gridFields);
        dialog.FormActivate();
        // The master table has no box to clear, so its label is emptied; the appended row takes
        // its text from there.
        if (c.clearMaster)
            dialog.Master_Label->clear();
        choose(dialog, QString::fromUtf8(c.masterField), QString::fromUtf8(c.detail), QString::fromUtf8(c.detailField));
        // Append takes an incomplete row without complaint; the check comes at 确定.
        dialog.Append_ButtonClick();
        // A second faulty row after it is not the one reported.
        dialog.Master_Field_ComboBox->setCurrentIndex(-1);
        dialog.Append_ButtonClick();
        // Row 0 is a stored pair. Its removal gives the list a change that would show in the store
        // if 确定 wrote anything before it refused.
        dialog.RelatingTable_ListView->selectRow(0);
        dialog.Delete_ButtonClick();
        // Made only now, so that it records the messages of 确定 alone, and anew in each round, so
        // that the count starts at 0.
        ui::MessageRecorder boxes;
        dialog.Ok_ButtonClick();

        ASSERT_EQ(boxes.messages().size(), 1) << c.message;
        EXPECT_EQ(boxes.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Still both pairs, though the list had lost one. The next round also relies on this, as
        // the pairs are stored only once before the loop.
        EXPECT_EQ(storedPairs().size(), 2u) << c.message;
    }
}

TEST_F(RelationDialogs, AStoreThatRefusesOneInsertKeepsTheStoredPairs)
{
    storeTwoPairs();
    const int refused = system.addField(lines, QStringLiteral("备注"), 99);
    {
        // A second connection, closed at the end of this block, so that it holds no lock when the
        // dialog writes.
        db::sqlite::Database store(QDir(system.folder()).filePath(QStringLiteral("Data.mdb")), SQLITE_OPEN_READWRITE,
                                   ProgramSettings::defaultDatabasePassword());
        // The trigger makes the insert of this one detail field fail and lets the others pass. The
        // number is put into the text because SQLite allows no bound parameters in a trigger.
        store.run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RelatingTable WHEN NEW.DetailFieldID = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                      .arg(refused));
    }
    TForm_RelatingTable dialog(gridFields);
    dialog.FormActivate();
    // The refused pair comes after one that the store takes.
    dialog.RelatingTable_ListView->selectRow(0);
    // The list now holds the 客户 pair and then the refused one. Replacing the stored pairs without
    // a transaction would leave 客户 alone in the store; the checks want 单号 back as well.
    dialog.Delete_ButtonClick();
    choose(dialog, QStringLiteral("金额"), QStringLiteral("明细"), QStringLiteral("备注"));
    dialog.Append_ButtonClick();

    // The handler is called directly, so the store's error comes through to the test, and the
    // dialog must not count as accepted.
    EXPECT_THROW(dialog.Ok_ButtonClick(), db::Error);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const std::vector<RelationStore::KeyPair> pairs = storedPairs();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].masterField, field(orders, "单号"));
    EXPECT_EQ(pairs[1].masterField, field(orders, "客户"));
}

// The store itself refuses the second new rule (its result code does not fit
// the byte column) after the old rules are deleted.
TEST_F(RelationDialogs, ARuleTheStoreRefusesKeepsTheStoredRules)
{
    // The last two numbers of a rule are its codes for an update and for a deletion. The two rules
    // differ in both, so a mix-up of rows would show below.
    const std::vector<RelationStore::CascadeRule> before{{field(orders, "金额"), totals, field(totals, "合计"), 0, 3},
                                                         {field(orders, "单号"), lines, field(lines, "数量"), 1, 4}};
    RelationStore::ReplaceCascadeRules(system.connectionString(), SystemFixture::systemNumber, orders, before);

    // The first new rule fits and is inserted, the second has 300 where a byte ends at 255. The
    // failure must undo that insert and the deletion before it.
    EXPECT_THROW(RelationStore::ReplaceCascadeRules(system.connectionString(), SystemFixture::systemNumber, orders,
                                                    {{field(orders, "金额"), totals, field(totals, "合计"), 2, 5},
                                                     {field(orders, "单号"), lines, field(lines, "数量"), 300, 5}}),
                 db::Error);
    const std::vector<RelationStore::CascadeRule> rules = storedRules();
    ASSERT_EQ(rules.size(), 2u);
    for (size_t rule = 0; rule < 2; ++rule) {
        EXPECT_EQ(rules[rule].detailField, before[rule].detailField);
        EXPECT_EQ(rules[rule].updateResult, before[rule].updateResult);
        EXPECT_EQ(rules[rule].deleteResult, before[rule].deleteResult);
    }
}

// Adds relations to the tables, because the rule dialog offers only detail tables that are related
// to the master.
class RuleDialogs : public RelationDialogs {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the tables whose numbers the pairs need.
        RelationDialogs::SetUp();
        // 汇总 is related by two fields and 明细 by one, so a detail table occurs twice here but may
        // be offered only once.
        RelationStore::ReplaceKeyPairs(system.connectionString(), SystemFixture::systemNumber, orders,
                                       {{field(orders, "单号"), totals, field(totals, "单号"), true},
                                        {field(orders, "客户"), totals, field(totals, "客户"), true},
                                        {field(orders, "单号"), lines, field(lines, "编号"), true}});
    }

    // Plays the rule dialog each list command opens.
    void playRuleDialog(const std::function<void(TForm_TablesUpdateSetup &)> &user)
    {
        // The script is kept in a member, since the dialog opens only after this function has
        // returned. It plays each rule dialog from then on, until it is replaced. The user
        // function is copied into it, but what that function refers to must live as long as
        // dialogs are opened.
        script = std::make_unique<ui::ModalScript>([user](QDialog &dialog) {
            auto &setup = dynamic_cast<TForm_TablesUpdateSetup &>(dialog);
            setup.FormActivate();
            user(setup);
            return setup.result();
        });
    }

    // The table is set before its field, because choosing the table fills the field list. A kind
    // of -1 leaves the update type without a choice.
    static void chooseRule(TForm_TablesUpdateSetup &setup, const QString &detail, const QString &detailField,
                           int kind)
    {
        setup.MasterField_ComboBox->setCurrentText(QStringLiteral("金额"));
        setup.DetailTable_ComboBox->setCurrentText(detail);
        setup.DetailField_ComboBox->setCurrentText(detailField);
        setup.DataUpdateType_ComboBox->setCurrentIndex(kind);
    }

    static QStringList listRow(db::DataSet &rules, int recordNumber)
    {
        // Record numbers start at 1. The call moves the data set's current record, so a list
        // command run afterwards works on that row.
        rules.setRecNo(recordNumber);
        QStringList cells;
        for (int column = 0; column < rules.fieldCount(); ++column)
            cells << rules.field(column).asString();
        return cells;
    }

    std::unique_ptr<ui::ModalScript> script;
};

TEST_F(RuleDialogs, ThreeRulesAreStoredWithTheirCodesAndShownAgainByTheirTexts)
{
    TForm_TablesUpdate list;
    list.FormActivate();
    int kind = 0;
    playRuleDialog([&](TForm_TablesUpdateSetup &setup) {
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("添加关联更新"));
        // The same script plays three dialogs, and the counter gives them the kinds 0, 1 and 2 in
        // turn.
        chooseRule(setup, QStringLiteral("汇总"), QStringLiteral("合计"), kind++);
        setup.OK_ButtonClick();
    });
    for (int rule = 0; rule < 3; ++rule)
        list.Add_ButtonClick();
    // This button accepts the list and writes it; until then the added rules exist only in the
    // list.
    list.Button5Click();
    EXPECT_EQ(list.result(), QDialog::Accepted);

    const std::vector<RelationStore::CascadeRule> rules = storedRules();
    ASSERT_EQ(rules.size(), 3u);
    for (int rule = 0; rule < 3; ++rule) {
        EXPECT_EQ(rules[rule].masterField, field(orders, "金额"));
        EXPECT_EQ(rules[rule].detailTable, totals);
        EXPECT_EQ(rules[rule].detailField, field(totals, "合计"));
        EXPECT_EQ(rules[rule].updateResult, rule);
        // The deletion code is the update code plus 3: the kinds 0, 1 and 2 are stored as 0 and 3,
        // 1 and 4, 2 and 5.
        EXPECT_EQ(rules[rule].deleteResult, rule + 3);
    }

    // A second dialog reads the rules back from the store, so the texts checked here must be
    // derived from the stored codes.
    TForm_TablesUpdate again;
    again.FormActivate();
    ASSERT_EQ(again.ClientDataSet1->recordCount(), 3);
    EXPECT_EQ(listRow(*again.ClientDataSet1, 3),
              (QStringList{QStringLiteral("订单"), QStringLiteral("金额"), QStringLiteral("汇总"), QStringLiteral("合计"),
                           QStringLiteral("等于新值"), QStringLiteral("主表字段新值-主表字段原值"),
                           QStringLiteral("主表字段值")}));
    EXPECT_EQ(listRow(*again.ClientDataSet1, 1)[4], QStringLiteral("加新值"));
}

TEST_F(RuleDialogs, TheRuleDialogOffersTheRelatedTablesAndOnlyTheChosenTablesFields)
{
    TForm_TablesUpdate list;
    list.FormActivate();
    playRuleDialog([&](TForm_TablesUpdateSetup &setup) {
        EXPECT_EQ(setup.MasterTable_Label->text(), QStringLiteral("订单"));
        EXPECT_EQ(items(*setup.MasterField_ComboBox), gridFields);
        EXPECT_EQ(items(*setup.DetailTable_ComboBox), (QStringList{QStringLiteral("汇总"), QStringLiteral("明细")}));
        EXPECT_EQ(items(*setup.DataUpdateType_ComboBox),
                  (QStringList{QStringLiteral("加新值"), QStringLiteral("减新值"), QStringLiteral("等于致信")}));
        setup.DetailTable_ComboBox->setCurrentText(QStringLiteral("汇总"));
        EXPECT_EQ(items(*setup.DetailField_ComboBox),
                  (QStringList{QStringLiteral("单号"), QStringLiteral("客户"), QStringLiteral("合计")}));
        // Choosing another table must replace the field list, not add to it: none of the fields of
        // 汇总 may remain.
        setup.DetailTable_ComboBox->setCurrentText(QStringLiteral("明细"));
        EXPECT_EQ(items(*setup.DetailField_ComboBox), (QStringList{QStringLiteral("编号"), QStringLiteral("数量")}));
        setup.DataUpdateType_ComboBox->setCurrentIndex(1);
        // The kind fills in both formulas. With a detail value of 40, a master value changed from
        // 10 to 15 gives 40-(15-10)=35, and deleting that master row then gives 35+15=50.
        EXPECT_EQ(setup.ModifyResult_Edit->text(), QStringLiteral("从表字段值-(主表字段新值-主表字段原值)"));
        EXPECT_EQ(setup.DeleteResult_Edit->text(), QStringLiteral("从表字段原值+主表字段值"));
        setup.Cancel_ButtonClick();
    });
    list.Add_ButtonClick();
    // A cancelled rule dialog must leave the list without a new row.
    EXPECT_EQ(list.ClientDataSet1->recordCount(), 0);
}

TEST_F(RuleDialogs, ChangingARuleShowsItAndReplacesItsListRow)
{
    // Stored before the list opens, so the dialog has to turn the codes 1 and 4 back into the kind
    // at index 1 and its deletion formula.
    RelationStore::ReplaceCascadeRules(system.connectionString(), SystemFixture::systemNumber, orders,
                                       {{field(orders, "金额"), lines, field(lines, "数量"), 1, 4}});
    TForm_TablesUpdate list;
    list.FormActivate();
    playRuleDialog([&](TForm_TablesUpdateSetup &setup) {
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("修改关联更新"));
        EXPECT_EQ(setup.MasterField_ComboBox->currentText(), QStringLiteral("金额"));
        EXPECT_EQ(setup.DetailTable_ComboBox->currentText(), QStringLiteral("明细"));
        EXPECT_EQ(setup.DetailField_ComboBox->currentText(), QStringLiteral("数量"));
        EXPECT_EQ(setup.DataUpdateType_ComboBox->currentIndex(), 1);
        EXPECT_EQ(setup.DeleteResult_Edit->text(), QStringLiteral("从表字段原值+主表字段值"));
        setup.DataUpdateType_ComboBox->setCurrentIndex(0);
        setup.OK_ButtonClick();
    });
    // No row is selected first: the list holds a single rule, and that is the current one.
    list.Modify_ButtonClick();
    ASSERT_EQ(list.ClientDataSet1->recordCount(), 1);
    EXPECT_EQ(listRow(*list.ClientDataSet1, 1)[4], QStringLiteral("加新值"));
    list.Button5Click();
    const std::vector<RelationStore::CascadeRule> rules = storedRules();
    ASSERT_EQ(rules.size(), 1u);
    // Both codes must change together, from 1 and 4 to 0 and 3; a deletion code left at 4 would
    // belong to the old kind.
    EXPECT_EQ(rules[0].updateResult, 0);
    EXPECT_EQ(rules[0].deleteResult, 3);
}

TEST_F(RuleDialogs, AnEmptyTypeKeepsTheRuleDialogOpenAndADeletedRuleIsNotStored)
{
    RelationStore::ReplaceCascadeRules(system.connectionString(), SystemFixture::systemNumber, orders,
                                       {{field(orders, "金额"), totals, field(totals, "合计"), 0, 3}});
    TForm_TablesUpdate list;
    list.FormActivate();
    ui::MessageRecorder boxes;
    playRuleDialog([&](TForm_TablesUpdateSetup &setup) {
        chooseRule(setup, QStringLiteral("汇总"), QStringLiteral("合计"), -1);
        setup.OK_ButtonClick();
        // The script ends after the refusal and returns the unaccepted result, so the list command
        // must treat it like a cancel and add nothing.
        EXPECT_NE(setup.result(), QDialog::Accepted);
    });
    list.Add_ButtonClick();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, QStringLiteral("数据更新类型不能为空！"));
    EXPECT_EQ(boxes.messages()[0].caption, QStringLiteral("警告信息"));
    EXPECT_EQ(list.ClientDataSet1->recordCount(), 1);

    list.Delete_ButtonClick();
    // Writing an empty list is allowed and removes the last stored rule.
    list.Button5Click();
    EXPECT_TRUE(storedRules().empty());
}

} // namespace
