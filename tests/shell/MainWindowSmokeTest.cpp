// The main window comes up offscreen on a copy of the delivered program
// folder and lets the administrator in with the default password.
#include "tests/shell/MainWindowFixture.h"

#include "store/Unit_Initialize.h"

#include <gtest/gtest.h>

TEST(MainWindowSmokeTest, AdministratorLogsInWithTheDefaultPassword)
{
    MainWindowFixture main;
    EXPECT_TRUE(main.window().loggedIn());
    EXPECT_EQ(Unit_Initialize::OperatorName, MainWindowFixture::administrator);
    EXPECT_EQ(Unit_Initialize::OperatorRights, QString(255, QLatin1Char('1')));
    EXPECT_TRUE(main.messages().messages().isEmpty());
}
