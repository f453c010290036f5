// SPDX-License-Identifier: MIT
#pragma once
// Runs the widget tests of a process on Qt's offscreen platform, whatever the
// environment asks, with the real application object; in the locale the
// process has when it is called.
int RunWidgetTests(int& argc, char** argv);
