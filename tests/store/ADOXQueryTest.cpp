// The updatable query on a joined browse statement, in a metadata store and
// in free tables: immediate and batch writes, the change list, the checks
// and their boxes, and the base behaviour without SqlPost.
#include "XQueryFixture.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "tests/support/CaseNames.h"

namespace {

// Drives one updatable query through edits, inserts and deletes and compares the rows in the store
// with expected texts. A test first has the stage configure the query with a lock mode, then
// changes records through the query, and reads the outcome with stored(), which bypasses the
// query. Immediate mode writes on post; batch mode collects changes until UpdateBatch. The rows
// here are the untouched state, as RowID, 姓名, 工资, 在职, 入职, 备注 and 部门号, with NULL spelled out.
const QStringList initialRows{"11|张三|1000.5|T|2020-01-02|甲|1", "12|李四|2000|F|2021-03-04|NULL|2",
                              "13|王五|3000|T|NULL|丙|1"};

const QString failureText = QStringLiteral("操作发生错误,操作已被取消!");

TEST_P(XQueryTest, ImmediateModeWritesEachPostAndDeleteAtOnceAndKeepsThePosition)
{
    stage.configure(query, db::LockMode::Immediate);
    ui::MessageRecorder boxes;
    // Record numbers start at 1 while the stored list starts at 0, so record 2 is stored()[1], the
    // row with key 12.
    query.setRecNo(2);
    query.edit();
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("O'Neil"));
    query.post();
    EXPECT_EQ(stage.stored()[1], QStringLiteral("12|O'Neil|2000|F|2021-03-04|NULL|2"));
    EXPECT_EQ(query.recNo(), 2);
    // 部门名 comes from the joined table and must still be filled after the write.
    EXPECT_EQ(query.fieldByName(QStringLiteral("部门名")).asString(), QStringLiteral("销售"));

    query.append();
    query.fieldByName(QStringLiteral("RowID")).setAsInteger(14);
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("赵六"));
    query.fieldByName(QStringLiteral("部门号")).setAsInteger(2);
    // A value for a joined column must not reach the insert. After the post the field shows 销售,
    // the name that belongs to 部门号 2, and not the text set here.
    query.fieldByName(QStringLiteral("部门名")).setAsString(QStringLiteral("不是列"));
    query.post();
    EXPECT_EQ(stage.stored().size(), 4);
    // Columns that were given no value arrive as NULL.
    EXPECT_EQ(stage.stored()[3], QStringLiteral("14|赵六|NULL|NULL|NULL|NULL|2"));
    EXPECT_EQ(query.recNo(), 4);
    EXPECT_EQ(query.fieldByName(QStringLiteral("部门名")).asString(), QStringLiteral("销售"));

    query.setRecNo(1);
    query.deleteRecord();
    EXPECT_EQ(stage.stored().size(), 3);
    EXPECT_EQ(stage.stored().front().left(3), QStringLiteral("12|"));
    // After the first record is deleted, the one that followed it, key 12, is the current one.
    EXPECT_EQ(query.fieldByName(QStringLiteral("RowID")).asInteger(), 12);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(XQueryTest, AnUnchangedEditWritesNothing)
{
    stage.configure(query, db::LockMode::Immediate);
    stage.connection().execute(QStringLiteral("delete from 工资 where RowID = 13")); // behind the query's back
    query.edit();
    // The same name the first record already has, so the post finds no difference. A requery would
    // show two records, since row 13 is gone from the store.
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("张三"));
    query.post();
    EXPECT_EQ(query.recordCount(), 3); // no statement, so no requery either
}

TEST_P(XQueryTest, BatchModeRecordsOneEntryPerRowWithTheLastValues)
{
    stage.configure(query, db::LockMode::BatchOptimistic);
    query.setRecNo(2);
    // Assigning to a field starts the edit by itself; the explicit edit() calls further down are
    // the other way in.
    query.fieldByName(QStringLiteral("工资")).setAsFloat(2100);
    query.post();
    query.edit();
    query.fieldByName(QStringLiteral("工资")).setAsFloat(2200);
    query.post();
    query.edit();
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("李四'"));
    query.post();
    // Three posts on one row are merged into a single entry, so the save writes the row once with
    // its last values: 2200 and not 2100.
    ASSERT_EQ(query.RecordedChanges().size(), 1u);
    const RecoFieldInfo &entry = query.RecordedChanges().front();
    // 1 marks an update of a stored row; an entry for a new row carries 0. The key value tells the
    // save which row to write.
    EXPECT_EQ(entry.IsUpdate, 1);
    EXPECT_EQ(entry.KeyValue.toInt(), 12);
    // From the first changed field on, in field order; later posts append
    // the fields before it.
    EXPECT_EQ(entry.FieldNames, (QStringList{"工资", "在职", "入职", "备注", "部门号", "RowID", "姓名"}));
    EXPECT_EQ(stage.stored(), initialRows); // nothing written before the save

    EXPECT_TRUE(query.UpdateBatch());
    EXPECT_EQ(stage.stored()[1], QStringLiteral("12|李四'|2200|F|2021-03-04|NULL|2"));
    // A successful save empties the list, so a second save would have nothing to repeat.
    EXPECT_TRUE(query.RecordedChanges().empty());
    EXPECT_EQ(query.recNo(), 2);
}

TEST_P(XQueryTest, AnInsertedRowIsWrittenWithEveryColumnNullOnesAsNull)
{
    stage.configure(query, db::LockMode::BatchOptimistic);
    query.append();
    query.fieldByName(QStringLiteral("RowID")).setAsInteger(20);
    query.fieldByName(QStringLiteral("部门号")).setAsInteger(1);
    query.fieldByName(QStringLiteral("备注")).setAsString(QStringLiteral("备注里有'引号'"));
    query.post();
    // A new row is recorded with its full column list, including the columns nobody filled.
    ASSERT_EQ(query.RecordedChanges().size(), 1u);
    EXPECT_EQ(query.RecordedChanges().front().IsUpdate, 0);
    EXPECT_EQ(query.RecordedChanges().front().FieldNames,
              (QStringList{"RowID", "姓名", "工资", "在职", "入职", "备注", "部门号"}));
    // The current row is posted by the save itself.
    query.edit();
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("新人"));
    EXPECT_TRUE(query.UpdateBatch());
    EXPECT_EQ(stage.stored().size(), 4);
    // The name given after the first post is in the inserted row, and there are four rows, so the
    // later edit went into the pending insert and did not add a second row.
    EXPECT_EQ(stage.stored()[3], QStringLiteral("20|新人|NULL|NULL|NULL|备注里有'引号'|1"));
}

TEST_P(XQueryTest, ARefusedChangeStaysPendingWithItsValueWhileTheOthersAreWrittenOnce)
{
    stage.configure(query, db::LockMode::BatchOptimistic);
    ui::MessageRecorder boxes;
    // The refused change is recorded between two good ones, an insert before it and an update
    // after it, so the save is seen to carry on past a failure.
    query.append();
    query.fieldByName(QStringLiteral("RowID")).setAsInteger(30);
    query.fieldByName(QStringLiteral("部门号")).setAsInteger(2);
    query.post();
    query.setRecNo(1);
    // What the store will refuse depends on its kind: free tables get a 工资 of 1000000000000, the
    // metadata store gets the name 李四, which row 12 already has.
    stage.spoil(query);
    query.post();
    query.setRecNo(3);
    query.fieldByName(QStringLiteral("备注")).setAsString(QStringLiteral("改过"));
    query.post();

    EXPECT_FALSE(query.UpdateBatch());
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, failureText);
    EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::None);
    // Rows 13 and 30 are written although the save reports failure; row 11 keeps its old values.
    EXPECT_EQ(stage.stored(), (QStringList{initialRows[0], initialRows[1], "13|王五|3000|T|NULL|改过|1",
                                           "30|NULL|NULL|NULL|NULL|NULL|2"}));
    // The written changes have left the list, so they cannot be sent again, and the refused one
    // waits under its key, 11.
    ASSERT_EQ(query.RecordedChanges().size(), 1u);
    EXPECT_EQ(query.RecordedChanges().front().KeyValue.toInt(), 11);
    // The cursor still shows what is to be saved.
    query.setRecNo(1);
    const QString spoiled = stage.freeTables() ? query.fieldByName(QStringLiteral("工资")).asString()
                                               : query.fieldByName(QStringLiteral("姓名")).asString();
    EXPECT_EQ(spoiled, stage.freeTables() ? QStringLiteral("1000000000000") : QStringLiteral("李四"));
    EXPECT_EQ(query.recordCount(), 4);

    // Put right, the next save writes the refused change and nothing twice.
    query.fieldByName(QStringLiteral("工资")).setAsFloat(1100);
    // Both fields are set because the spoiled one differs between the two stores; this way the
    // same lines put either right.
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("张三丰"));
    EXPECT_TRUE(query.UpdateBatch());
    // Still the one box from the first save: the second adds none.
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(stage.stored(), (QStringList{"11|张三丰|1100|T|2020-01-02|甲|1", initialRows[1],
                                           "13|王五|3000|T|NULL|改过|1", "30|NULL|NULL|NULL|NULL|NULL|2"}));
}

TEST_P(XQueryTest, ADeleteInBatchModeLeavesTheOtherPendingValuesShownAndDropsItsOwnChange)
{
    stage.configure(query, db::LockMode::BatchOptimistic);
    query.setRecNo(2);
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("李四改"));
    query.post();
    query.append();
    query.fieldByName(QStringLiteral("RowID")).setAsInteger(31);
    query.fieldByName(QStringLiteral("部门号")).setAsInteger(1);
    query.post();
    // After append and post the new row is the current one, so this removes the pending insert,
    // and nothing of row 31 reaches the store.
    query.deleteRecord(); // the new row: its insert must not happen at the save
    query.setRecNo(1);
    query.deleteRecord(); // a stored row: deleted at once

    EXPECT_EQ(stage.stored(), (QStringList{initialRows[1], initialRows[2]}));
    EXPECT_EQ(query.recordCount(), 2);
    // The delete has gone to the store, yet the row that is now current still shows its unsaved
    // name. The store itself keeps 李四 until the save below.
    EXPECT_EQ(query.fieldByName(QStringLiteral("姓名")).asString(), QStringLiteral("李四改"));
    EXPECT_TRUE(query.UpdateBatch());
    EXPECT_EQ(stage.stored(), (QStringList{"12|李四改|2000|F|2021-03-04|NULL|2", initialRows[2]}));
}

TEST_P(XQueryTest, MissingPropertiesAreRefusedWithTheirBoxesAndNothingIsWritten)
{
    struct Case {
        const char *table;
        const char *key;
        int operation; // 0 insert, 1 update, 2 delete, 3 batch
        QString message;
    };
    const QString noTableInsert = QStringLiteral(" “SqlUpdateTable” 属性为空，不能用SQL方式新增数据！");
    const QString noTableUpdate = QStringLiteral("“SqlUpdateTable” 属性为空，不能用SQL方式更新数据！");
    const QString noTableDelete = QStringLiteral("“SqlUpdateTable” 属性为空，不能用SQL方式删除数据！");
    const QString noKeyUpdate = QStringLiteral(" “SqlKeyField” 属性为空，不能用SQL方式更新数据！");
    const QString noKeyDelete = QStringLiteral(" “SqlKeyField” 属性为空，不能用SQL方式删除数据！");
    const QString keyNotColumn = QStringLiteral("“工资”表中找不到“部门名”字段，不能用SQL方式更新数据！");
    // For a batch without a table the insert text is expected, even though a stored row is edited.
    // With a table given, a bad key is reported with the update text, and that holds for the
    // delete on 部门名 as well.
    const Case cases[] = {
        {"", "rowid", 0, noTableInsert}, {"", "rowid", 1, noTableUpdate}, {"", "rowid", 2, noTableDelete},
        {"", "rowid", 3, noTableInsert}, {"工资", "", 1, noKeyUpdate},      {"工资", "", 2, noKeyDelete},
        {"工资", "", 3, noKeyUpdate},    {"工资", "部门名", 1, keyNotColumn}, {"工资", "部门名", 2, keyNotColumn},
        {"工资", "部门名", 3, keyNotColumn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " operation " + std::to_string(c.operation));
        // A fresh query for each case keeps pending changes from leaking into the next one. The
        // stage is shared, which works because no case may alter the stored rows.
        TADOXQuery target;
        stage.configure(target, c.operation == 3 ? db::LockMode::BatchOptimistic : db::LockMode::Immediate);
        // Set after configure, so that the values of the case replace those the stage has given.
        target.SetSqlUpdateTable(QString::fromUtf8(c.table));
        target.SetSqlKeyField(QString::fromUtf8(c.key));
        ui::MessageRecorder boxes;
        // A refusal shows itself in two ways: the operation throws db::Abort, or UpdateBatch
        // returns false. Either sets the flag, while any other exception fails the test.
        bool refused = false;
        try {
            switch (c.operation) {
            case 0:
                target.append();
                target.fieldByName(QStringLiteral("RowID")).setAsInteger(40);
                target.post();
                break;
            case 1:
                target.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("改"));
                target.post();
                break;
            case 2:
                target.deleteRecord();
                break;
            case 3:
                if (QString::fromUtf8(c.table).isEmpty()) {
                    target.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("改"));
                    target.post(); // recording the change is refused already
                } else {
                    // With a table name the post can record the change, so the fault in the key
                    // comes to light at the save.
                    target.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("改"));
                    target.post();
                    refused = !target.UpdateBatch();
                }
                break;
            }
        } catch (const db::Abort &) {
            refused = true;
        }
        EXPECT_TRUE(refused);
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_EQ(boxes.messages()[0].text, c.message);
        EXPECT_EQ(boxes.messages()[0].icon, ui::Icon::Error);
        EXPECT_EQ(boxes.messages()[0].buttons, ui::Buttons(ui::Button::Ok));
        // Checked after each case, so a write by one of them is reported with that case's trace.
        EXPECT_EQ(stage.stored(), initialRows);
    }
}

TEST_P(XQueryTest, WithoutSqlPostItIsItsBaseQuery)
{
    // A single-table statement, which the store writes back itself, in
    // each lock mode; the plain query on a stage of its own is the yardstick.
    for (const db::LockMode mode : {db::LockMode::Immediate, db::LockMode::BatchOptimistic}) {
        // The same steps run on either query through the base type, and the returned rows are the
        // result to compare.
        const auto edit = [&](db::Query &target, const XQueryStage &where) {
            target.setConnectionString(where.connectionString());
            target.setSQL(QStringLiteral("select * from 工资"));
            target.setLockMode(mode);
            target.open();
            target.setRecNo(2);
            target.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("甲'乙"));
            target.post();
            target.append();
            target.fieldByName(QStringLiteral("RowID")).setAsInteger(50);
            target.post();
            target.setRecNo(1);
            target.deleteRecord();
            // Called in both lock modes, so the steps stay the same whichever mode is being tried.
            target.updateBatch();
            return where.stored();
        };
        XQueryStage baseStage(GetParam().fileMode);
        db::Query base;
        const QStringList expected = edit(base, baseStage);
        // A second stage with the same file mode, so the query starts from untouched rows and not
        // from those the yardstick has changed.
        XQueryStage ownStage(GetParam().fileMode);
        TADOXQuery updatable;
        // Table and key are given, but SqlPost is not switched on. The empty change list below
        // shows that these two properties alone do not start the recording.
        updatable.SetSqlUpdateTable(QStringLiteral("工资"));
        updatable.SetSqlKeyField(QStringLiteral("RowID"));
        EXPECT_EQ(edit(updatable, ownStage), expected);
        EXPECT_TRUE(updatable.RecordedChanges().empty());
        // Three rows plus one appended less one deleted makes three. This also keeps the
        // comparison from passing on two empty results.
        EXPECT_EQ(expected.size(), 3);
    }
}

TEST_P(XQueryTest, MemoAndFixedLengthTextsAreSavedLikeOtherTexts)
{
    stage.configure(query, db::LockMode::BatchOptimistic);
    query.setRecNo(3);
    query.fieldByName(QStringLiteral("备注")).setAsString(QStringLiteral("很长的备注，带'引号'和\n换行"));
    query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("王'五"));
    // There is no post before this: the save has to post the open edit itself. The quotes and the
    // line break must come back unchanged.
    EXPECT_TRUE(query.UpdateBatch());
    EXPECT_EQ(stage.stored()[2], QStringLiteral("13|王'五|3000|T|NULL|很长的备注，带'引号'和\n换行|1"));
}

// Runs each test above once per kind of store, so an expectation that differs between the two has
// to ask the stage which one it is on.
INSTANTIATE_TEST_SUITE_P(Stores, XQueryTest,
                         ::testing::Values(XQueryDialect{"MetadataStore", AdOxQueryAccess},
                                           XQueryDialect{"FreeTables", AdOxQueryFoxpro}),
                         casenames::CaseName());

} // namespace
