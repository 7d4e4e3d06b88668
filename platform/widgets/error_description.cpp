/*
 * Turns an exception into the sentence and details shown to the user. describeError sorts by
 * dynamic type: a silent refusal yields nothing, a database error goes to describeDatabase whether
 * thrown directly or carried as an apply error's cause, and the rest show their own what() text
 * without details. describeDatabase pairs the sentence that sentenceFor picks by error kind with
 * the server's text and codes.
 */
#include "platform/widgets/error_description.h"

#include "platform/dataset/errors.h"
#include "platform/firebird/error.h"

namespace quivanel::widgets {
namespace {

// The switch has no default, so a compiler can warn when a new kind lacks a case. Such a kind,
// like Other, ends at the general sentence after the switch.
std::string sentenceFor(const fb::Error& error) {
    switch (error.kind()) {
        case fb::ErrorKind::LoginRefused:
            return "O banco de dados recusou o usu\xE1rio ou a senha da conex\xE3o.";
        case fb::ErrorKind::Unavailable:
            return "N\xE3o foi poss\xEDvel conectar ao servidor do banco de dados.";
        case fb::ErrorKind::ConnectionLost:
            return "A conex\xE3o com o banco de dados foi perdida. O registro em edi\xE7\xE3o foi mantido; "
                   "grave-o novamente quando o servidor estiver dispon\xEDvel.";
        case fb::ErrorKind::UniqueViolation:
            // A hex escape swallows every hex digit that follows it, so the literal is split after
            // \xF3; otherwise the "d" of the word would become part of the escape. The splits
            // before "a", "d" and "e" in the other texts are there for the same reason.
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
        case fb::ErrorKind::NotADatabase:
            return "O arquivo indicado como banco de dados n\xE3o \xE9 um banco de dados deste servidor (ou \xE9 de "
                   "outra vers\xE3o). Verifique o caminho do banco de dados (BANCO= em CONEXAO.INI) com o suporte.";
        case fb::ErrorKind::ReadOnlyDatabase:
            return "O banco de dados est\xE1 somente para leitura e n\xE3o aceita grava\xE7\xF5""es. O registro em "
                   "edi\xE7\xE3o foi mantido; pe\xE7""a ao suporte que coloque o banco de dados em modo de "
                   "leitura e grava\xE7\xE3o.";
        case fb::ErrorKind::FileNotWritable:
            return "O servidor do banco de dados n\xE3o tem permiss\xE3o para gravar no arquivo do banco de dados. "
                   "Pe\xE7""a ao suporte que d\xEA ao servidor permiss\xE3o de escrita no arquivo.";
        case fb::ErrorKind::DatabaseShutDown:
            // The edited record is mentioned only conditionally, because this error can also arise
            // with no edit open.
            return "O banco de dados est\xE1 desligado para manuten\xE7\xE3o. Se havia um registro em edi\xE7\xE3o, "
                   "ele foi mantido; tente novamente quando o suporte religar o banco de dados.";
        case fb::ErrorKind::NoDatabaseFile:
            // The one sentence put together at run time: it quotes the file when the error names
            // one and otherwise reads on without it.
            return "O servidor do banco de dados n\xE3o encontrou o arquivo do banco de dados" +
                   (error.file().empty() ? std::string() : " \"" + error.file() + "\"") +
                   ", ou nesse caminho h\xE1 uma pasta. Verifique com o suporte o caminho em BANCO= no CONEXAO.INI "
                   "e abra o programa de novo.";
        case fb::ErrorKind::DatabaseInUse:
            return "Outro programa deste computador j\xE1 abriu o banco de dados, que sem o servidor do banco de "
                   "dados s\xF3 pode ser aberto por um programa de cada vez: para compartilh\xE1-lo, pe\xE7""a ao "
                   "suporte que instale o servidor Firebird neste computador e informe localhost em \"IP DO "
                   "SERVIDOR CENTRAL\" no QUIVANEL.INI.";
        case fb::ErrorKind::DiskFull:
            return "O disco do servidor do banco de dados est\xE1 cheio: o arquivo do banco de dados n\xE3o p\xF4""de "
                   "crescer e nada foi gravado. Se havia um registro em edi\xE7\xE3o, ele foi mantido; pe\xE7""a ao "
                   "suporte que libere espa\xE7o nesse disco e grave novamente.";
        case fb::ErrorKind::WaitCancelled:
            // Here the server did respond and another station held things up; NoAnswer is for a
            // server that stayed silent, so the advice differs.
            return "Outra esta\xE7\xE3o est\xE1 alterando este fornecedor, e a espera por ela foi cancelada (o "
                   "servidor do banco de dados respondeu). Se havia um registro em edi\xE7\xE3o, ele foi mantido; "
                   "grave-o novamente quando a outra esta\xE7\xE3o terminar.";
        case fb::ErrorKind::NoAnswer:
            return "O servidor do banco de dados n\xE3o respondeu e a opera\xE7\xE3o foi cancelada. Se havia um "
                   "registro em edi\xE7\xE3o, ele foi mantido; tente novamente quando o servidor voltar a responder.";
        case fb::ErrorKind::Other: break;
    }
    return "O banco de dados recusou a opera\xE7\xE3o.";
}

// With the server text "X" and the codes 10 and 20, the details are "X", a line break, and the
// codes heading followed by " 10 20". Without server text the heading comes first, with no blank
// line above it; with neither, the details stay empty.
ErrorDescription describeDatabase(const fb::Error& error) {
    std::string details = error.serverText();
    if (!error.codes().empty()) {
        details += details.empty() ? "" : "\n";
        details += "C\xF3""digos do servidor:";
        for (long code : error.codes()) details += " " + std::to_string(code);
    }
    return {sentenceFor(error), details};
}

}  // namespace

std::optional<ErrorDescription> describeError(const std::exception& error) {
    // Tested before the other types, so a silent refusal can never reach a branch that would show
    // it.
    if (dynamic_cast<const ds::SilentRefusal*>(&error)) return std::nullopt;
    if (auto db = dynamic_cast<const fb::Error*>(&error)) return describeDatabase(*db);
    // An apply error is opened up to its cause so that the user gets the sentence for the database
    // error behind it. Without a cause it falls through to its own what().
    if (auto apply = dynamic_cast<const ds::ApplyError*>(&error); apply && apply->cause())
        return describeDatabase(*apply->cause());
    // The text goes out unconverted, and descriptions are read as Windows-1252, so exceptions that
    // end here must carry their message in that encoding.
    return ErrorDescription{error.what(), {}};
}

}  // namespace quivanel::widgets
