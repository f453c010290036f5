// SPDX-License-Identifier: MIT
#include "runtime/int_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/exceptions.h"

namespace {

// Pins down which texts are read as a 32-bit integer and how integers are written back as text.
// Each accepted or refused text goes through both StrToInt and TryStrToInt, so the throwing form
// and the bool form have to agree. The last test joins the two directions by reading written
// values back.
constexpr Integer kMin = std::numeric_limits<Integer>::min();
constexpr Integer kMax = std::numeric_limits<Integer>::max();

TEST(StrToInt, AcceptsSpacesSignAndDecimalOrHexadecimal) {
    // Hexadecimal digits give a bit pattern, so $FFFFFFFF is -1 and $80000000 is kMin, although
    // decimal 2147483648 is refused. A minus sign then negates within 32 bits: -$FFFFFFFF is 1,
    // and -$80000000 stays kMin because its positive form does not fit. Leading zeros do not count
    // towards the size.
    const struct {
        std::string text;
        Integer value;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"07", 7},
        {"0000000000002147483647", kMax},
        {" 7", 7},
        {"    7", 7},
        {"+7", 7},
        {"-7", -7},
        {"  -7", -7},
        {"-0", 0},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"$A", 10},
        {"$a", 10},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1f", 31},
        {"0XFF", 255},
        {"+$A", 10},
        {" -0x10", -16},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$FFFFFFFF", -1},
        {"$00000000FF", 255},
        {"-$1", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(StrToInt(c.text), c.value);
        // 12345 is not an expected value in the table, so the comparison shows that TryStrToInt
        // really stored its result.
        Integer value = 12345;
        EXPECT_TRUE(TryStrToInt(c.text, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(StrToInt, RejectsAnythingElseQuotingTheWholeText) {
    // Only plain spaces in front are allowed; tabs, line ends and the UTF-8 no-break space are
    // not. That last literal is split because "\xA07" would be read as one longer escape.
    const std::string cases[] = {
        "",
        "  ",
        "-",
        "+",
        "7 ",
        "\t7",
        "\n7",
        "7\n",
        "- 7",
        "+-7",
        "--7",
        "7-",
        "1a",
        "a1",
        "1.5",
        "1,5",
        "1 000",
        "0x",
        "$",
        "x",
        "-$",
        "$G",
        "0x-1",
        "$ 1",
        "00x1",
        "0b1",
        "2147483648",
        "-2147483649",
        "$100000000",
        "99999999999999999999",
        "$FFFFFFFFFFFFFFFF1",
        "\xC2\xA0"
        "7",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text \"" + text + "\"");
        try {
            StrToInt(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            // The text is quoted exactly as given, so "7 " must appear in the message with its
            // trailing space.
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
        }
        Integer value = 12345;
        EXPECT_FALSE(TryStrToInt(text, value));
    }
}

TEST(IntToStr, WritesTheShortestDecimalForm) {
    // IntToStr takes 64-bit values, so it can write 2147483648, which StrToInt refuses. The 64-bit
    // minimum is included because its positive form does not exist in that type.
    const struct {
        std::int64_t value;
        std::string text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {2147483648LL, "2147483648"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToStr(c.value), c.text);
    }
}

TEST(IntToStr, ReadsBackThroughStrToInt) {
    for (const Integer value : {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax}) {
        EXPECT_EQ(StrToInt(IntToStr(value)), value);
    }
}

}  // namespace
