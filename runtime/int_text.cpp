// SPDX-License-Identifier: MIT
#include "runtime/int_text.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/exceptions.h"

namespace {

// Turns integers into decimal text and text into 32-bit integers. Parse strips leading spaces and
// one sign, then hands the remaining digits and the sign to ParseHex or ParseDecimal, which return
// no value for empty, malformed or out-of-range input. StrToInt turns that missing value into an
// exception and TryStrToInt into false, so both accept exactly the same texts.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsHexPrefix(char c) {
    return c == '$' || c == 'x' || c == 'X';
}

// Hexadecimal text is a 32-bit pattern: anything up to FFFFFFFF is accepted and
// read as two's complement; a minus sign negates that pattern.
std::optional<Integer> ParseHex(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t pattern = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so pattern is at most FFFFFFFF before the next multiplication
        // and cannot wrap in 64 bits, however long the text.
        if (pattern > 0xFFFF'FFFFu) {
            return std::nullopt;
        }
    }
    const auto bits = static_cast<std::uint32_t>(pattern);
    // Unsigned subtraction wraps: "-$1" becomes FFFFFFFF and reads as -1, while "-$FFFFFFFF" gives
    // 1.
    return static_cast<Integer>(negative ? 0u - bits : bits);
}

std::optional<Integer> ParseDecimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t kLimit = 2'147'483'648;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    // The limit itself fits only with a minus: "-2147483648" is the lowest Integer, "2147483648"
    // is one too many.
    if (!negative && magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<Integer>(negative ? -magnitude : magnitude);
}

std::optional<Integer> Parse(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    // A lone sign leaves text empty here and falls through to ParseDecimal, which rejects it, as
    // it does a second sign or a space after the sign.
    if (!text.empty() && IsHexPrefix(text.front())) {
        return ParseHex(text.substr(1), negative);
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(text.substr(2), negative);
    }
    return ParseDecimal(text, negative);
}

}  // namespace

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

Integer StrToInt(const std::string& text) {
    if (const auto value = Parse(text)) {
        return *value;
    }
    throw EConvertError("'" + text + "' is not a valid integer value");
}

bool TryStrToInt(const std::string& text, Integer& value) {
    const auto parsed = Parse(text);
    // On failure value keeps what the caller had in it.
    if (parsed) {
        value = *parsed;
    }
    return parsed.has_value();
}
