#include "platform/widgets/message_service.h"

#include "platform/text/casing.h"
#include "platform/text/cp1252.h"

#include <QGuiApplication>

namespace quivanel::widgets {

std::string applicationTitle() {
    return text::toCp1252(QGuiApplication::applicationDisplayName()).value_or(std::string());
}

std::string warningCaption(const std::string& title) { return text::upperAscii(title); }

}  // namespace quivanel::widgets
