#include "data/udm.h"

#include "config/suite_config.h"
#include "data/connection_account.h"
#include "data/location_rules.h"
#include "data/new_code_rule.h"
#include "data/table_columns.h"
#include "data/save_validation.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/error.h"
#include "platform/text/casing.h"
#include "platform/text/integer_text.h"
#include "platform/trace/trace.h"
#include "window/rules/validation_feedback.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace quivanel::data {
namespace {

constexpr auto kDataModule = trace::Layer::DataModule;

std::string codeOf(ds::ClientDataSet& dataSet) { return dataSet.fieldByName("CODIGO").asString(); }

constexpr const char* kSupplierDeletedMessage =
    "O fornecedor foi exclu\xED""do por outra esta\xE7\xE3o enquanto era editado, e o que foi digitado n\xE3o "
    "foi gravado. Cancele a edi\xE7\xE3o para ver a lista atual; para mant\xEA-lo no cadastro, inclua-o "
    "novamente.";

constexpr const char* kChangedBeforeDeleteMessage =
    "O registro foi alterado por outro usu\xE1rio depois de lido e n\xE3o foi exclu\xED""do. Os dados atuais "
    "est\xE3o na tela: confira-os e exclua o fornecedor novamente, se for o caso.";

void remember(RememberedSupplier& r, ds::ClientDataSet& dataSet) {
    r.nomeFantasiaAnterior = text::keepFirst(dataSet.fieldByName("NOMEFANTASIA").asString(), 60);
    r.codigoAnterior = text::keepFirst(dataSet.fieldByName("CODIGO").asString(), 4);
}

std::string newCodeFailureMessage(const std::exception& cause) {
    std::string text = "N\xE3o foi poss\xEDvel dar um c\xF3""digo ao novo fornecedor, e a inclus\xE3o foi desfeita: ";
    if (auto conversion = dynamic_cast<const text::IntegerConversionError*>(&cause))
        return text + "o c\xF3""digo '" + conversion->value() +
               "' de um fornecedor gravado n\xE3o \xE9 um n\xFAmero. Corrija esse c\xF3""digo no cadastro para "
               "poder incluir fornecedores.";
    if (auto database = dynamic_cast<const fb::Error*>(&cause)) {
        if (databaseOutOfReach(*database))
            return text + "o servidor do banco de dados n\xE3o respondeu. Inclua o fornecedor novamente quando o "
                          "servidor estiver dispon\xEDvel.";
        return text + "o banco de dados recusou a leitura dos c\xF3""digos gravados (" + database->serverText() +
               "). Tente incluir novamente.";
    }
    return text + cause.what();
}

}  // namespace

std::string fornecedorSelect() { return "select " + supplierColumnList() + " from FORNECED order by NOMEFANTASIA"; }

TDM::TDM(const config::SuiteConfig& config, SupplierWindowLink& window)
    : Fornecedor(ds::Provider(SQLConnection1, "FORNECED", "CODIGO"), fornecedorSelect()),
      Usuarios(ds::Provider(SQLConnection1, "USUARIOS", "USUARIO"), kUsuariosSelect),
      Estacoes(ds::Provider(SQLConnection1, "ESTACOES", "ESTACAO"),
               std::string("select ") + kWorkstationColumns + " from ESTACOES order by ESTACAO"),
      config_(config),
      window_(window) {
    Fornecedor.setOrderingField("NOMEFANTASIA");
    Fornecedor.events.afterInsert = [this](ds::ClientDataSet& d) { FornecedorAfterInsert(d); };
    Fornecedor.events.beforePost = [this](ds::ClientDataSet& d) { FornecedorBeforePost(d); };
    Fornecedor.events.afterPost = [this](ds::ClientDataSet& d) { FornecedorAfterPost(d); };
    Fornecedor.events.afterCancel = [this](ds::ClientDataSet& d) { FornecedorAfterCancel(d); };
    Fornecedor.events.afterDelete = [this](ds::ClientDataSet& d) { FornecedorAfterDelete(d); };
    Fornecedor.events.afterScroll = [this](ds::ClientDataSet& d) { FornecedorAfterScroll(d); };
    Fornecedor.events.afterRefresh = [this](ds::ClientDataSet& d) { FornecedorAfterRefresh(d); };
    Fornecedor.events.postError = [this](ds::ClientDataSet& d) { FornecedorPostError(d); };
}

void TDM::DataModuleCreate(const std::filesystem::path& suiteFolder) {
    fb::ConnectionSettings& settings = SQLConnection1.settings();
    // Without its account the program cannot reach the database: a missing, unreadable or
    // refused file ends the start-up before anything else is set.
    const std::filesystem::path accountFile = suiteFolder / kAccountFileName;
    const auto account = readConnectionAccount(accountFile);
    if (!account) throw AccountFileError(missingAccountFileMessage(accountFile));
    // The designed settings, which an unreadable location file leaves as they are: the system's
    // client library and the database file on this machine.
    // The role name of the design, kept as it is: no account of the register is granted a role
    // of that name (db/register-account.sql grants rights to the account itself), and the server
    // connects an account under a role it was not granted without that role, so the account's
    // own rights are the ones that apply.
    settings.roleName = "RoleName";
    settings.charset = "WIN1252";
    settings.dialect = 3;
    settings.waitOnLocks = true;
    settings.userName = account->userName;
    settings.password = std::move(account->password);  // the one copy the connection keeps
    const std::string path =
        account->databasePath && !account->databasePath->empty() ? *account->databasePath : kDefaultDatabasePath;
    settings.database = path;
    std::optional<std::string> firstLine;
    const std::filesystem::path locationFile = suiteFolder / kLocationFileName;
    try {
        firstLine = readFirstLine(locationFile);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(error.what()) +
                                 ". O programa segue com a biblioteca cliente do sistema e o banco de dados deste "
                                 "computador; deixe o arquivo leg\xEDvel, ou apague-o, e abra o programa de novo.");
    }
    if (firstLine && !firstLine->empty()) settings.vendorLib = trustedLibrary(locationFile, *firstLine);
    SQLConnection1.close();
    settings.database = databaseLocation(config_.ipDoServidorCentral, path);
    trace::line(kDataModule, [&] {
        return "data module created: database \"" + settings.database + "\", client library " + settings.vendorLib +
               (settings.userName.empty() ? std::string() : ", account " + settings.userName);
    });
}

std::string TDM::newSupplierCode() {
    SQLQuery1.close();
    SQLQuery1.setSql("Select Codigo From FORNECED ORDER BY CODIGO DESC");
    std::vector<std::string> codes;
    try {
        SQLQuery1.open();
        codes.reserve(SQLQuery1.rowCount());
        for (; !SQLQuery1.eof(); SQLQuery1.next()) codes.push_back(SQLQuery1.fieldAsString("CODIGO"));
        SQLQuery1.close();
        return nextSupplierCode(codes);
    } catch (...) {
        SQLQuery1.close();
        throw;
    }
}

void TDM::FornecedorAfterInsert(ds::ClientDataSet& dataSet) {
    std::string code;
    try {
        code = newSupplierCode();
    } catch (const std::exception& error) {
        // A new record without a code could only be cancelled: it goes away before the user types
        // into it, and the next insert asks the database again.
        dataSet.cancel();
        if (dynamic_cast<const RegisterFullError*>(&error)) throw;
        throw NewCodeFailed(error);
    }
    dataSet.fieldByName("CODIGO").setAsString(code);
    trace::line(kDataModule, [&] { return "insert: new supplier code " + code; });
    window_.focusEditFormula();
}

// ---- a store, in the order it runs -------------------------------------------------------
// The record set takes the edits' texts in and runs before-store: the validation, which may carry
// a changed trade name into the other tables inside the store's transaction. Then after-store
// applies the row in that same transaction, commits and re-reads; a refusal there comes back as
// the user's message (a new code when the code was taken). Whatever fails once before-store has
// run, post-error rolls the whole store back.

void TDM::FornecedorBeforePost(ds::ClientDataSet& dataSet) {
    storing_.emplace(StoreInProgress{window_.remembered().nomeFantasiaAnterior,
                                     dataSet.state() == ds::DataSetState::Insert});
    store_.begin();
    bool valid = false;
    try {
        valid = ValidaFornecedor(*this, store_, config_, window_);
    } catch (const fb::Error& error) {
        // Another workstation changed rows this store carries the trade name into: cancelling
        // shows the table as it is now.
        if (error.kind() == fb::ErrorKind::UpdateConflict) rereadOwed_ = true;
        throw;
    }
    trace::line(kDataModule, [&] {
        return "store of supplier " + codeOf(dataSet) + (valid ? ": validation passed" : ": validation refused it");
    });
    if (!valid) throw ds::SilentRefusal();
}

void TDM::FornecedorAfterPost(ds::ClientDataSet& dataSet) {
    try {
        if (!store_.batching() && writesTradeName(dataSet)) {
            const std::string code = codeOf(dataSet), tradeName = dataSet.fieldByName("NOMEFANTASIA").asString();
            store_.apply([&] { keepTradeNameUnique(code, tradeName); });
        } else {
            store_.apply();
        }
    } catch (const ds::ApplyError& refusal) {
        storeRefused(dataSet, refusal);
    }
    store_.done();
    storing_.reset();
    trace::line(kDataModule, [&] {
        return "store of supplier " + codeOf(dataSet) +
               (store_.batching() ? " written, to be committed with its batch" : " committed");
    });
    if (deferReread_) return;
    rereadOwed_ = false;
    dataSet.refresh();
}

// A new supplier, or a trade name other than the one remembered for this supplier.
bool TDM::writesTradeName(ds::ClientDataSet& dataSet) const {
    const RememberedSupplier& r = window_.remembered();
    return storing_ && (storing_->inserting || codeOf(dataSet) != r.codigoAnterior ||
                        dataSet.fieldByName("NOMEFANTASIA").asString() != storing_->nomeFantasiaAnterior);
}

// The validation's check read while another store of the same name may not have committed yet:
// once the supplier's row is written, the name is reserved (waiting for a store that holds it) and
// checked again, so that of two stores of one name the second sees the first.
void TDM::keepTradeNameUnique(const std::string& code, const std::string& tradeName) {
    store_.reserve(tradeName);
    if (tradeNameTakenElsewhere(store_.writes(), code, tradeName)) throw TradeNameTaken(tradeName);
}

// Runs inside the handler of `refusal`: its rethrow is the refusal itself.
void TDM::storeRefused(ds::ClientDataSet& dataSet, const ds::ApplyError& refusal) {
    const fb::ErrorKind kind = refusal.cause() ? refusal.cause()->kind() : fb::ErrorKind::Other;
    trace::line(kDataModule, [&] {
        const char* why = refusal.rowDeleted()                   ? " (deleted meanwhile)"
                        : kind == fb::ErrorKind::UpdateConflict ? " (changed meanwhile)"
                                                                : "";
        return "store of supplier " + codeOf(dataSet) + " refused by the database" + why;
    });
    if (dynamic_cast<const TradeNameTaken*>(&refusal)) {
        // Told as the check before the store tells it: in the validation's box, the name marked.
        window::ValidationFeedback& feedback = window_.feedback();
        feedback.startPass();
        feedback.InserirMensagem(refusal.what(), window_.markable(SupplierWindowLink::Edit::DBEdit1));
        feedback.MostrarMensagemValidacao("VALIDANDO DADOS", true);
        throw ds::SilentRefusal();
    }
    // Another workstation changed or deleted the supplier: cancelling shows the table as it is.
    if (refusal.rowDeleted() || kind == fb::ErrorKind::UpdateConflict) rereadOwed_ = true;
    if (refusal.rowDeleted()) throw ds::ApplyError(kSupplierDeletedMessage, std::nullopt, true);
    if (kind == fb::ErrorKind::UniqueViolation && dataSet.state() == ds::DataSetState::Insert) {
        auto field = dataSet.fieldByName("CODIGO");
        const std::string taken = field.asString();
        const std::string code = newSupplierCode();
        field.setAsString(code);
        window_.remembered().codigoAnterior = text::keepFirst(code, 4);
        trace::line(kDataModule, [&] { return "code " + taken + " taken meanwhile: the insert takes code " + code; });
        throw SupplierCodeTaken(taken, code);
    }
    throw;
}

void TDM::FornecedorPostError(ds::ClientDataSet&) {
    if (!storing_) return;  // committed: only what came after failed
    // Nothing of the store was committed: the other tables still hold the old trade name.
    window_.remembered().nomeFantasiaAnterior = storing_->nomeFantasiaAnterior;
    storing_.reset();
    store_.fail();
}

void TDM::FornecedorAfterCancel(ds::ClientDataSet& dataSet) {
    window_.VoltarCorDBEdit();
    if (!std::exchange(rereadOwed_, false)) return;
    dataSet.refresh();
}

void TDM::endDeferredReread() {
    deferReread_ = false;
    if (!Fornecedor.active()) return;
    // A re-read would end the editing: store or cancel it. Leave the record as the user sees it.
    if (Fornecedor.editing()) {
        rereadOwed_ = true;
        return;
    }
    rereadOwed_ = false;
    Fornecedor.refresh();
}

void TDM::owedDeferredReread() {
    deferReread_ = false;
    rereadOwed_ = true;
}

void TDM::FornecedorAfterDelete(ds::ClientDataSet& dataSet) {
    try {
        dataSet.applyUpdates();
    } catch (const ds::ApplyError& refusal) {
        if (!refusal.cause() || refusal.cause()->kind() != fb::ErrorKind::UpdateConflict) throw;
        // Another workstation changed the supplier after it was read: it stays, shown as that
        // workstation left it, for the user to decide again.
        trace::line(kDataModule, [&] { return "delete of supplier " + codeOf(dataSet) + " refused: changed meanwhile"; });
        dataSet.refresh();
        throw ds::ApplyError(kChangedBeforeDeleteMessage, std::nullopt);
    }
    dataSet.refresh();
}

void TDM::FornecedorAfterScroll(ds::ClientDataSet& dataSet) {
    if (window_.searchButtonEnabled()) window_.focusEditFormula();
    remember(window_.remembered(), dataSet);
}

// A re-read may put another supplier at the current row: the remembered pair follows it, so that
// renaming the supplier shown carries its own old name over.
void TDM::FornecedorAfterRefresh(ds::ClientDataSet& dataSet) { remember(window_.remembered(), dataSet); }

SupplierCodeTaken::SupplierCodeTaken(const std::string& takenCode, const std::string& newCode)
    : ds::ApplyError("Outra esta\xE7\xE3o gravou um fornecedor com o c\xF3""digo " + takenCode +
                         " enquanto este era inclu\xED""do. Este fornecedor recebeu o novo c\xF3""digo " + newCode +
                         ", com tudo o que foi digitado: grave-o novamente.",
                     std::nullopt) {}

TradeNameTaken::TradeNameTaken(const std::string& tradeName)
    : ds::ApplyError("J\xE1 existe um cadastro de fornecedor com o nome fantasia \"" + tradeName + "\"", std::nullopt) {}

NewCodeFailed::NewCodeFailed(const std::exception& cause) : std::runtime_error(newCodeFailureMessage(cause)) {}

}  // namespace quivanel::data
