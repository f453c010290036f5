// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

using Word = std::uint16_t;
using Integer = std::int32_t;

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;
