/*
 * An edit's suite colour number is kept on the widget itself as a dynamic property, next to the
 * palette that shows it, so a colour can be read back exactly without converting from the palette.
 */
#include "window/marked_edit.h"

#include "platform/widgets/colors.h"

#include <QVariant>

namespace quivanel::window {
namespace {
constexpr const char* kColorProperty = "suiteColor";
}

std::int32_t editColor(const QLineEdit* edit) {
    // A property nobody has set comes back invalid, which tells an unpainted edit from one painted
    // with colour 0.
    const QVariant v = edit->property(kColorProperty);
    return v.isValid() ? v.toInt() : kWindowColor;
}

void paintEdit(QLineEdit* edit, std::int32_t color) {
    edit->setProperty(kColorProperty, color);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, widgets::colorFromTColor(color));
    edit->setPalette(palette);
}

std::string MarkedEdit::name() const { return edit_ ? edit_->objectName().toStdString() : std::string(); }

std::int32_t MarkedEdit::color() const { return edit_ ? editColor(edit_) : kWindowColor; }

void MarkedEdit::setColor(std::int32_t color) {
    // The QPointer turns null when the widget is destroyed; the call then does nothing.
    if (edit_) paintEdit(edit_, color);
}

void MarkedEdit::setFocus() {
    if (edit_) edit_->setFocus(Qt::OtherFocusReason);
}

}  // namespace quivanel::window
