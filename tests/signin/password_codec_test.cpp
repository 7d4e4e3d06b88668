#include "signin/password_codec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using quivanel::signin::kCodecLetters;
using quivanel::signin::PasswordCodec;

// Letter table: B=0 C=1 D=2 F=3 G=4 H=5 J=6 K=7 L=8 M=9 N=10 P=11 Q=12 R=13 S=14 T=15; rotation 3.
TEST(PasswordCodec, EncodesFixedVectors) {
    struct Case { std::string text, code; };
    const Case cases[] = {
        {"", ""},
        // 'A' 01000001 -> 00001010 = 0000|1010 = B N
        {"A", "BN"},
        // 'a' 01100001 -> 00001011 = B P
        {"a", "BP"},
        // 0xE3 (a with tilde) 11100011 -> 00011111 = C T
        {"\xE3", "CT"},
        // "AB" 01000001 01000010 -> 00001010 00010010; bytes last first: 0001|0010 C D, 0000|1010 B N
        {"AB", "CDBN"},
        // "ABC" 01000001 01000010 01000011 -> 00001010 00010010 00011010: C N, C D, B N
        {"ABC", "CNCDBN"},
        // 0xFF 0x00 11111111 00000000 -> 11111000 00000111: 0000|0111 B K, 1111|1000 T L
        {std::string("\xFF\0", 2), "BKTL"},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordCodec(c.text), c.code) << c.code;
}

TEST(PasswordCodec, GivesTwoTableLettersPerCharacter) {
    std::string text;
    for (int n = 0; n <= 40; ++n) {
        const std::string code = PasswordCodec(text);
        ASSERT_EQ(code.size(), 2 * text.size());
        EXPECT_EQ(code.find_first_not_of(kCodecLetters), std::string::npos) << code;
        text += static_cast<char>(n * 37 + 200);
    }
}

TEST(PasswordCodec, OneCharacterIsItsCodeRotatedWithinItsByte) {
    std::set<std::string> seen;
    for (int code = 0; code < 256; ++code) {
        const int rotated = ((code << 3) | (code >> 5)) & 0xFF;
        const std::string expected{kCodecLetters[rotated >> 4], kCodecLetters[rotated & 0x0F]};
        EXPECT_EQ(PasswordCodec(std::string(1, static_cast<char>(code))), expected) << "code " << code;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 256u);  // case and accents always give different codes
}

TEST(PasswordCodec, EndPairsDependOnlyOnTheWrappedNeighbours) {
    const auto firstPair = [](const std::string& t) { return PasswordCodec(t).substr(0, 2); };
    const auto lastPair = [](const std::string& t) { return PasswordCodec(t).substr(2 * t.size() - 2); };
    // '!' 00100001 keeps the low five bits of 'A' 01000001; 'b' 01100010 changes the high three of 'B'.
    EXPECT_EQ(lastPair("ABC"), lastPair("ABZ"));
    EXPECT_EQ(lastPair("ABC"), lastPair("!BC"));
    EXPECT_NE(lastPair("ABC"), lastPair("AbC"));
    EXPECT_NE(lastPair("ABC"), lastPair("@BC"));  // '@' 01000000: low bits differ
    // The first pair: low five bits of the last character, high three of the first.
    EXPECT_EQ(firstPair("ABC"), firstPair("AZC"));
    EXPECT_NE(firstPair("ABC"), firstPair("!BC"));
    EXPECT_NE(firstPair("ABC"), firstPair("ABD"));
}

TEST(PasswordCodec, DistinguishesCase) {
    EXPECT_NE(PasswordCodec("SENHA"), PasswordCodec("senha"));
    EXPECT_NE(PasswordCodec("JO\xC3O"), PasswordCodec("JO\xE3O"));
}
