// SPDX-License-Identifier: MIT
#pragma once
// Number <-> text conversions.
#include <cstdint>
#include <string>

#include "runtime/types.h"

std::string IntToStr(std::int64_t value);

// Leading spaces, one sign, decimal or hexadecimal ("$", "x", "X", "0x", "0X");
// anything else throws EConvertError "'<text>' is not a valid integer value".
Integer StrToInt(const std::string& text);

// Same rules; false instead of an exception.
bool TryStrToInt(const std::string& text, Integer& value);
