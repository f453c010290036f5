// SPDX-License-Identifier: MIT
#pragma once
// Reaching the window system: Qt's start-up complaints turned into one line
// the user can act on, a screen required, and no desktop bus started for us.

namespace PlatformStart {

// Where there is no desktop bus, makes the accessibility bridge's first call
// fail at once instead of starting a bus that outlives the program. Called
// before Qt starts.
void KeepTheBusFromStarting();

// From here until StopWatching, Qt's warnings are kept instead of printed; a
// fatal one (no platform could start) prints one line naming each platform
// tried and what it looked for, and ends the process with status 1.
void WatchQtsWarnings();
void StopWatching();

// Ends the process the same way when the platform started without a screen.
void RequireAScreen();

}  // namespace PlatformStart
