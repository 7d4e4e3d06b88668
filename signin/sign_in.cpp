/*
 * Checks a typed name and password against USUARIOS and then finds the admitted user's workstation
 * in ESTACOES. Nothing is decoded: the typed texts are encoded and the codes compared.
 * IdentificaUsuario goes through name, user row, password and access mark in that order, and a
 * failed check ends it with a message and the focus on the field to correct. Only after the last
 * check does it admit the user and fill usuarioAtual, which SelecionaEstacao reads, so that one
 * must not run before the name is set.
 */
#include "signin/sign_in.h"

#include "data/table_columns.h"
#include "data/udm.h"
#include "platform/os/wipe.h"
#include "platform/text/casing.h"
#include "signin/password_codec.h"

#include <optional>

namespace quivanel::signin {
namespace {

// The name is bound to the "?", never pasted into the SQL; UPPER() here pairs with the upper-cased
// value that SelecionaEstacao binds.
const std::string kEstacoesByUser =
    std::string("select ") + data::kWorkstationColumns + " from ESTACOES where UPPER(USUARIO) = ?";

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string notAuthorised(const std::string& name) { return "Usu\xE1rio " + name + " n\xE3o autorizado"; }

// The literals hold Windows-1252 bytes. Some are split in two because a \x escape takes in all hex
// digits that follow it: "\xED" and "da" written together would be read as one number.
std::string noWorkstationMessage(const std::string& user) {
    const std::string br = "\r";
    return "N\xE3o foi poss\xEDvel selecionar uma \xE1rea de trabalho para o usu\xE1rio " + quoted(user) + ". " + br +
           br + "Causas prov\xE1veis: " + br + br + "  1) Na tabela " + quoted("Estacoes.db") +
           " n\xE3o foi inclu\xED" "da uma esta\xE7\xE3o para o usu\xE1rio " + quoted(user) + "." + br +
           "     Obs: Criar tamb\xE9m a \xE1rea de trabalho f\xEDsica (pasta C:\\Quivanel\\InterfacXX) para este "
           "usu\xE1rio." + br + "  --> Favor contactar o suporte t\xE9" "cnico da ZET SISTEMAS <--";
}

// The access mark of this register is the second character of ACESSO.
bool holdsAccessMark(const std::string& acesso, char initial) {
    // An ACESSO of no or one character has no mark, so the user is refused.
    if (acesso.size() < 2) return false;
    // For the initial "J" (74) the mark is 81, "Q". The cast to unsigned char comes before the sum
    // so that initials above 127 count as positive: 252 + 7 = 259 gives 3.
    const auto expected = static_cast<unsigned char>((static_cast<unsigned char>(initial) + kAccessOffset) % 256);
    return static_cast<unsigned char>(acesso[1]) == expected;
}

// A user's row as the check needs it: its encoded password (wiped when it goes) and its ACESSO.
struct UserRow {
    os::WipedText senha;
    std::string acesso;
};

// Finds the user row by its encoded name.
std::optional<UserRow> findUser(ds::ClientDataSet& usuarios, const std::string& code) {
    const auto usuario = usuarios.fieldIndex("USUARIO"), senha = usuarios.fieldIndex("SENHA"),
               acesso = usuarios.fieldIndex("ACESSO");
    // The first row with an equal code wins. A one-letter name "A" (0x41) rotates to 0x0A and is
    // looked for as "BN".
    for (const auto& row : usuarios.rows())
        if (ds::displayText(row[*usuario]) == code)
            return std::optional<UserRow>(std::in_place, os::WipedText(ds::displayText(row[*senha])),
                                          ds::displayText(row[*acesso]));
    return std::nullopt;
}

// The code USUARIOS keeps of the typed password; no copy of it or of the password stays.
os::WipedText typedPasswordCode(const SignInView& view) {
    const os::WipedText typed(view.senhaText());
    os::WipedText upper(typed.text);
    // Upper-cased in place, so no further string holds the password. The codec takes bytes as they
    // are, so without this step "abc" and "ABC" would give different codes.
    for (char& c : upper.text) c = text::upperAscii(c);
    return os::WipedText(PasswordCodec(upper.text));
}

}  // namespace

void IdentificaUsuario(data::TDM& dm, SignInView& view) {
    // Must come before name.front() below, which needs at least one character.
    if (view.nomeText().empty()) {
        view.plainMessage("N\xE3o foi informado o Nome do Usu\xE1rio.");
        view.focusNome();
        return;
    }
    ds::ClientDataSet& usuarios = dm.Usuarios;
    usuarios.close();
    usuarios.open();
    // Every user's encoded password: overwritten as soon as the check is done.
    struct CloseOnExit {
        // The destructor covers the early returns and any exception. Past the password check
        // closeWiped() has already run once, so it has to stand a second call.
        ds::ClientDataSet& set;
        ~CloseOnExit() { set.closeWiped(); }
    } closeOnExit{usuarios};

    // Cut to the 60 characters usuarioAtual may hold. The lookup below encodes the whole typed
    // name, so a longer one is not found by its first 60.
    const std::string name = text::keepFirst(text::upperAscii(view.nomeText()), 60);
    const char initial = name.front();
    const auto user = findUser(usuarios, PasswordCodec(text::upperAscii(view.nomeText())));
    if (!user) {
        view.plainMessage(notAuthorised(view.nomeText()));
        view.focusNome();
        return;
    }
    if (typedPasswordCode(view).text != user->senha.text) {
        view.plainMessage("Senha incorreta. Tente novamente.");
        view.focusSenha();
        return;
    }
    // Closed before any further message or query; `user` holds its own copies of the two values
    // and stays usable.
    usuarios.closeWiped();
    // Gets the same words as an unknown name.
    if (!holdsAccessMark(user->acesso, initial)) {
        view.plainMessage(notAuthorised(view.nomeText()));
        view.focusNome();
        return;
    }
    // admit() empties the fields, so the name was taken from the view beforehand; SelecionaEstacao
    // puts it back into the name field, where the message below reads it.
    view.admit();
    view.usuarioAtual() = name;
    // Empty both without a matching row, when SelecionaEstacao has already shown its own message,
    // and with a row whose DATBASNAM is blank.
    if (SelecionaEstacao(dm, view).empty()) {
        view.plainMessage("N\xE3o foi identificada uma \xE1rea de trabalho para o usu\xE1ro " +
                          text::upperAscii(view.nomeText()));
        view.closeWindow();
    }
}

std::string SelecionaEstacao(data::TDM& dm, SignInView& view) {
    std::string result, station;
    const std::string user = view.usuarioAtual();
    view.setNomeText(user);
    ds::ClientDataSet& estacoes = dm.Estacoes;
    estacoes.close();
    estacoes.setCommandText(kEstacoesByUser, {text::upperAscii(user)});
    estacoes.open();
    // With no row, `found` stays empty and differs from the user's name, which leads to the
    // message.
    const std::string found = estacoes.isEmpty() ? "" : estacoes.fieldByName("USUARIO").asString();
    if (text::upperAscii(found) != text::upperAscii(user)) {
        view.plainMessage(noWorkstationMessage(user));
    } else {
        // The two-character cut serves the caption only; DATBASNAM is returned whole.
        station = text::keepFirst(estacoes.fieldByName("ESTACAO").asString(), 2);
        result = estacoes.fieldByName("DATBASNAM").asString();
        view.setCaption("  CAD. DE FORNECEDORES  -  Usu\xE1rio: " + quoted(user) + "   Esta\xE7\xE3o: " + station);
    }
    estacoes.close();
    return result;
}

}  // namespace quivanel::signin
