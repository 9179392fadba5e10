// Shared main of the test binaries: widgets need an application object, and
// tests never open a window on a real screen. Formula-list loaders that a
// test started end before the process does.
#include "formula/unit_QuerThrd.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QuerThrd::WaitForRunning();
    return result;
}
