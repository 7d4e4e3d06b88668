#include "platform/text/cp1252_nearest.h"

#include <gtest/gtest.h>

using namespace quivanel::text;

TEST(Cp1252Nearest, KeepsWhatWindows1252HoldsAndWritesTheRestPlainOrAsQuestionMark) {
    struct Case { const char16_t* in; const char* out; bool replaced; };
    const Case cases[] = {
        {u"S\u00E3o Jo\u00E3o \u20AC \u201Caspas\u201D", "S\xE3o Jo\xE3o \x80 \x93" "aspas\x94", false},
        {u"Ko\u0161ice \u0150rs \u015Cu \u01CEb", "Ko\x9A" "ice Ors Su ab", true},  // š is Windows-1252; Ő ŝ ǎ are not
        {u"a\u0301gua", "\xE1gua", false},  // the letter and its combining accent are one accented letter
        {u"q\u0301", "q", true},             // an accent no letter of Windows-1252 carries is left out
        {u"\uFB01m", "fim", true},         // the ligature's letters
        {u"\u0141\u00F3d\u017A \u03A9", "?\xF3" "dz ?", true},  // Ł has no plain letter, nor Ω
        {u"caf\u00E9 \U0001F600", "caf\xE9 ?", true},
    };
    for (const Case& c : cases) {
        const NearestCp1252 r = toCp1252Nearest(QString::fromUtf16(c.in));
        EXPECT_EQ(r.bytes, c.out) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.replaced, c.replaced) << QString::fromUtf16(c.in).toStdString();
    }
}
