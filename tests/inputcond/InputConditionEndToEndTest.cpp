// The two input-condition commands as a user reaches them: the library
// installed in the program folder as an installation holds it, loaded by
// the window for each command, its dialogs played by their controls' names
// from the menu item on; what is stored is read back from the store and
// from the grid that the command reopens.
#include "tests/shell/tables/TableCommandsScene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Whether the library is mapped into the process now.
bool libraryLoaded()
{
    // Linux lists the files mapped into the process here, so the library's name appears for as
    // long as it is loaded. If the list could not be read, the text would be empty and the answer
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    return maps.readAll().contains("libTnBase.so");
}

using designer::control;

// Picks an entry of a list as the user's click does.
void choose(QDialog &dialog, const char *box, const QString &text)
{
    QComboBox &list = control<QComboBox>(dialog, box);
    // A missing text gives index -1, which leaves the list without a selection.
    list.setCurrentIndex(list.findText(text));
    // Changing the index from code does not emit textActivated, so it is emitted by hand for the
    // handlers that listen to user picks.
    emit list.textActivated(text);
}

// Looking the control up as QAbstractButton lets one helper serve check boxes, radio buttons and
// push buttons. A disabled button ignores click(), so a control that is wrongly locked shows up in
// the results.
void click(QDialog &dialog, const char *name) { control<QAbstractButton>(dialog, name).click(); }

void pick(QListWidget &list, const QString &entry)
{
    // value(0) yields a null pointer when nothing matches, which clears the current item instead
    // of reading past the list.
    list.setCurrentItem(list.findItems(entry, Qt::MatchExactly).value(0));
}

class InputConditionCommands : public ::testing::Test {
protected:
    // The order matters: tables, field table and row exist before the window opens, and the
    // library is in the program folder before a command looks for it. The table is selected last,
    // as the commands act on the open table.
    InputConditionCommands()
    {
        SystemFixture &system = scene.system;
        wages = system.createTable(QStringLiteral("工资"),
                                   {{QStringLiteral("在职"), 6}, {QStringLiteral("金额"), 8, 10, 2},
                                    {QStringLiteral("说明"), 0, 20}, {QStringLiteral("类别"), 0, 8},
                                    {QStringLiteral("部门"), 0, 8}});
        departments = system.createTable(QStringLiteral("部门"),
                                         {{QStringLiteral("代码"), 0, 8}, {QStringLiteral("名称"), 0, 20}});
        // Receives the numbers of the created sub-fields in the order they are listed, so at(1) is
        // 数量.
        std::vector<int> subFields;
        detail = system.createMemoTable(wages, scene.fieldNumber(wages, QStringLiteral("说明")), QStringLiteral("明细"),
                                        {{QStringLiteral("项目"), 0, 10}, {QStringLiteral("数量"), 8, 10, 2}},
                                        &subFields);
        quantity = subFields.at(1);
        system.appendRow(QStringLiteral("工资"), {{QStringLiteral("部门"), QStringLiteral("01")}});
        scene.open();
        const QString library = QStringLiteral("libTnBase.so");
        // QFile::copy does not overwrite: it returns false when the target already exists.
        QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(library),
                    QDir(system.programFolder()).filePath(library));
        scene.selectTable(QStringLiteral("工资"));
    }

    // Runs a command whose dialog the script plays; counts the showings
    // during which the library was loaded.
    void run(void (TForm_Tablinum::*command)(), const std::function<void(QDialog &)> &play)
    {
        // The script must be in place before the command starts, since the command returns only
        // once its modal dialog is closed. The result handed back is the one set by the script's
        // own click on OK or Cancel.
        ui::ModalScript user([&](QDialog &dialog) {
            // Counted rather than asserted, so the total also reveals a dialog that was never
            // shown.
            loadedShowings += libraryLoaded() ? 1 : 0;
            dialog.grab(); // as the screen shows it
            play(dialog);
            return dialog.result();
        });
        scene.run(command);
        // The library must be gone when the command returns, including after a command that
        // refuses without showing a dialog.
        EXPECT_FALSE(libraryLoaded());
    }

    // The column name is placed in the SQL text because a placeholder can stand for a value but
    // not for an identifier. The field must have a stored row, since rows.at(0) is read without a
    // check.
    QString stored(const QString &field, const char *column)
    {
        const db::Value value =
            scene.system.connection()
                .query(QStringLiteral("select [%1] from TableInput where FieldNumber = ?").arg(QLatin1String(column)),
                       {scene.fieldNumber(wages, field)})
                .rows.at(0)
                .at(0);
        return db::isNull(value) ? QStringLiteral("null") : value.toString();
    }
    // Builds the stored form of a reference, the table number and field number in brackets, as in
    // [101.11].
    QString ref(int table, const QString &field) { return QStringLiteral("[%1.%2]").arg(table).arg(scene.fieldNumber(table, field)); }

    // Looked up again after each reopening of the grid, because the match column added by the
    // command can move the others. Returns -1 when the field is not shown.
    int column(const QString &field)
    {
        TDBGridTnColumns &columns = scene.window().Main_DBGrid->Columns();
        for (int i = 0; i < columns.Count(); ++i)
            if (columns[i].FieldName() == field)
                return i;
        return -1;
    }

    TableCommandsScene scene;
    int wages = 0;
    int departments = 0;
    int detail = 0;
    int quantity = 0;
    int loadedShowings = 0;
};

TEST_F(InputConditionCommands, SetTheConditionsOfATableAndOfItsFieldTable)
{
    // Taken before the command so that the reopened query can be compared with it; of the
    // conditions set below, just the match adds a column.
    const int fieldsBefore = scene.window().GridQuery->fieldCount();
    run(&TForm_Tablinum::InputConditionClick, [&](QDialog &dialog) {
        choose(dialog, "Field_ComboBox", QStringLiteral("类别"));
        click(dialog, "Enumerate_CheckBox");
        for (const char16_t *value : {u"甲", u"乙"}) {
            control<QLineEdit>(dialog, "Enum_Edit").setText(QString::fromUtf16(value));
            click(dialog, "EnumAppend_Button");
        }
        // Moving on to another field keeps the settings of the one before in the working copy, so
        // a single OK at the end saves the conditions of several fields.
        choose(dialog, "Field_ComboBox", QStringLiteral("部门"));
        click(dialog, "FieldMatch_CheckBox");
        // The match table is picked before the two columns, which are columns of that table: 代码 is
        // the one to relate by and 名称 the one to show.
        choose(dialog, "MatchTableName_ComboBox", QStringLiteral("部门"));
        choose(dialog, "MatchRelationField_ComboBox", QStringLiteral("代码"));
        choose(dialog, "MatchField_ComboBox", QStringLiteral("名称"));
        choose(dialog, "Field_ComboBox", QStringLiteral("金额"));
        click(dialog, "Range_CheckBox");
        control<QSpinBox>(dialog, "Max_SpinEdit").setValue(100);
        choose(dialog, "Field_ComboBox", QStringLiteral("说明"));
        click(dialog, "Enumerate_CheckBox");
        // The source is switched to a field table first, then the table is picked, then the
        // sub-field, each choice narrowing the next. The entry 说明@项目 reads as the sub-field 项目
        // inside the column 说明.
        click(dialog, "MemoTable_RadioButton");
        choose(dialog, "MemoTable_ComboBox", QStringLiteral("明细"));
        choose(dialog, "EnumMemoTableField_ComboBox", QStringLiteral("说明@项目"));
        // A second script for the dialog that opens on top of this one. It has to exist before
        // Condition_BitBtn is clicked, as that click does not return until the inner dialog is
        // closed.
        ui::ModalScript condition([](QDialog &form) {
            pick(control<QListWidget>(form, "Target_ListBox"), QStringLiteral("[类别]"));
            pick(control<QListWidget>(form, "Source_ListBox"), QStringLiteral("[类别]"));
            // Button1 adds the selected pair to the condition and BitBtn1 accepts the dialog.
            click(form, "Button1");
            click(form, "BitBtn1");
            return form.result();
        });
        click(dialog, "Condition_BitBtn");
        // The editor shows names while the stored row holds numbers, which is checked after the
        // save. Both sides are 工资 because the field table 明细 belongs to a column of 工资 itself.
        EXPECT_EQ(control<QLineEdit>(dialog, "Condition_Edit").text(), QStringLiteral("[工资.类别]=[工资.类别];"));
        choose(dialog, "Field_ComboBox", QStringLiteral("在职"));
        click(dialog, "AutoNo_CheckBox");
        // The refusal happens inside the loaded library, yet its message reaches the scene's
        // recorder, where it must be the only one of the whole run.
        EXPECT_FALSE(control<QCheckBox>(dialog, "AutoNo_CheckBox").isChecked());
        click(dialog, "OK_Button");
    });
    EXPECT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages().value(0).text, QStringLiteral("逻辑型的字段不能使用自动编号功能！"));
    EXPECT_EQ(stored(QStringLiteral("类别"), "EnumValue"), QStringLiteral("甲|乙"));
    EXPECT_EQ(stored(QStringLiteral("部门"), "MatchTID"), QString::number(departments));
    EXPECT_EQ(stored(QStringLiteral("金额"), "MaxValue"), QStringLiteral("100"));
    EXPECT_EQ(stored(QStringLiteral("说明"), "ENumMemoTableNumber"), QString::number(detail));
    EXPECT_EQ(stored(QStringLiteral("说明"), "EnumMemoTableCondition"),
              ref(wages, QStringLiteral("类别")) + u'=' + ref(wages, QStringLiteral("类别")) + u';');
    // False and not null: the field was visited and its numbering refused, and the save still
    // wrote the flag as off.
    EXPECT_EQ(stored(QStringLiteral("在职"), "IsAutoNo"), QStringLiteral("false"));
    // The table came back with the pick list and the match column.
    EXPECT_EQ(scene.window().GridQuery->fieldCount(), fieldsBefore + 1);
    EXPECT_EQ(scene.window().Main_DBGrid->Columns()[column(QStringLiteral("类别"))].GetPickList(),
              QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));

    // This command works on the selected column, so 说明, which owns the field table, is selected
    // first.
    scene.window().Main_DBGrid->SetSelectedIndex(column(QStringLiteral("说明")));
    run(&TForm_Tablinum::MemoTableInputConditionClick, [&](QDialog &dialog) {
        choose(dialog, "SubField_ComboBox", QStringLiteral("数量"));
        click(dialog, "Range_CheckBox");
        control<QSpinBox>(dialog, "Max_SpinEdit").setValue(50);
        click(dialog, "OK_Button");
    });
    const db::ResultSet range = scene.system.connection().query(
        QStringLiteral("select IsRange, MaxValue from MemoTableInput where MemoTableFieldNumber = ?"), {quantity});
    EXPECT_EQ(range.rows.at(0).at(0).toBool(), true);
    EXPECT_EQ(range.rows.at(0).at(1).toInt(), 50);

    run(&TForm_Tablinum::InputConditionClick, [&](QDialog &dialog) {
        choose(dialog, "Field_ComboBox", QStringLiteral("金额"));
        // The range was saved as on, so this click switches it off. After Cancel the stored flag
        // must still be true.
        click(dialog, "Range_CheckBox");
        click(dialog, "Cancel_Button");
    });
    EXPECT_EQ(stored(QStringLiteral("金额"), "IsRange"), QStringLiteral("true"));

    // Text is measured again with what the unloaded dialogs left in Qt's caches.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    EXPECT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("保存")), 0);
    // Three commands showed their dialogs: the table command twice and the field-table command
    // once. The nested condition dialog is played by its own script and is not counted.
    EXPECT_EQ(loadedShowings, 3);
    // The cancelled run is logged as well, so the table command counts two although it saved once.
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("设定录入条件")), 2);
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("设定字段表录入条件")), 1);
}

TEST_F(InputConditionCommands, TheFieldTableCommandWantsAStringColumnWithAFieldTable)
{
    struct Refusal {
        const char16_t *field;
        const char16_t *message;
    };
    // 金额 fails on its type before a field table matters; 类别 is text and passes that check, then
    // fails because no field table hangs on it.
    for (const Refusal &refusal : {Refusal{u"金额", u"非字符型字段不能使用该功能！"},
                                   Refusal{u"类别", u"此字段没有相应的字段表，请检查！"}}) {
        scene.window().Main_DBGrid->SetSelectedIndex(column(QString::fromUtf16(refusal.field)));
        // The empty script is there for run's signature; loadedShowings staying 0 proves that it
        // was not played.
        run(&TForm_Tablinum::MemoTableInputConditionClick, [](QDialog &) {});
        EXPECT_EQ(scene.messages().messages().last().text, QString::fromUtf16(refusal.message));
        EXPECT_EQ(scene.messages().messages().last().caption, QStringLiteral("提示信息"));
    }
    EXPECT_EQ(loadedShowings, 0);
    // Both refused attempts are in the log, so logging does not depend on the command getting as
    // far as its dialog.
    EXPECT_EQ(TableCommandsScene::logged(QStringLiteral("设定字段表录入条件")), 2);
}

} // namespace
