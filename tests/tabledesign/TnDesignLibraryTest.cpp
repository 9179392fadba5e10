// The designer as the program reaches it: libTnDesign.so loaded by its
// path from the program folder, the export called with the working state's
// variables and the user's part played on the window it shows; a missing
// library skipped without a word, and a failure inside it raised as the
// program's own error.
#include "tests/support/SystemFixture.h"

#include "platform/db/Error.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ModalDialog.h"
#include "shell/tables/TnDesignLibrary.h"
#include "store/TIM.h"
#include "store/Unit_Initialize.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DesignerLibrary : public ::testing::Test {
protected:
    // The test runs from the program folder, where the library is built.
    void useProgramFolder() { Unit_Initialize::AppPath = QCoreApplication::applicationDirPath(); }

    std::optional<QString> call(qint32 mode)
    {
        TnDesignCall record = TnDesignLibrary::WorkingStateCall(mode);
        return TnDesignLibrary::ShowNewTableWindows(record, [this](TnDesignCall &) { ++preparations; });
    }

    SystemFixture system;
    int preparations = 0;
};

// Plays the user on the designer's window by its controls' names.
template <typename Control>
Control *control(QDialog &dialog, const char *name)
{
    Control *found = dialog.findChild<Control *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(name);
    return found;
}

TEST_F(DesignerLibrary, ANewTableComesBackByName)
{
    system.makeCurrent();
    useProgramFolder();
    ui::ModalScript user([](QDialog &dialog) {
        control<QLineEdit>(dialog, "TableName_Edit")->setText(QStringLiteral("职工"));
        control<QPushButton>(dialog, "AddField_Button")->click();
        control<QLineEdit>(dialog, "FieldName_Edit")->setText(QStringLiteral("姓名"));
        control<QPushButton>(dialog, "Ok_Button")->click();
        return dialog.result();
    });

    EXPECT_EQ(call(1), std::optional<QString>(QStringLiteral("职工")));
    EXPECT_EQ(preparations, 1);
    EXPECT_EQ(user.shown(), QStringList{QStringLiteral("TableDesignerDialog")});
    EXPECT_NE(TIM().GetTableNumber(system.connectionString(), QStringLiteral("职工"), MetadataFixture::systemNumber),
              0);
}

TEST_F(DesignerLibrary, ARenamedFieldIsReported)
{
    system.makeCurrent(system.createTable(QStringLiteral("职工"), {{QStringLiteral("姓名"), 0, 8}}));
    useProgramFolder();
    ui::ModalScript user([](QDialog &dialog) {
        control<QLineEdit>(dialog, "FieldName_Edit")->setText(QStringLiteral("名字"));
        control<QPushButton>(dialog, "Ok_Button")->click();
        return dialog.result();
    });

    EXPECT_EQ(call(0), std::optional<QString>(QStringLiteral("modifiedfieldname")));
}

TEST_F(DesignerLibrary, ACancelledDesignerAnswersNothing)
{
    system.makeCurrent();
    useProgramFolder();
    ui::ModalScript user([](QDialog &) { return int(QDialog::Rejected); });

    EXPECT_EQ(call(1), std::optional<QString>(QString()));
    EXPECT_TRUE(system.connection().query(QStringLiteral("select * from TableName")).rows.empty());
}

TEST_F(DesignerLibrary, ARecordOfAnotherVersionIsRefused)
{
    system.makeCurrent();
    useProgramFolder();
    ui::ModalScript user([](QDialog &) { return int(QDialog::Rejected); });
    TnDesignCall record = TnDesignLibrary::WorkingStateCall(1);
    record.version = TnDesignContractVersion + 1;

    EXPECT_EQ(TnDesignLibrary::ShowNewTableWindows(record), std::nullopt);
    EXPECT_TRUE(user.shown().isEmpty());
}

TEST_F(DesignerLibrary, AMissingLibraryIsPassedOverWithoutAWord)
{
    system.makeCurrent(); // its program folder holds no designer
    ui::MessageRecorder recorder;
    ui::ModalScript user([](QDialog &) { return int(QDialog::Rejected); });

    EXPECT_EQ(call(1), std::nullopt);
    EXPECT_EQ(preparations, 0);
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_TRUE(user.shown().isEmpty());
}

TEST_F(DesignerLibrary, AFailureInsideTheDesignerIsRaisedHere)
{
    system.makeCurrent();
    useProgramFolder();
    Unit_Initialize::CurTableNumber = 4711; // no such table
    try {
        call(0);
        FAIL() << "no error";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.message(), QStringLiteral("要修改的数据表不存在。"));
    }
}

} // namespace
