#include "platform/widgets/colors.h"

#include <QApplication>
#include <QPalette>

#include <optional>
#include <utility>

namespace quivanel::widgets {
namespace {

using Role = std::pair<QPalette::ColorGroup, QPalette::ColorRole>;

// The Windows COLOR_* indices the forms use, by the palette role that plays the same part. The
// palette has no desktop colour; Windows paints its desktop blue, as the selection is.
std::optional<Role> systemRole(int index) {
    constexpr auto A = QPalette::Active;
    switch (index) {
        case 0: return Role{A, QPalette::Mid};                 // COLOR_SCROLLBAR
        case 1: return Role{A, QPalette::Highlight};           // COLOR_BACKGROUND (desktop)
        case 2: return Role{A, QPalette::Highlight};           // COLOR_ACTIVECAPTION
        case 3: return Role{QPalette::Inactive, QPalette::Highlight};  // COLOR_INACTIVECAPTION
        case 4: return Role{A, QPalette::Window};              // COLOR_MENU
        case 5: return Role{A, QPalette::Base};                // COLOR_WINDOW
        case 6: return Role{A, QPalette::Shadow};              // COLOR_WINDOWFRAME
        case 7: return Role{A, QPalette::WindowText};          // COLOR_MENUTEXT
        case 8: return Role{A, QPalette::Text};                // COLOR_WINDOWTEXT
        case 9: return Role{A, QPalette::HighlightedText};     // COLOR_CAPTIONTEXT
        case 10:                                               // COLOR_ACTIVEBORDER
        case 11: return Role{A, QPalette::Window};             // COLOR_INACTIVEBORDER
        case 12: return Role{A, QPalette::Dark};               // COLOR_APPWORKSPACE
        case 13: return Role{A, QPalette::Highlight};          // COLOR_HIGHLIGHT
        case 14: return Role{A, QPalette::HighlightedText};    // COLOR_HIGHLIGHTTEXT
        case 15: return Role{A, QPalette::Button};             // COLOR_BTNFACE
        case 16: return Role{A, QPalette::Dark};               // COLOR_BTNSHADOW
        case 17: return Role{QPalette::Disabled, QPalette::Text};  // COLOR_GRAYTEXT
        case 18: return Role{A, QPalette::ButtonText};         // COLOR_BTNTEXT
        case 19: return Role{QPalette::Inactive, QPalette::HighlightedText};  // COLOR_INACTIVECAPTIONTEXT
        case 20: return Role{A, QPalette::Light};              // COLOR_BTNHIGHLIGHT
        case 21: return Role{A, QPalette::Shadow};             // COLOR_3DDKSHADOW
        case 22: return Role{A, QPalette::Midlight};           // COLOR_3DLIGHT
        case 23: return Role{A, QPalette::ToolTipText};        // COLOR_INFOTEXT
        case 24: return Role{A, QPalette::ToolTipBase};        // COLOR_INFOBK
        case 26: return Role{A, QPalette::Link};               // COLOR_HOTLIGHT
        case 27:                                               // COLOR_GRADIENTACTIVECAPTION
        case 29: return Role{A, QPalette::Highlight};          // COLOR_MENUHILIGHT
        case 28: return Role{QPalette::Inactive, QPalette::Highlight};  // COLOR_GRADIENTINACTIVECAPTION
        case 30: return Role{A, QPalette::Window};             // COLOR_MENUBAR
        default: return std::nullopt;
    }
}

}  // namespace

QColor colorFromTColor(std::int32_t color) {
    const auto bits = static_cast<std::uint32_t>(color);
    if (color < 0) {
        // Windows answers an index it does not know with black.
        const auto role = systemRole(static_cast<int>(bits & 0xFF));
        if (!role) return QColor(Qt::black);
        return QApplication::palette().color(role->first, role->second);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

}  // namespace quivanel::widgets
