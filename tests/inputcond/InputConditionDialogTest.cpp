// The table-field dialog played through its methods and controls: the kind
// checks with their messages, exclusive conditions, the remembered page,
// the list's duplicates, the save checks, the precedence of a stored row,
// and what 保存 and 取消 leave in the stored and working rows.
#include "tests/inputcond/ConditionScene.h"

#include "inputcond/Unit_InputCondition.h"
#include "platform/db/Catalog.h"
#include "platform/ui/MessageRecorder.h"
#include "tests/support/CaseNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using inputcond::Condition;
using inputcond::TForm_InputCondition;

// The fixture works in a fixed order: a test first changes stored rows where it needs to, then
// calls open, then choose. Before open the optional is empty, so choose would dereference nothing.
class TableDialog : public ::testing::Test {
protected:
    // The dialog over 工资 as the export opens it, on the field given.
    TForm_InputCondition &open(const QString &field = {})
    {
        // The scene is entered before the dialog is constructed, and FormActivate is called by
        // hand because the dialog is driven here without being shown.
        scene.enter();
        dialog.emplace(nullptr);
        dialog->FormActivate();
        if (!field.isEmpty())
            choose(field);
        return *dialog;
    }
    // Setting the text from code does not count as a user's pick and emits no activation signal,
    // so the change handler is called directly. The handler also writes the field being left into
    // its working row, which several tests below rely on.
    void choose(const QString &field)
    {
        dialog->Field_ComboBox->setCurrentText(field);
        dialog->Field_ComboBoxChange();
    }
    // Collects what was recorded since the fixture was built, including messages raised while
    // opening. A test expecting exactly one text therefore also shows that opening raised no
    // other.
    QStringList texts() const
    {
        QStringList shown;
        for (const ui::Message &message : messages.messages())
            shown << message.text;
        return shown;
    }
    // Reads one column of the row of a 工资 field, from TableInput for the saved state or
    // TableInputCur for the working copy. A database null becomes the word "null", which keeps it
    // apart from a written false or 0.
    QString stored(const char *table, const char *column, const QString &field) const
    {
        const db::Value value = scene.value(QLatin1String(table), QLatin1String(column), QStringLiteral("FieldNumber"),
                                            scene.field(scene.wages, field));
        return db::isNull(value) ? QStringLiteral("null") : value.toString();
    }
    // Has to run before open, because the dialog works from the rows as it finds them when it is
    // activated.
    void setStored(const QString &field, const std::vector<std::pair<QString, db::Value>> &values)
    {
        scene.system.setFieldInput(scene.wages, scene.field(scene.wages, field), values);
    }

    // Members are destroyed in reverse order, so the dialog goes first and the recorder and the
    // scene outlive it. The recorder is likewise in place before a dialog can raise a message.
    ConditionScene scene;
    ui::MessageRecorder messages;
    // Optional, so that a test can prepare rows before construction; with a null parent the
    // optional is the sole owner.
    std::optional<TForm_InputCondition> dialog;
};

// The field is narrow UTF-8 text and the refusal UTF-16, so the test converts them with different
// functions.
struct KindCase {
    const char *field;
    Condition condition;
    const char16_t *refusal; // empty: accepted
};

// Lets a failing case print its field instead of the raw bytes of the struct.
void PrintTo(const KindCase &kind, std::ostream *out) { *out << kind.field; }

class KindCheck : public TableDialog, public ::testing::WithParamInterface<KindCase> {};

// The same field can be refused by one condition and taken by another: the real-number field 金额
// cannot be numbered but can have a range. Numbering takes the integer 年龄 and the text 说明, while
// dates, logicals and memos are refused by both conditions.
const KindCase kindCases[] = {
    {"在职", Condition::Numbering, u"逻辑型的字段不能使用自动编号功能！"},
    {"金额", Condition::Numbering, u"实数型的字段不能使用自动编号功能！"},
    {"生日", Condition::Numbering, u"日期型的字段不能使用自动编号功能！"},
    {"简历", Condition::Numbering, u"备注型的字段不能使用自动编号功能！"},
    {"年龄", Condition::Numbering, u""},
    {"说明", Condition::Numbering, u""},
    {"金额", Condition::Range, u""},
    {"生日", Condition::Range, u"日期型的字段不能使用限定输入范围功能！"},
    {"在职", Condition::Range, u"逻辑型的字段不能使用限定输入范围功能！"},
    {"简历", Condition::Range, u"备注型的字段不能使用限定输入范围功能！"},
};

TEST_P(KindCheck, RefusesWhatTheKindDoesNotTake)
{
    TForm_InputCondition &form = open(QString::fromUtf8(GetParam().field));
    const QString refusal = QString::fromUtf16(GetParam().refusal);
    // A real click toggles the box before its handler runs, so a refusal has to take the check
    // mark back as well as show the message.
    form.ConditionBox(GetParam().condition)->click();
    EXPECT_EQ(texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    EXPECT_EQ(form.ConditionBox(GetParam().condition)->isChecked(), refusal.isEmpty());
    // front() needs a non-empty list, so the caption is looked at just for the refused cases.
    if (!refusal.isEmpty()) {
        EXPECT_EQ(messages.messages().front().caption, QStringLiteral("警告信息"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindCheck, ::testing::ValuesIn(kindCases),
                         casenames::NumberedName{[](const KindCase &kind) {
                             // The label tells the condition and repeats, six times for numbering
                             // and four for range, whereas GoogleTest needs parameter names to be
                             // unique within a suite.
                             return std::string(kind.condition == Condition::Range ? "range" : "numbering");
                         }});

TEST_F(TableDialog, OneConditionDisablesTheOthersAndTheFlagsUntilCleared)
{
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.Enumerate_CheckBox->click();
    EXPECT_FALSE(form.AutoFill_CheckBox->isEnabled());
    EXPECT_FALSE(form.DenyShow_CheckBox->isEnabled());
    EXPECT_TRUE(form.Enum_Edit->isEnabled());
    // Checking the box also turns the page control to the page of that condition; the page index
    // is the enumeration's numeric value.
    EXPECT_EQ(form.InputCondition_PageControl->currentIndex(), int(Condition::Enumeration));
    // The second click unchecks the box, which must give back the other conditions and the flags
    // and lock the value editor again.
    form.Enumerate_CheckBox->click();
    EXPECT_TRUE(form.AutoFill_CheckBox->isEnabled());
    EXPECT_TRUE(form.DenyShow_CheckBox->isEnabled());
    EXPECT_FALSE(form.Enum_Edit->isEnabled());
}

TEST_F(TableDialog, ATextNamingNoFieldKeepsTheCheckedConditionAlone)
{
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.Enumerate_CheckBox->click();
    // The change handler now runs with a text that matches no field. The lock must still follow
    // the checked box: enumeration stays on, and neither another condition nor the range's editors
    // open up.
    choose(QStringLiteral("无此字段"));
    EXPECT_TRUE(form.Enumerate_CheckBox->isChecked());
    EXPECT_FALSE(form.AutoFill_CheckBox->isEnabled());
    EXPECT_FALSE(form.Min_SpinEdit->isEnabled());
}

TEST_F(TableDialog, AnUncheckedConditionsTabReturnsToTheRememberedPage)
{
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.AutoFill_CheckBox->click();
    // Turning to the page of a condition that is off is undone at once, here from Range back to
    // Fill.
    form.InputCondition_PageControl->setCurrentIndex(int(Condition::Range));
    EXPECT_EQ(form.InputCondition_PageControl->currentIndex(), int(Condition::Fill));
    // After this click no condition is checked, yet Match still leads back to Fill: the remembered
    // page does not depend on its box staying checked.
    form.AutoFill_CheckBox->click();
    form.InputCondition_PageControl->setCurrentIndex(int(Condition::Match));
    EXPECT_EQ(form.InputCondition_PageControl->currentIndex(), int(Condition::Fill));
}

TEST_F(TableDialog, AValueIsListedOnce)
{
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.Enumerate_CheckBox->click();
    // The first pass adds the value and the second meets the duplicate, so the checks below
    // describe the state after a refused addition: one message, one entry, and an emptied editor.
    for (int i = 0; i < 2; ++i) {
        form.Enum_Edit->setText(QStringLiteral("甲"));
        form.EnumAppend_ButtonClick();
    }
    EXPECT_EQ(texts(), QStringList{QStringLiteral("枚举值“甲”已经存在，请检查！")});
    EXPECT_EQ(form.Enum_ListBox->count(), 1);
    EXPECT_TRUE(form.Enum_Edit->text().isEmpty());
}

struct MatchCase {
    const char *name;
    const char16_t *relation;
    const char16_t *match;
    const char16_t *refusal;
};

void PrintTo(const MatchCase &match, std::ostream *out) { *out << match.name; }

class MatchCheck : public TableDialog, public ::testing::WithParamInterface<MatchCase> {};

// In the first case 部门 is a field of 工资 and also no column of the table 部门, whose columns are 代码
// and 名称. The expected text is the same-name one, so that check comes before the existence check.
// In the third, 编号 clashes with nothing and reaches the existence check, whose message names the
// field being edited.
const MatchCase matchCases[] = {
    {"relation named like a field", u"部门", u"名称", u"关联字段“部门”与当前表“工资”字段不可同名，请检查！"},
    {"match named like a field", u"代码", u"类别", u"匹配字段“类别”与当前表“工资”字段不可同名，请检查！"},
    {"relation naming nothing", u"编号", u"名称", u"字段“部门”的匹配表、关联字段或匹配字段不存在，请检查！"},
};

TEST_P(MatchCheck, SaveRefusesAndWritesNothing)
{
    TForm_InputCondition &form = open(QStringLiteral("部门"));
    form.FieldMatch_CheckBox->click();
    // The table is set and its change handler run before the two column names, so nothing the
    // handler does to those boxes can replace them.
    form.MatchTableName_ComboBox->setCurrentText(QStringLiteral("部门"));
    form.MatchTableName_ComboBoxChange();
    form.MatchRelationField_ComboBox->setCurrentText(QString::fromUtf16(GetParam().relation));
    form.MatchField_ComboBox->setCurrentText(QString::fromUtf16(GetParam().match));
    form.OK_ButtonClick();
    EXPECT_EQ(texts(), QStringList{QString::fromUtf16(GetParam().refusal)});
    // A completed save writes false for a condition that is off, so null shows that the refused
    // save did not touch the row.
    EXPECT_EQ(stored("TableInput", "IsMatch", QStringLiteral("部门")), QStringLiteral("null"));
    EXPECT_EQ(form.result(), 0); // still open
}

INSTANTIATE_TEST_SUITE_P(Matches, MatchCheck, ::testing::ValuesIn(matchCases), casenames::CaseName{});

TEST_F(TableDialog, AStoredRowShowsItsFirstConditionAndTheNextWriteDropsTheOthers)
{
    // The row has two conditions on, which the dialog itself would not allow. Numbering comes
    // before range, so it is the one shown.
    setStored(QStringLiteral("年龄"), {{QStringLiteral("IsAutoNo"), true}, {QStringLiteral("StartAutoNo"), 5},
                                      {QStringLiteral("AutoInc"), 2}, {QStringLiteral("IsRange"), true},
                                      {QStringLiteral("MinValue"), 1}, {QStringLiteral("MaxValue"), 9}});
    TForm_InputCondition &form = open(QStringLiteral("年龄"));
    EXPECT_TRUE(form.AutoNo_CheckBox->isChecked());
    EXPECT_FALSE(form.Range_CheckBox->isChecked());
    EXPECT_EQ(form.Start_SpinEdit->value(), 5);
    // Leaving the field writes the shown settings to the working row: the range flag becomes false
    // and its bounds null, while the step of the numbering that was kept stays 2.
    choose(QStringLiteral("类别"));
    EXPECT_EQ(stored("TableInputCur", "IsRange", QStringLiteral("年龄")), QStringLiteral("false"));
    EXPECT_EQ(stored("TableInputCur", "MinValue", QStringLiteral("年龄")), QStringLiteral("null"));
    EXPECT_EQ(stored("TableInputCur", "AutoInc", QStringLiteral("年龄")), QStringLiteral("2"));
}

TEST_F(TableDialog, AStoredNumberingOfAMemoIsShownOffWithItsMessage)
{
    // Numbering is refused for a memo when a stored row is displayed too, not just on a click, so
    // the message is already there once open returns.
    setStored(QStringLiteral("简历"), {{QStringLiteral("IsAutoNo"), true}});
    TForm_InputCondition &form = open(QStringLiteral("简历"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("备注型的字段不能使用自动编号功能！")});
    EXPECT_FALSE(form.AutoNo_CheckBox->isChecked());
}

TEST_F(TableDialog, SavingWithoutChangesKeepsTheHiddenInsertion)
{
    // The row carries an insertion that this test never touches through a control. Saving must
    // carry its values through unchanged; a write with insertion off would leave 0 in AICondition
    // instead of -1.
    setStored(QStringLiteral("类别"), {{QStringLiteral("IsAutoInput"), true},
                                      {QStringLiteral("AISTableID"), scene.departments},
                                      {QStringLiteral("AICondition"), -1}});
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.OK_ButtonClick();
    EXPECT_EQ(stored("TableInput", "AICondition", QStringLiteral("类别")), QStringLiteral("-1"));
    EXPECT_EQ(stored("TableInput", "AISTableID", QStringLiteral("类别")), QString::number(scene.departments));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(TableDialog, CancelKeepsTheStoredRowsAndTheWorkingEdits)
{
    TForm_InputCondition &form = open(QStringLiteral("类别"));
    form.Enumerate_CheckBox->click();
    form.Enum_Edit->setText(QStringLiteral("甲"));
    form.EnumAppend_ButtonClick();
    // Moving to another field is what puts the enumeration into the working row. Without this step
    // the value would exist just in the controls when the dialog is cancelled.
    choose(QStringLiteral("说明"));
    form.Cancel_ButtonClick();
    // The stored row still has null, while the working row keeps the value: cancelling skips the
    // save but does not roll back the working copy.
    EXPECT_EQ(stored("TableInput", "IsEnum", QStringLiteral("类别")), QStringLiteral("null"));
    EXPECT_EQ(stored("TableInputCur", "EnumValue", QStringLiteral("类别")), QStringLiteral("甲"));
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
}

struct AttributeCase {
    int type;
    const char16_t *name;
    int width; // of a column of precision 5, scale 2 and defined size 9
};

void PrintTo(const AttributeCase &attribute, std::ostream *out) { *out << attribute.type; }

class Attributes : public ::testing::TestWithParam<AttributeCase> {};

// The width depends on the type. Real numbers take the precision plus one, 5 + 1 = 6; text takes
// the defined size, 9; the other named types take the precision, 5. A GUID has no name here and
// also falls to the defined size.
const AttributeCase attributeCases[] = {
    {db::AdoType::Integer, u"整数型", 5},     {db::AdoType::Double, u"实数型", 6},
    {db::AdoType::Numeric, u"实数型", 6},     {db::AdoType::Date, u"日期型", 5},
    {db::AdoType::Boolean, u"逻辑型", 5},     {db::AdoType::VarWChar, u"字符型", 9},
    {db::AdoType::LongVarWChar, u"备注型", 5}, {db::AdoType::LongVarBinary, u"图片型", 5},
    {db::AdoType::Guid, u"", 9},
};

TEST_P(Attributes, NameTheTypeAndItsWidth)
{
    // The column has the same measures in each case, so a different width can come from the type
    // alone.
    db::ColumnInfo column;
    column.type = GetParam().type;
    column.precision = 5;
    column.scale = 2;
    column.definedSize = 9;
    const inputcond::ColumnAttributes shown = inputcond::AttributesOf(column);
    EXPECT_EQ(shown.type, QString::fromUtf16(GetParam().name));
    EXPECT_EQ(shown.width, GetParam().width);
    // The scale is passed on whatever the type is, so 2 is expected even for text and logical
    // columns.
    EXPECT_EQ(shown.decimals, 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, Attributes, ::testing::ValuesIn(attributeCases),
                         casenames::NumberedName{[](const AttributeCase &attribute) {
                             return "code " + std::to_string(attribute.type);
                         }});

} // namespace
