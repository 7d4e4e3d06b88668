#pragma once
// Fonts as the forms name them. "MS Sans Serif" and "Arial" exist only on Windows; elsewhere the
// nearest sans-serif family the system has stands in for them.
#include <QFont>

#include <string>

namespace quivanel::widgets {

// `family` in Windows-1252; `pixelHeight` is the character height in pixels.
QFont vclFont(const std::string& family, int pixelHeight, bool bold = false);

}  // namespace quivanel::widgets
