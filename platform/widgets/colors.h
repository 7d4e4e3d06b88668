#pragma once
// Colours as the suite's configuration and forms write them: red in the lowest byte, then green,
// then blue; a negative number names a Windows system colour by the index in its lowest byte
// (COLOR_BTNFACE 15 is -16777201), which here becomes the matching colour of the palette.
#include <QColor>

#include <cstdint>

namespace quivanel::widgets {

// clBtnFace, the colour of a form's panels unless they are given another.
inline constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0xFF00000F);

QColor colorFromTColor(std::int32_t color);

}  // namespace quivanel::widgets
