#pragma once
// The record navigator's buttons and the glyph each shows, drawn in the VCL navigator's shapes
// (bar and triangle, plus, minus, up triangle, check, cross, round arrow).
#include <QIcon>

namespace quivanel::widgets {

enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
inline constexpr int kNavigatorButtonCount = 10;

QIcon navigatorGlyph(NavigatorButton button);

}  // namespace quivanel::widgets
