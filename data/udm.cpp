#include "data/udm.h"

#include "config/suite_config.h"
#include "data/connection_account.h"
#include "data/location_rules.h"
#include "data/new_code_rule.h"
#include "platform/dataset/errors.h"
#include "platform/text/casing.h"

#include <utility>

namespace quivanel::data {

TDM::TDM(const config::SuiteConfig& config, SupplierWindowLink& window)
    : Fornecedor(ds::Provider(SQLConnection1, "FORNECED", "CODIGO"), kFornecedorSelect),
      Usuarios(ds::Provider(SQLConnection1, "USUARIOS", "USUARIO"), kUsuariosSelect),
      Estacoes(ds::Provider(SQLConnection1, "ESTACOES", "ESTACAO"), kEstacoesSelect),
      config_(config),
      window_(window) {
    Fornecedor.setOrderingField("NOMEFANTASIA");
    Fornecedor.events.afterInsert = [this](ds::ClientDataSet& d) { FornecedorAfterInsert(d); };
    Fornecedor.events.afterEdit = [this](ds::ClientDataSet& d) { FornecedorAfterEdit(d); };
    Fornecedor.events.beforePost = [this](ds::ClientDataSet& d) { FornecedorBeforePost(d); };
    Fornecedor.events.afterPost = [this](ds::ClientDataSet& d) { FornecedorAfterPost(d); };
    Fornecedor.events.afterCancel = [this](ds::ClientDataSet& d) { FornecedorAfterCancel(d); };
    Fornecedor.events.afterDelete = [this](ds::ClientDataSet& d) { FornecedorAfterDelete(d); };
    Fornecedor.events.afterScroll = [this](ds::ClientDataSet& d) { FornecedorAfterScroll(d); };
}

void TDM::DataModuleCreate(const std::filesystem::path& suiteFolder) {
    fb::ConnectionSettings& settings = SQLConnection1.settings();
    // An unreadable location file goes to the error report and leaves the designed settings.
    if (auto firstLine = readFirstLine(suiteFolder / kLocationFileName); firstLine && !firstLine->empty())
        settings.vendorLib = vendorLibFromFirstLine(*firstLine);
    SQLConnection1.close();
    settings.roleName = "RoleName";
    settings.charset = "WIN1252";
    settings.dialect = 3;
    settings.waitOnLocks = true;
    const auto account = readConnectionAccount(suiteFolder / kAccountFileName);
    std::string path = kDefaultDatabasePath;
    if (account) {
        settings.userName = account->userName;
        settings.password = account->password;
        if (account->databasePath && !account->databasePath->empty()) path = *account->databasePath;
    }
    settings.database = databaseLocation(config_.ipDoServidorCentral, path);
}

void TDM::FornecedorAfterInsert(ds::ClientDataSet& dataSet) {
    SQLQuery1.close();
    SQLQuery1.setSql("Select Codigo From FORNECED ORDER BY CODIGO DESC");
    SQLQuery1.open();
    std::vector<std::string> codes;
    codes.reserve(SQLQuery1.rowCount());
    for (; !SQLQuery1.eof(); SQLQuery1.next()) codes.push_back(SQLQuery1.fieldAsString("CODIGO"));
    std::string code;
    try {
        code = nextSupplierCode(codes);
    } catch (const RegisterFullError&) {
        // No code fits any more: the new record goes away before the user types into it.
        SQLQuery1.close();
        dataSet.cancel();
        throw;
    }
    dataSet.fieldByName("CODIGO").setAsString(code);
    SQLQuery1.close();
    window_.focusEditFormula();
}

void TDM::FornecedorBeforePost(ds::ClientDataSet&) {
    if (!window_.validaFornecedor()) throw ds::SilentRefusal();
}

void TDM::FornecedorAfterPost(ds::ClientDataSet& dataSet) {
    dataSet.applyUpdates();
    if (deferReread) return;
    rereadOwed_ = false;
    dataSet.refresh();
}

void TDM::FornecedorAfterCancel(ds::ClientDataSet& dataSet) {
    window_.voltarCorDBEdit();
    if (!std::exchange(rereadOwed_, false)) return;
    dataSet.refresh();
}

void TDM::endDeferredReread() {
    deferReread = false;
    if (!Fornecedor.active()) return;
    // A re-read would end the editing: store or cancel it. Leave the record as the user sees it.
    if (Fornecedor.editing()) {
        rereadOwed_ = true;
        return;
    }
    rereadOwed_ = false;
    Fornecedor.refresh();
}

void TDM::FornecedorAfterDelete(ds::ClientDataSet& dataSet) {
    dataSet.applyUpdates();
    dataSet.refresh();
}

void TDM::FornecedorAfterScroll(ds::ClientDataSet& dataSet) {
    if (window_.searchButtonEnabled()) window_.focusEditFormula();
    RememberedSupplier& r = window_.remembered();
    r.nomeFantasiaAnterior = text::keepFirst(dataSet.fieldByName("NOMEFANTASIA").asString(), 60);
    r.codigoAnterior = text::keepFirst(dataSet.fieldByName("CODIGO").asString(), 4);
}

}  // namespace quivanel::data
