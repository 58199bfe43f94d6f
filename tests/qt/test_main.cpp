#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/desktop.h"
#include "window/project.h"

// The window tests' runner: one application for every test, set up as the program sets up its
// own.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    platform::applyHeader(application, game::projectHeader());
    return RUN_ALL_TESTS();
}
