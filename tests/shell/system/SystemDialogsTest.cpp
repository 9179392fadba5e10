// The system-parameters dialog and the log viewer against a copy of the
// delivered manager database: what opening reads, what 确定 and 取消 write,
// which log rows the viewer prunes and how it shows the rest.
#include "shell/system/Unit_SysLog.h"
#include "shell/system/Unit_SystemPara.h"

#include "TnGrid/DBGridTn.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "store/ProgramSettings.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include "tests/support/MetadataFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A program folder holding a copy of the System.mdb that the build delivers;
// the working state's manager database is that copy.
class ManagerStore : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own folder and
    // database copy, and changes made by one test never reach another. The folder is removed with
    // the object.
    QTemporaryDir programFolder;

    void SetUp() override
    {
        // QFile::copy does not create folders, so System has to exist before the copy.
        ASSERT_TRUE(QDir().mkpath(programFolder.filePath(QStringLiteral("System"))));
        ASSERT_TRUE(QFile::copy(MainWindowFixture::deliveredManagerDatabase(),
                                programFolder.filePath(QStringLiteral("System/System.mdb"))));
        // The temporary folder holds only the database. The password therefore comes from the
        // settings in the delivered program folder, which is the parent of the delivered system
        // folder.
        const QString deliveredProgramFolder = QFileInfo(MainWindowFixture::deliveredSystemFolder()).absolutePath();
        Unit_Initialize::SysConnStr = TIM().BuildJetConnectionString(
            programFolder.filePath(QStringLiteral("System")), QStringLiteral("System.mdb"),
            ProgramSettings(deliveredProgramFolder).databasePassword());
    }
    // The connection string is global and points into a folder that is about to be deleted, so it
    // must not outlive the test.
    void TearDown() override { Unit_Initialize::SysConnStr.clear(); }

    // Reads the connection string anew at each call, so it follows a test that changes the string.
    db::Connection store() const { return db::Connection(Unit_Initialize::SysConnStr); }

    struct Parameters {
        bool autoSave;
        bool displayFirst;
        qint64 historyDays;
        // Compares member by member, and lets EXPECT_EQ compare whole vectors of parameters too.
        friend bool operator==(const Parameters &, const Parameters &) = default;
    };

    // Returns every row rather than the first, so a comparison with a one-element list also fails
    // when a row is missing or a second one was added.
    std::vector<Parameters> storedParameters() const
    {
        std::vector<Parameters> rows;
        // Any value other than 0 counts as on, since Jet stores a true yes/no value as -1.
        for (const auto &row :
             store().query(QStringLiteral("Select AutoSaveTable, DisplayFirstTable, HistoryDays From SystemPara")).rows)
            rows.push_back({row[0].toInt() != 0, row[1].toInt() != 0, row[2].toLongLong()});
        return rows;
    }

    // Fills the fields in the same order as storedParameters, so what the dialog shows and what
    // the store holds can be checked against the same expected values.
    static Parameters shown(const TForm_SystemPara &dialog)
    {
        return {dialog.AutoSaveTable_CheckBox->isChecked(), dialog.DisplayFirstTable_CheckBox->isChecked(),
                dialog.HistoryDays_SpinEdit->value()};
    }
};

// The dialog is never shown here, so FormActivate is called by hand to load the row.
TEST_F(ManagerStore, ParametersShowTheRowAndOnlyOkWritesIt)
{
    TForm_SystemPara dialog;
    dialog.FormActivate();
    EXPECT_EQ(shown(dialog), (Parameters{false, true, 7}));
    EXPECT_FALSE(dialog.PageControl1->isTabVisible(2));

    dialog.AutoSaveTable_CheckBox->setChecked(true);
    dialog.DisplayFirstTable_CheckBox->setChecked(false);
    dialog.HistoryDays_SpinEdit->setValue(12);
    dialog.CheckBox1->setChecked(true);
    // Cancelling writes nothing but also leaves the edited controls as they are. That is why the
    // click on Ok_Button below, with no further input, stores {true, false, 12}.
    dialog.Cancel_Button->click();
    EXPECT_EQ(storedParameters(), (std::vector<Parameters>{{false, true, 7}}));

    dialog.Ok_Button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedParameters(), (std::vector<Parameters>{{true, false, 12}}));

    // 确定 without changes writes the same values back.
    TForm_SystemPara again;
    // A second dialog has to get its values from the store, so this also proves that the saved row
    // can be read back.
    again.FormActivate();
    EXPECT_EQ(shown(again), (Parameters{true, false, 12}));
    again.Ok_ButtonClick();
    EXPECT_EQ(storedParameters(), (std::vector<Parameters>{{true, false, 12}}));
}

// With the row deleted there is nothing to load, so the 30 days are the control's initial value
// and not the 7 of the delivered row. Accepting must not insert a row either.
TEST_F(ManagerStore, ParametersWithoutARowKeepTheInitialStatesAndWriteNothing)
{
    store().execute(QStringLiteral("Delete From SystemPara"));
    TForm_SystemPara dialog;
    dialog.FormActivate();
    EXPECT_EQ(shown(dialog), (Parameters{false, false, 30}));
    dialog.Ok_ButtonClick();
    EXPECT_TRUE(storedParameters().empty());
}

TEST_F(ManagerStore, AStoreThatCannotBeOpenedEndsTheOpeningWithTheErrorBox)
{
    // The folder "missing" is never created below the program folder, so opening the database has
    // to fail.
    Unit_Initialize::SysConnStr = TIM().BuildJetConnectionString(
        programFolder.filePath(QStringLiteral("missing")), QStringLiteral("System.mdb"), QStringLiteral("x"));
    TForm_SystemPara direct;
    // Called directly, the error reaches the caller. No recorder is in place yet, because no box
    // is expected from this call.
    EXPECT_THROW(direct.FormActivate(), db::Error);

    ui::MessageRecorder boxes;
    TForm_SysLog dialog;
    // Shown through Qt, the error has to be handled inside the dialog, as an exception must not
    // travel through Qt's event handling; it ends as one box and a rejected dialog.
    dialog.show();
    // Keeps the event loop running until the dialog has closed or the time runs out, so the
    // closing need not happen within show().
    QTRY_VERIFY(!dialog.isVisible());
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The limit is a calendar day, not a span of hours. For 2024-06-15 10:00 the day is 2024-03-07:
// its last second, 23:59:59, is dropped although it is less than 100 times 24 hours old, and
// 2024-03-08 00:00 is kept. Passing `now` in makes the result independent of the clock.
TEST_F(ManagerStore, LogDropsRowsFromTheDayHundredDaysAgoAndShowsTheRestNewestFirst)
{
    const QDateTime now(QDate(2024, 6, 15), QTime(10, 0));
    const QDate hundredDaysAgo = now.date().addDays(-100);
    // The rows are deliberately out of order: of the two that survive, the older is inserted
    // first, so showing "an hour ago" on top cannot come from insertion order. The module text
    // doubles as the label of each row.
    const struct {
        const char *module;
        QDateTime started;
    } rows[] = {
        {"100 days, last second", QDateTime(hundredDaysAgo, QTime(23, 59, 59))},
        {"99 days, midnight", QDateTime(hundredDaysAgo.addDays(1), QTime(0, 0))},
        {"an hour ago", now.addSecs(-3600)},
        {"100 days, first second", QDateTime(hundredDaysAgo, QTime(0, 0, 1))},
        {"200 days", now.addDays(-200)},
    };
    for (const auto &row : rows)
        store().execute(QStringLiteral("Insert Into SysLog (Operator, InputTime, ExitTime, SystemName, OperatModule) "
                                       "Values (?, ?, ?, ?, ?)"),
                        {QStringLiteral("管理员"), row.started, row.started.addSecs(60), QStringLiteral(" "),
                         QString::fromUtf8(row.module)});

    TForm_SysLog dialog;
    dialog.ShowLog(now);

    QStringList shownModules;
    // Column 4, counted from 0, is the module name, which carries the label.
    for (int row = 0; row < dialog.ADOQuery1.recordCount(); ++row)
        shownModules << dialog.ADOQuery1.textAt(row, 4);
    EXPECT_EQ(shownModules, QStringList({"an hour ago", "99 days, midnight"}));
    // Five rows went in and two are left in the table itself, so the old ones are deleted and not
    // just hidden by the viewer's query.
    EXPECT_EQ(store().query(QStringLiteral("Select * From SysLog")).rows.size(), 2u);
    EXPECT_EQ(dialog.Syslog_DBGrid->DataSet(), &dialog.ADOQuery1);
}

TEST_F(ManagerStore, LogGridHasTheFiveTitledColumnsTwoFixedAndReadOnly)
{
    TForm_SysLog dialog;
    dialog.FormActivate();
    TDBGridTn &grid = *dialog.Syslog_DBGrid;
    // The order here is the expected order of the columns, since entry i is compared with column
    // i.
    const struct {
        const char *field;
        const char *title;
        int width;
    } expected[] = {{"Operator", "操作员", 80},
                    {"InputTime", "进入时间", 170},
                    {"ExitTime", "退出时间", 170},
                    {"SystemName", "系统名称", 160},
                    {"OperatModule", "模块名称", 160}};
    // Fatal, because the loop indexes all five columns.
    ASSERT_EQ(grid.Columns().Count(), 5);
    for (int i = 0; i < 5; ++i) {
        TColumnTn &column = grid.Columns()[i];
        EXPECT_EQ(column.FieldName(), QString::fromUtf8(expected[i].field));
        EXPECT_EQ(column.Title().Caption(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(column.Title().Alignment(), Qt::AlignCenter);
        EXPECT_EQ(column.Alignment(), Qt::AlignLeft);
        EXPECT_EQ(column.Width(), expected[i].width);
    }
    // The two fixed columns are the first two, the operator and the time of entry.
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_TRUE(grid.ReadOnly());
}

} // namespace
