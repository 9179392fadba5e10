// The field-table dialog's differences from the table-field dialog, and
// the enumeration-condition dialog's three forms of a condition.
#include "tests/inputcond/ConditionScene.h"

#include "inputcond/Unit_MemoTableInputCondition.h"
#include "inputcond/Unit_MemoTable_Condition.h"
#include "platform/ui/MessageRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

using inputcond::TForm_MemoTable_Condition;
using inputcond::TForm_MemoTableInputCondition;

class FieldTableDialog : public ::testing::Test {
protected:
    FieldTableDialog()
    {
        // Adds a second field table, on 部门, beside the scene's 明细. Without it the dialog would
        // have no other field table to offer.
        roster = scene.system.createMemoTable(scene.departments, scene.field(scene.departments, QStringLiteral("名称")),
                                              QStringLiteral("名册"), {{QStringLiteral("姓名"), 0, 8}});
    }
    TForm_MemoTableInputCondition &open(const QString &subField)
    {
        // Here the scene is entered with the column that owns the field table, as this dialog
        // edits the sub-fields of one column rather than the fields of a table.
        scene.enter(scene.note);
        dialog.emplace(nullptr);
        dialog->FormActivate();
        dialog->SubField_ComboBox->setCurrentText(subField);
        dialog->SubField_ComboBoxChange();
        return *dialog;
    }
    // Rows of MemoTableInput are found by sub-field number, not by the number of the owning
    // column.
    QString stored(const char *column, int subField) const
    {
        const db::Value value = scene.value(QStringLiteral("MemoTableInput"), QLatin1String(column),
                                            QStringLiteral("MemoTableFieldNumber"), subField);
        return db::isNull(value) ? QStringLiteral("null") : value.toString();
    }

    ConditionScene scene;
    int roster = 0;
    ui::MessageRecorder messages;
    std::optional<TForm_MemoTableInputCondition> dialog;
};

TEST_F(FieldTableDialog, InsertionGoesWithOneOtherConditionAndBothAreWritten)
{
    TForm_MemoTableInputCondition &form = open(QStringLiteral("项目"));
    // Unlike the other conditions, insertion leaves the rest available. Checking a second
    // condition then locks the insertion box but keeps its check mark, and the save writes both
    // flags.
    form.AutoInput_CheckBox->click();
    EXPECT_TRUE(form.AutoFill_CheckBox->isEnabled());
    form.AutoFill_CheckBox->click();
    EXPECT_FALSE(form.AutoInput_CheckBox->isEnabled());
    EXPECT_TRUE(form.AutoInput_CheckBox->isChecked());
    form.OK_ButtonClick();
    EXPECT_EQ(stored("IsAutoInput", scene.item), QStringLiteral("true"));
    EXPECT_EQ(stored("IsFill", scene.item), QStringLiteral("true"));
}

TEST_F(FieldTableDialog, ASubFieldsKindComesFromTheFieldTable)
{
    TForm_MemoTableInputCondition &form = open(QStringLiteral("数量"));
    form.AutoNo_CheckBox->click();
    // The assertion stops the test when the count is wrong, because front() on an empty list would
    // be undefined.
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("实数型的字段不能使用自动编号功能！"));
    EXPECT_FALSE(form.AutoNo_CheckBox->isChecked());
    // The real-number kind that ruled out numbering allows a range, so the refusal above follows
    // from the kind of 数量 and not from a general lock.
    form.Range_CheckBox->click();
    EXPECT_TRUE(form.Range_CheckBox->isChecked());
}

TEST_F(FieldTableDialog, StoredNumberingKeepsItsHiddenFirstNumberAndStep)
{
    // Written straight to the stored table before the dialog opens. The test sets neither number
    // through the dialog, so 5 and 2 survive just if loading and saving carry them along.
    scene.system.connection().execute(QStringLiteral("update MemoTableInput set IsAutoNo = True, StartAutoNo = 5, "
                                                     "AutoInc = 2 where MemoTableFieldNumber = ?"),
                                      {scene.item});
    TForm_MemoTableInputCondition &form = open(QStringLiteral("项目"));
    EXPECT_TRUE(form.AutoNo_CheckBox->isChecked());
    form.OK_ButtonClick();
    EXPECT_EQ(stored("StartAutoNo", scene.item) + u'/' + stored("AutoInc", scene.item), QStringLiteral("5/2"));
}

TEST_F(FieldTableDialog, OffersOtherFieldTablesOnlyAndNamesItsOwnInTheMatchCheck)
{
    TForm_MemoTableInputCondition &form = open(QStringLiteral("项目"));
    // The dialog's own field table, 明细, is left out of the list, which leaves 名册 alone.
    EXPECT_EQ(form.MemoTable_ComboBox->count(), 1);
    EXPECT_EQ(form.MemoTable_ComboBox->itemText(0), QStringLiteral("名册"));
    form.FieldMatch_CheckBox->click();
    // 数量 is a sub-field of 明细 itself. The match is otherwise left unfilled, yet the same-name
    // message is the one shown, so that check comes before the existence check. The text names the
    // field table, where the table dialog names the current table.
    form.MatchRelationField_ComboBox->setCurrentText(QStringLiteral("数量"));
    form.OK_ButtonClick();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("关联字段“数量”与字段表“明细”字段不可同名，请检查！"));
    EXPECT_EQ(stored("IsMatch", scene.item), QStringLiteral("null"));
}

class ConditionForms : public ::testing::Test {
protected:
    ConditionForms() { scene.enter(); }
    QString reference(int table, const QString &field) const
    {
        return QStringLiteral("[%1.%2]").arg(table).arg(scene.field(table, field));
    }
    // Rows are positions in the lists as they stand at the moment of the call. A pair that was
    // added leaves both lists, so the same row can mean another field the next time.
    static void add(TForm_MemoTable_Condition &form, int target, int source)
    {
        form.Target_ListBox->setCurrentRow(target);
        form.Source_ListBox->setCurrentRow(source);
        form.Button1Click();
    }

    ConditionScene scene;
};

TEST_F(ConditionForms, PairsTravelBetweenTheThreeForms)
{
    TForm_MemoTable_Condition first(QString(), scene.departments, scene.wages, nullptr);
    EXPECT_EQ(first.Target_ListBox->count(), 2);
    EXPECT_EQ(first.Source_ListBox->count(), 8);
    // Target row 1 is 名称 and source row 3 is 类别. Once 类别 is gone, row 3 of the source is 部门, which
    // is why the next call passes 3 again.
    add(first, 1, 3); // [名称]=[类别]
    add(first, 0, 3); // [代码]=[部门], the list now one shorter
    EXPECT_EQ(first.Table_Memo->toPlainText(), QStringLiteral("[名称]=[类别];[代码]=[部门];"));
    const QString stored = first.StoredCondition();
    EXPECT_EQ(stored, reference(scene.departments, QStringLiteral("名称")) + u'=' +
                          reference(scene.wages, QStringLiteral("类别")) + u';' +
                          reference(scene.departments, QStringLiteral("代码")) + u'=' +
                          reference(scene.wages, QStringLiteral("部门")) + u';');
    // The dialog writes bare field names, whereas the data module's translation puts the table
    // name in front: three texts for the same two pairs.
    EXPECT_EQ(ConstModule::DM->NumbersToNames(stored, scene.wages),
              QStringLiteral("[部门.名称]=[工资.类别];[部门.代码]=[工资.部门];"));

    // Reopening from the stored form must recognise the used fields: 2 - 2 leaves no target and 8
    // - 2 leaves six sources.
    TForm_MemoTable_Condition again(stored, scene.departments, scene.wages, nullptr);
    EXPECT_EQ(again.Target_ListBox->count(), 0);
    EXPECT_EQ(again.Source_ListBox->count(), 6);
    EXPECT_EQ(again.Table_Memo->toPlainText(), first.Table_Memo->toPlainText());
}

TEST_F(ConditionForms, AConditionLongerThanItsColumnIsRefused)
{
    ui::MessageRecorder messages;
    TForm_MemoTable_Condition form(QString(), scene.departments, scene.wages, nullptr);
    // The limit is 255 characters. One more is refused with a single message and the dialog stays
    // open, so the same form can be tried again at exactly 255. Free text counts as a condition
    // here; it need not be made of pairs.
    form.Table_Memo->setPlainText(QString(256, u'x'));
    form.BitBtn1Click();
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    form.Table_Memo->setPlainText(QString(255, u'x'));
    form.BitBtn1Click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

} // namespace
