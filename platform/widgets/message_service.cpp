/*
 * Supplies the fixed application title and derives a warning box's caption from its title.
 */
#include "platform/widgets/message_service.h"

#include "platform/text/casing.h"

namespace quivanel::widgets {

std::string applicationTitle() { return "Cadastro de Fornecedores"; }

std::string warningCaption(const std::string& title) { return text::upperAscii(title); }

}  // namespace quivanel::widgets
