// SPDX-License-Identifier: MIT
// Widget tests run on Qt's offscreen platform and in the neutral locale, whatever
// the environment or the machine asks, with the real application object.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    TApplication::Start(argc, argv);
    const int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    return result;
}
