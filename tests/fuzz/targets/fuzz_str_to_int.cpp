// SPDX-License-Identifier: MIT
// StrToInt on any text, against a reading of the accepted forms written
// independently here: leading spaces (code 32 only), one optional sign, then a
// decimal number in the signed 32-bit range or a hexadecimal number ("$", "x",
// "X", "0x", "0X") whose 32-bit pattern is taken as two's complement, and
// nothing after the last digit. A failure must be EConvertError with the
// whole text in the message; TryStrToInt must agree; IntToStr must read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/int_text.h"

namespace {

std::optional<std::int64_t> Digits(const std::string& text, size_t at, int base) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::int32_t> Expected(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    size_t hexAt = std::string::npos;
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        hexAt = at + 1;
    } else if (at + 1 < text.size() && text[at] == '0' &&
               (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        hexAt = at + 2;
    }
    if (hexAt != std::string::npos) {
        const auto pattern = Digits(text, hexAt, 16);
        if (!pattern) {
            return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(*pattern);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    const auto magnitude = Digits(text, at, 10);
    if (!magnitude) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

[[noreturn]] void Fail(const std::string& text, const char* what) {
    std::fprintf(stderr, "StrToInt(\"%s\"): %s\n", text.c_str(), what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Expected(text);
    std::optional<Integer> got;
    try {
        got = StrToInt(text);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + text + "' is not a valid integer value") {
            Fail(text, "wrong message");
        }
    }
    if (got != expected) {
        Fail(text, got ? "accepted a text it must refuse or read a wrong value"
                       : "refused a text it must accept");
    }
    Integer tried = 12345;
    if (TryStrToInt(text, tried) != got.has_value() || (got && tried != *got)) {
        Fail(text, "TryStrToInt disagrees");
    }
    if (got && StrToInt(IntToStr(*got)) != *got) {
        Fail(text, "IntToStr does not read back");
    }
    return 0;
}
