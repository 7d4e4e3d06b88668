#include "platform/widgets/error_description.h"

#include "platform/dataset/errors.h"
#include "platform/firebird/error.h"

namespace quivanel::widgets {
namespace {

std::string sentenceFor(fb::ErrorKind kind) {
    switch (kind) {
        case fb::ErrorKind::LoginRefused:
            return "O banco de dados recusou o usu\xE1rio ou a senha da conex\xE3o.";
        case fb::ErrorKind::Unavailable:
            return "N\xE3o foi poss\xEDvel conectar ao servidor do banco de dados.";
        case fb::ErrorKind::ConnectionLost:
            return "A conex\xE3o com o banco de dados foi perdida. O registro em edi\xE7\xE3o foi mantido; "
                   "grave-o novamente quando o servidor estiver dispon\xEDvel.";
        case fb::ErrorKind::UniqueViolation:
            return "J\xE1 existe um registro com este c\xF3""digo no banco de dados. O registro em edi\xE7\xE3o "
                   "foi mantido; corrija-o ou cancele a edi\xE7\xE3o.";
        case fb::ErrorKind::UpdateConflict:
            return "O registro foi alterado por outro usu\xE1rio enquanto era editado. Cancele a edi\xE7\xE3o "
                   "para ver os dados atuais e refa\xE7""a a altera\xE7\xE3o.";
        case fb::ErrorKind::LockConflict:
            return "O registro est\xE1 bloqueado por outro usu\xE1rio. Tente grav\xE1-lo novamente em alguns "
                   "instantes.";
        case fb::ErrorKind::ClientLibrary:
            return "N\xE3o foi poss\xEDvel carregar a biblioteca cliente do banco de dados. Verifique a "
                   "instala\xE7\xE3o do cliente do banco de dados nesta esta\xE7\xE3o.";
        case fb::ErrorKind::Other: break;
    }
    return "O banco de dados recusou a opera\xE7\xE3o.";
}

ErrorDescription describeDatabase(const fb::Error& error) {
    std::string details = error.serverText();
    if (!error.codes().empty()) {
        details += details.empty() ? "" : "\n";
        details += "C\xF3""digos do servidor:";
        for (long code : error.codes()) details += " " + std::to_string(code);
    }
    return {sentenceFor(error.kind()), details};
}

}  // namespace

std::optional<ErrorDescription> describeError(const std::exception& error) {
    if (dynamic_cast<const ds::SilentRefusal*>(&error)) return std::nullopt;
    if (auto db = dynamic_cast<const fb::Error*>(&error)) return describeDatabase(*db);
    if (auto apply = dynamic_cast<const ds::ApplyError*>(&error); apply && apply->cause())
        return describeDatabase(*apply->cause());
    return ErrorDescription{error.what(), {}};
}

}  // namespace quivanel::widgets
