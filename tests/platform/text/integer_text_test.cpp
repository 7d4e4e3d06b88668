/*
 * Runs parseInteger over accepted and refused texts, then checks that toInteger reports a refusal
 * as an exception quoting the text.
 */
#include "platform/text/integer_text.h"

#include <gtest/gtest.h>

using quivanel::text::parseInteger;

TEST(IntegerText, AcceptsSignedDecimalAndDollarHex) {
    struct Case { const char* text; std::optional<std::int32_t> value; };
    // Decimals must fit 32 signed bits, while dollar hex fills all 32: $FFFFFFFF is -1 and
    // $100000000, with a ninth digit, is refused.
    const Case cases[] = {
        {"0", 0}, {"0001", 1}, {"+12", 12}, {"-12", -12}, {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"$FF", 255}, {"$ff", 255}, {"$FFFFFFFF", -1}, {"$00FF8080", 0xFF8080},
        {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"$", std::nullopt}, {"$100000000", std::nullopt}, {"+", std::nullopt},
        {"AZUL", std::nullopt}, {"12a", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerText, ConversionErrorNamesTheText) {
    try {
        quivanel::text::toInteger("AZUL");
        // Reached only when toInteger returns without throwing.
        FAIL();
    } catch (const quivanel::text::IntegerConversionError& e) {
        EXPECT_STREQ(e.what(), "'AZUL' is not a valid integer value");
    }
}
