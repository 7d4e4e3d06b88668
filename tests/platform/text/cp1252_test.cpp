/*
 * Converts between Windows-1252 bytes and QString in both directions, requiring that each of the
 * 256 bytes survives the round trip and that text outside the code page yields no value.
 */
#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

using namespace quivanel::text;

TEST(Cp1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        auto back = toCp1252(fromCp1252(byte));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, byte) << b;
    }
}

TEST(Cp1252, MapsTheWindowsRangeAndLatin1) {
    EXPECT_EQ(fromCp1252("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(fromCp1252("\x9F"), QString(QChar(0x0178)));
    EXPECT_EQ(fromCp1252("S\xC3o"), QStringLiteral("SÃo"));
    EXPECT_EQ(*toCp1252(QStringLiteral("Razão Social")), "Raz\xE3o Social");
    EXPECT_EQ(*toCp1252(QString(QChar(0x2014))), "\x97");
}

// 0x81 has no character in Windows-1252 but becomes U+0081, which lets EveryByteRoundTrips hold
// for it too.
TEST(Cp1252, UndefinedCodesKeepTheirValue) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(fromCp1252(std::string(1, static_cast<char>(b))), QString(QChar(b)));
}

TEST(Cp1252, RefusesWhatItCannotHold) {
    EXPECT_FALSE(toCp1252(QStringLiteral("日本")).has_value());
    EXPECT_FALSE(toCp1252(QString::fromUcs4(U"\U0001F600")).has_value());
    // U+0100 is one past Latin-1, so a cut to the low byte would give 0.
    EXPECT_FALSE(toCp1252(QString(QChar(0x0100))).has_value());
    EXPECT_FALSE(isCp1252(0x2015));
    EXPECT_TRUE(isCp1252(0x2022));
}
