#include "data/save_validation.h"

#include "config/suite_config.h"
#include "data/store_transaction.h"
#include "data/trade_name_tables.h"
#include "data/udm.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "platform/trace/trace.h"
#include "window/rules/cnpj_check.h"
#include "window/rules/ie_rules.h"
#include "window/rules/name_rules.h"
#include "window/rules/validation_feedback.h"

#include <optional>

namespace quivanel::data {

namespace {

using Edit = SupplierWindowLink::Edit;

const std::string kSameTradeNameSql = "select CODIGO from FORNECED where " + sameTradeName("NOMEFANTASIA");

// The notice stays up while the names are carried over, and goes however that ends.
class NoticeShown {
public:
    explicit NoticeShown(SupplierWindowLink& view) : view_(view) { view_.showNotice(); }
    ~NoticeShown() { view_.hideNotice(); }
    NoticeShown(const NoticeShown&) = delete;
    NoticeShown& operator=(const NoticeShown&) = delete;

private:
    SupplierWindowLink& view_;
};

// The I.E is checked only when this edit typed it or changed its state, or the supplier is new (a
// new record has nothing before its editing): a number stored long ago that nobody touched must
// not keep the user from changing a telephone. The state counts as the rule reads it, so the
// capitals that leaving the Estado edit gives a state stored in small letters change nothing.
bool stateRegistrationTouched(const ds::ClientDataSet& fornecedor) {
    const ds::Row& before = fornecedor.recordBeforeEditing();
    const ds::Row& now = fornecedor.currentRow();
    const auto ie = fornecedor.fieldIndex("IE"), estado = fornecedor.fieldIndex("ESTADO");
    if (!ie || !estado || before.size() != now.size()) return true;
    const auto state = [](const ds::Value& v) { return window::ruleState(ds::displayText(v)); };
    return ds::displayText(before[*ie]) != ds::displayText(now[*ie]) || state(before[*estado]) != state(now[*estado]);
}

void checkStateRegistration(ds::ClientDataSet& fornecedor, SupplierWindowLink& view) {
    const window::IeCheck check = window::verificaInscricaoEstadual(fornecedor.fieldByName("IE").asString(),
                                                                     fornecedor.fieldByName("ESTADO").asString());
    switch (check.verdict) {
        case window::IeVerdict::Acceptable: return;
        case window::IeVerdict::StateMissing:
            view.feedback().InserirMensagem("Informe o Estado para conferir a Inscri\xE7\xE3o Estadual.",
                                            view.markable(Edit::DBEdit13));
            return;
        case window::IeVerdict::Refused:
            view.feedback().InserirMensagem("A Inscri\xE7\xE3o Estadual informada n\xE3o \xE9 v\xE1lida para o estado " +
                                                check.state + ": " + check.reason,
                                            view.markable(Edit::DBEdit13));
            return;
    }
}

void propagateTradeName(StoreTransaction& store, const std::string& tradeName, SupplierWindowLink& view) {
    window::ValidationFeedback& feedback = view.feedback();
    RememberedSupplier& remembered = view.remembered();
    NoticeShown notice(view);
    const std::string oldName = text::upperAscii(remembered.nomeFantasiaAnterior);
    for (const PropagationTable& t : kPropagationTables) {
        try {
            // In the store's transaction: the names are committed with the supplier or not at
            // all. A statement that fails is undone alone and the pass goes on.
            carryTradeName(store.writes(), t, tradeName, oldName);
        } catch (const fb::Error& error) {
            // The store fails with the connection's own error (the user must hear what happened to
            // the database, not that five tables refused the name) and the record stays in
            // editing; storing again once the server is back repeats the whole pass.
            if (databaseOutOfReach(error)) throw;
            // Rows under the old name changed by another workstation while this store waited for
            // them (a merge, a rename of the same supplier): the user must hear that another
            // workstation is changing this supplier, not that the table refused the name.
            if (error.kind() == fb::ErrorKind::UpdateConflict) throw;
            feedback.InserirMensagem(t.failureMessage, view.markable(Edit::DBEdit1));
        }
    }
    trace::line(trace::Layer::DataModule, [&] {
        return std::string("trade name carried into the five tables") + (feedback.DadosValidos ? "" : ", some refused it");
    });
    if (feedback.DadosValidos) {
        remembered.nomeFantasiaAnterior = text::keepFirst(tradeName, 60);
        return;
    }
    store.undoRefused();
    feedback.MostrarMensagemValidacao("ATUALIZANDO NOME FANTASIA...", false);
}

}  // namespace

bool databaseOutOfReach(const fb::Error& error) {
    switch (error.kind()) {
        case fb::ErrorKind::ConnectionLost:
        case fb::ErrorKind::Unavailable:
        case fb::ErrorKind::NoAnswer:
        case fb::ErrorKind::DatabaseShutDown:
        case fb::ErrorKind::ReadOnlyDatabase:
        case fb::ErrorKind::FileNotWritable:
        case fb::ErrorKind::DiskFull:
        case fb::ErrorKind::WaitCancelled: return true;
        default: return false;
    }
}

bool ValidaFornecedor(TDM& dm, StoreTransaction& store, const config::SuiteConfig& config, SupplierWindowLink& view) {
    ds::ClientDataSet& fornecedor = dm.Fornecedor;
    window::ValidationFeedback& feedback = view.feedback();
    view.VoltarCorDBEdit();
    feedback.startPass();

    // The names are cleaned first and required as cleaned: a name made only of signs that the
    // cleaning removes would otherwise be stored empty.
    auto nome = fornecedor.fieldByName("NOME");
    auto nomeFantasia = fornecedor.fieldByName("NOMEFANTASIA");
    nome.setAsString(window::trocaCaracterEspecial(nome.asString(), true));
    nomeFantasia.setAsString(window::trocaCaracterEspecial(nomeFantasia.asString(), true));
    if (text::isBlank(nome.asString()))
        feedback.InserirMensagem("O campo \"Raz\xE3o Social\" \xE9 de preenchimento obrigat\xF3rio.",
                                 view.markable(Edit::EditFormula));
    if (text::isBlank(nomeFantasia.asString()))
        feedback.InserirMensagem("O campo \"Nome Fantasia\" \xE9 de preenchimento obrigat\xF3rio.",
                                 view.markable(Edit::DBEdit1));

    nomeFantasia.setAsString(window::formataNome(nomeFantasia.asString()));
    const std::string tradeName = nomeFantasia.asString();
    const std::string code = fornecedor.fieldByName("CODIGO").asString();

    // The checks read in one short read-only transaction of their own (a batch's, when batching),
    // each seeing what is committed when it runs, as two would: one start and one commit less.
    std::optional<fb::Transaction> checks;
    fb::Transaction* reads = store.reads();
    if (!reads) reads = &checks.emplace(dm.SQLConnection1.startTransaction(fb::TransactionKind::ReadOnly));
    if (config::cnpjCheckEnabled(config) && !window::VerificaCNPJ(view.cnpjEditText(), dm.SQLQuery1, code, reads))
        feedback.InserirMensagem("O CNPJ informado \xE9 inv\xE1lido ou j\xE1 est\xE1 cadastrado.",
                                 view.markable(Edit::DBEdit12));

    // The I.E, by the rule of the record's state ("VALIDAR IE" can switch it off).
    if (config::ieCheckEnabled(config) && stateRegistrationTouched(fornecedor)) checkStateRegistration(fornecedor, view);

    dm.SQLQuery1.close();
    dm.SQLQuery1.setSql(kSameTradeNameSql);
    dm.SQLQuery1.open({text::upperAscii(tradeName)}, reads);
    if (!dm.SQLQuery1.eof() && dm.SQLQuery1.fieldAsString("CODIGO") != code)
        feedback.InserirMensagem("J\xE1 existe um cadastro de fornecedor com o nome fantasia \"" + tradeName + "\"",
                                 view.markable(Edit::DBEdit1));
    if (checks) checks->commit();

    if (feedback.DadosValidos) {
        const RememberedSupplier& r = view.remembered();
        if (code == r.codigoAnterior && !text::isBlank(r.nomeFantasiaAnterior) && r.nomeFantasiaAnterior != tradeName)
            propagateTradeName(store, tradeName, view);
    } else {
        store.undoRefused();
        feedback.MostrarMensagemValidacao("VALIDANDO DADOS", true);
    }
    return feedback.DadosValidos;
}

}  // namespace quivanel::data
