// 列标题设置 through its handler on the real main window, the dialog and its
// input boxes played by a script: the list shows the table's TableField
// rows; 确定 writes every row's title and display width (all of them or,
// when a write fails, none), 取消 writes nothing, and either way the table
// is shown again with what is stored; titles and widths that do not fit
// their columns are refused at their input box.
#include "tests/shell/columns/ColumnsScene.h"

#include "shell/columns/Unit_ColTitleSetup.h"
#include "shell/system/Unit_InputBox.h"

#include "platform/db/Sqlite.h"
#include "platform/ui/ModalDialog.h"
#include "store/ProgramSettings.h"
#include "tests/support/CaseNames.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

const QString name = QStringLiteral("姓名");
const QString resume = QStringLiteral("简历");

// The user's part in the title dialog: each step selects a row by its
// field name and changes its title or width through the input box.
struct Step {
    QString field;
    bool title; // the title, else the display width
    QString typed;
};

class ColumnTitles : public ::testing::Test {
protected:

    // 列标题设置 with the steps, then 确定 or 取消. Every input box shown is
    // recorded with its caption, prompt and starting text.
    void setTitles(const std::vector<Step> &steps, bool confirm = true)
    {
        ui::ModalScript user([&](QDialog &dialog) {
            if (auto *box = dynamic_cast<TForm_InputBox *>(&dialog)) {
                boxes << QStringList{box->windowTitle(), box->Title_Label->text(), box->InputBox_Edit->text(),
                                     box->DigitsOnly ? QStringLiteral("digits") : QStringLiteral("any")};
                box->InputBox_Edit->setText(current->typed);
                return int(QDialog::Accepted);
            }
            auto &setup = dynamic_cast<TForm_ColTitleSetup &>(dialog);
            listed = listRows(setup);
            firstSelected = setup.Field_ListView->currentItem() == setup.Field_ListView->topLevelItem(0);
            for (const Step &step : steps) {
                current = &step;
                const auto found = setup.Field_ListView->findItems(step.field, Qt::MatchExactly, 0);
                setup.Field_ListView->setCurrentItem(found.at(0));
                (step.title ? setup.ModifyColTitle_Button : setup.ModifyDisplayWidth_Button)->click();
            }
            listedAfter = listRows(setup);
            return int(confirm ? QDialog::Accepted : QDialog::Rejected);
        });
        scene.run(&TForm_Tablinum::ColTitle_SetupClick);
    }
    static QList<QStringList> listRows(TForm_ColTitleSetup &setup)
    {
        QList<QStringList> rows;
        for (int i = 0; i < setup.Field_ListView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = setup.Field_ListView->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)};
        }
        return rows;
    }
    QString shownCaption(const QString &field)
    {
        return scene.grid().Columns()[scene.column(field)].Title().Caption();
    }
    int loggedTitleCommands()
    {
        return db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select count(*) from SysLog where OperatModule = ?"), {QStringLiteral("列标题设置")})
            .rows.at(0)
            .at(0)
            .toInt();
    }

    ColumnsScene scene;
    const Step *current = nullptr;
    QList<QStringList> boxes;
    QList<QStringList> listed, listedAfter;
    bool firstSelected = false;
};

TEST_F(ColumnTitles, ConfirmedChangesAreStoredAndShownAgain)
{
    scene.show();
    const TADOXQuery *shownBefore = scene.window().GridQuery.get();
    setTitles({{name, true, QStringLiteral("职员姓名")}, {resume, false, QStringLiteral("30")}});

    ASSERT_EQ(listed.size(), 7);
    EXPECT_TRUE(firstSelected);
    EXPECT_EQ(listed.at(0), (QStringList{name, name, QStringLiteral("8"), QStringLiteral("8")}));
    EXPECT_EQ(listed.at(6).mid(0, 3), (QStringList{QStringLiteral("工资"), QStringLiteral("工资"), QStringLiteral("10")}));
    EXPECT_EQ(listedAfter.at(0).at(1), QStringLiteral("职员姓名"));
    EXPECT_EQ(listedAfter.at(5).at(3), QStringLiteral("30"));
    EXPECT_EQ(boxes, (QList<QStringList>{
                         {QStringLiteral("更改列标题名"), QStringLiteral("请输入列标题名:"), name, QStringLiteral("any")},
                         {QStringLiteral("更改列标题显示宽度"), QStringLiteral("请输入列标题显示宽度:"),
                          listed.at(5).at(3), QStringLiteral("digits")}}));

    EXPECT_EQ(scene.storedTitle(name), (std::pair{QStringLiteral("职员姓名"), 8}));
    EXPECT_EQ(scene.storedTitle(resume), (std::pair{resume, 30}));
    EXPECT_EQ(scene.storedTitle(QStringLiteral("工资")).first, QStringLiteral("工资"));
    // Shown again: a new grid query, the stored title and width.
    EXPECT_NE(scene.window().GridQuery.get(), shownBefore);
    EXPECT_EQ(shownCaption(name), QStringLiteral("职员姓名"));
    const int points = scene.grid().Font().pointSize();
    EXPECT_EQ(scene.grid().Columns()[scene.column(resume)].Width(), 30 * points);
    EXPECT_EQ(loggedTitleCommands(), 1);
    EXPECT_TRUE(scene.messages().messages().isEmpty());
}

TEST_F(ColumnTitles, CancelWritesNothingAndShowsTheTableAgain)
{
    scene.show();
    const TADOXQuery *shownBefore = scene.window().GridQuery.get();
    setTitles({{name, true, QStringLiteral("职员姓名")}}, false);
    EXPECT_EQ(listedAfter.at(0).at(1), QStringLiteral("职员姓名"));
    EXPECT_EQ(scene.storedTitle(name), (std::pair{name, 8}));
    EXPECT_NE(scene.window().GridQuery.get(), shownBefore);
    EXPECT_EQ(shownCaption(name), name);
    EXPECT_EQ(loggedTitleCommands(), 1);
}

// A write that fails on the last row takes back those before it.
TEST_F(ColumnTitles, EveryRowIsWrittenOrNone)
{
    {
        // Straight to the engine: the store's own statements hold no trigger bodies.
        db::sqlite::Database store(QDir(scene.system.folder()).filePath(QStringLiteral("Data.mdb")),
                                   SQLITE_OPEN_READWRITE, ProgramSettings::defaultDatabasePassword());
        store.run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TableField WHEN NEW.FieldNumber = %1 "
                                 "BEGIN SELECT RAISE(ABORT, '工资的标题写不进去'); END")
                      .arg(scene.fieldNumber(QStringLiteral("工资"))));
    }
    scene.show();
    setTitles({{name, true, QStringLiteral("职员姓名")}, {QStringLiteral("工资"), true, QStringLiteral("月薪")}});

    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages().at(0).icon, ui::Icon::Error);
    EXPECT_TRUE(scene.messages().messages().at(0).text.contains(QStringLiteral("工资的标题写不进去")));
    EXPECT_EQ(scene.storedTitle(name), (std::pair{name, 8}));
    EXPECT_EQ(shownCaption(name), name);
    EXPECT_EQ(loggedTitleCommands(), 0);
}

struct InputCase {
    const char *name;
    QString field;
    bool title;
    QString typed;
    QString refusal; // the box's text; empty when none is shown
    std::optional<std::pair<QString, int>> stored; // none: as before
};

void PrintTo(const InputCase &c, std::ostream *out) { *out << c.name; }

class TitleInputs : public ColumnTitles, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TitleInputs, AreStoredWhenTheyFitTheirColumnAndRefusedWhenNot)
{
    const InputCase &c = GetParam();
    // The title and width start apart from the field's name and data
    // width, so that going back to them is a change.
    scene.system.connection().execute(
        QStringLiteral("update [TableField] set [FieldTitle] = ?, [DisplayWidth] = ? where [FieldNumber] = ?"),
        {QStringLiteral("名字"), 12, scene.fieldNumber(name)});
    scene.show();
    const std::pair<QString, int> before = scene.storedTitle(c.field);
    setTitles({{c.field, c.title, c.typed}});
    if (c.refusal.isEmpty()) {
        EXPECT_TRUE(scene.messages().messages().isEmpty());
    } else {
        ASSERT_EQ(scene.messages().messages().size(), 1);
        const ui::Message &box = scene.messages().messages().at(0);
        EXPECT_EQ(box.text, c.refusal);
        EXPECT_EQ(box.caption, QStringLiteral("提示信息"));
        EXPECT_EQ(box.icon, ui::Icon::Warning);
    }
    EXPECT_EQ(scene.storedTitle(c.field), c.stored.value_or(before));
}

const QString fifty(50, QChar(u'名'));
const QString titleTooLong = QStringLiteral("列标题名不能超过50个字符！");
const QString widthRefused = QStringLiteral("显示宽度只能是0到32767之间的整数！");

INSTANTIATE_TEST_SUITE_P(
    Inputs, TitleInputs,
    ::testing::Values(
        InputCase{"TitleOfFiftyCharacters", name, true, fifty, {}, {{fifty, 12}}},
        InputCase{"TitleOfFiftyOneCharacters", name, true, fifty + u'字', titleTooLong, {}},
        InputCase{"TitleBackToTheFieldsName", name, true, name, {}, {{name, 12}}},
        InputCase{"EmptyTitle", name, true, QString(), {}, {{QString(), 12}}},
        InputCase{"WidthEqualToTheDataWidth", name, false, QStringLiteral("8"), {}, {{QStringLiteral("名字"), 8}}},
        InputCase{"WidthAtTheLimit", resume, false, QStringLiteral("32767"), {}, {{resume, 32767}}},
        InputCase{"ZeroWidth", resume, false, QStringLiteral("0"), {}, {{resume, 0}}},
        InputCase{"WidthAboveTheLimit", resume, false, QStringLiteral("32768"), widthRefused, {}},
        InputCase{"WidthTooLongForAnInteger", resume, false, QStringLiteral("99999999999999"), widthRefused, {}},
        InputCase{"PastedWidthThatIsNoNumber", resume, false, QStringLiteral("3O"), widthRefused, {}},
        InputCase{"EmptyWidthChangesNothing", resume, false, QString(), {}, {}}),
    casenames::CaseName());

} // namespace
