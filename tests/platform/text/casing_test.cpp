/*
 * Checks byte by byte that the case functions move only the 26 unaccented letters, by 32, and that
 * accented Windows-1252 bytes pass through; blank and capacity tests follow.
 */
#include "platform/text/casing.h"

#include <gtest/gtest.h>

using namespace quivanel::text;

TEST(Casing, TouchesOnlyUnaccentedLetters) {
    EXPECT_EQ(upperAscii("jo\xE3o s\xE9"), "JO\xE3O S\xE9");
    EXPECT_EQ(lowerAscii("S\xC3O PAULO \xC9"), "s\xC3o paulo \xC9");
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool lower = b >= 'a' && b <= 'z', upper = b >= 'A' && b <= 'Z';
        EXPECT_EQ(upperAscii(c), lower ? static_cast<char>(b - 32) : c);
        EXPECT_EQ(lowerAscii(c), upper ? static_cast<char>(b + 32) : c);
    }
}

TEST(Casing, BlankAndCapacity) {
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank("   "));
    // A tab makes the text non-blank, spaces around it notwithstanding.
    EXPECT_FALSE(isBlank(" \t "));
    EXPECT_EQ(keepFirst("ABCDEF", 4), "ABCD");
    EXPECT_EQ(keepFirst("AB", 4), "AB");
}
