// SPDX-License-Identifier: MIT
// Widget tests run on Qt's offscreen platform and in the neutral locale, whatever
// the environment or the machine asks, with the real application object.
#include <cstdlib>

#include "tests/support/widget_tests.h"

int main(int argc, char** argv) {
    setenv("LC_ALL", "C.UTF-8", 1);
    return RunWidgetTests(argc, argv);
}
