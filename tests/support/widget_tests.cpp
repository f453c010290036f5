// SPDX-License-Identifier: MIT
#include "tests/support/widget_tests.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/application.h"

// Runs all tests around one application object; the platform is set first because Qt reads it when
// that object is created.
int RunWidgetTests(int& argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    TApplication::Start(argc, argv);
    const int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    return result;
}
