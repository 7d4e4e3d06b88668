/*
 * Turns colour numbers into QColor values and Windows font names into fonts the machine can show,
 * and checks both against what Qt reports. The palette and the font database need the application
 * object, so each test asks for it first.
 */
#include "platform/widgets/colors.h"
#include "platform/widgets/fonts.h"
#include "tests/platform/widgets/widgets_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>

using namespace quivanel::widgets;

TEST(Colors, NumbersAreRedGreenBlueFromTheLowestByteAndNegativesNameSystemColours) {
    quivanel::widgets::testing::application();
    const QPalette palette = QApplication::palette();
    // 0x00CCFFFF reads from the low byte as red 255, green 255, blue 204. With the top byte 0xFF
    // the low byte is an index into the system colours, and an index with no entry gives black.
    const std::pair<std::int32_t, QColor> cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00CCFFFF, QColor(255, 255, 204)},
        {0, QColor(0, 0, 0)},
        {static_cast<std::int32_t>(0xFF00000F), palette.color(QPalette::Button)},         // clBtnFace
        {static_cast<std::int32_t>(0xFF000005), palette.color(QPalette::Base)},           // clWindow
        {static_cast<std::int32_t>(0xFF000018), palette.color(QPalette::ToolTipBase)},    // clInfoBk
        {static_cast<std::int32_t>(0xFF000012), palette.color(QPalette::ButtonText)},     // clBtnText
        {static_cast<std::int32_t>(0xFF000001), palette.color(QPalette::Highlight)},      // clBackground
        {static_cast<std::int32_t>(0xFF0000FE), QColor(0, 0, 0)},                        // unknown index
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(colorFromTColor(value), expected);
    }
}

TEST(Fonts, WindowsFamiliesFallBackToAFamilyTheSystemHas) {
    quivanel::widgets::testing::application();
    const QStringList installed = QFontDatabase::families();
    if (installed.isEmpty()) GTEST_SKIP() << "no fonts installed";
    for (const char* family : {"MS Sans Serif", "Arial"}) {
        SCOPED_TRACE(family);
        const QFont font = vclFont(family, 11, true);
        // QFontInfo tells the family really used, which may differ from the one asked for.
        const QFontInfo info(font);
        EXPECT_TRUE(installed.contains(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 11);
        EXPECT_TRUE(info.bold());
    }
}
