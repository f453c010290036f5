// SPDX-License-Identifier: MIT
#pragma once
// The clock variables the handlers share. All zero at start; filled once by
// the activation, after which only the next-synchronisation date and the three
// time-field counters change.
#include "runtime/types.h"

struct TClockState {
    TDateTime NowStamp = 0;
    Word Year = 0;
    Word LastSyncYear = 0;
    Word NextSyncYear = 0;
    Word Month = 0;
    Word LastSyncMonth = 0;
    Word NextSyncMonth = 0;
    Word Day = 0;
    Word LastSyncDay = 0;
    Word NextSyncDay = 0;
    Word Hour = 0;
    Word Min = 0;
    Word Sec = 0;
    Word MSec = 0;
    Integer HourCount = 0;
    Integer MinCount = 0;
    Integer SecCount = 0;
};

extern TClockState ClockState;
