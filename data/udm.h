#pragma once
// The data module: the one database connection of the program, the general-purpose query and the
// three record-set pipelines (suppliers, users, workstations), with the supplier record set's
// event handlers.
#include "data/format_names.h"
#include "data/store_transaction.h"
#include "data/window_link.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/data_source.h"
#include "platform/dataset/errors.h"
#include "platform/dataset/sql_query.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/transaction.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace quivanel::config {
struct SuiteConfig;
}

namespace quivanel::data {

// The suppliers' reading statement, as the register starts (ordered by trade name).
std::string fornecedorSelect();
inline constexpr const char* kUsuariosSelect =
    "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, DEFVIDEOZET from USUARIOS "
    "order by USUARIO";
inline constexpr const char* kLocationFileName = "CaminhoGDS.txt";

class TDM {
public:
    // `config`, the start-up's, and `window` outlive the data module; every store is validated
    // through `window`.
    TDM(const config::SuiteConfig& config, SupplierWindowLink& window);
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Chooses the client library from the location file of the suite's folder and builds the
    // database location from the configured server; connects nothing. The account comes from
    // CONEXAO.INI in the same folder: AccountFileError, with the user's message, when it is
    // missing, unreadable or refused (the program then ends). An unreadable location file throws
    // after the designed settings are in place, and the start-up goes on with them; one naming a
    // relative folder, or a folder or library others could change, throws LocationFileRefused
    // (the program ends).
    void DataModuleCreate(const std::filesystem::path& suiteFolder);

    fb::Connection SQLConnection1;          // the program's one database connection
    ds::SqlQuery SQLQuery1{SQLConnection1};  // the general-purpose query: its user closes it, sets it and opens it

    ds::ClientDataSet Fornecedor;           // FORNECED, read whole and kept while the program runs
    ds::DataSource DS_Forneced{Fornecedor};  // what the window's data-aware controls are bound to
    ds::ClientDataSet Usuarios;             // USUARIOS, opened for the sign-in's check alone
    ds::ClientDataSet Estacoes;             // ESTACOES, opened for the workstation assignment alone

    // Handlers of the supplier record set.
    void FornecedorAfterInsert(ds::ClientDataSet& dataSet);
    void FornecedorBeforePost(ds::ClientDataSet& dataSet);
    void FornecedorAfterPost(ds::ClientDataSet& dataSet);
    void FornecedorAfterCancel(ds::ClientDataSet& dataSet);
    void FornecedorAfterDelete(ds::ClientDataSet& dataSet);
    void FornecedorAfterScroll(ds::ClientDataSet& dataSet);
    void FornecedorAfterRefresh(ds::ClientDataSet& dataSet);
    void FornecedorPostError(ds::ClientDataSet& dataSet);

    // "Formatar Nomes": visits every supplier that exists when it starts exactly once, in the record
    // set's present order, finding each by its code, so the rows moving after a store skip nobody
    // and repeat nobody. The stores share transactions of a bounded size (StoreTransaction's batch
    // policy), and the table is re-read once at the end instead of after every store. True when
    // every supplier was stored and committed and the record that was current is current again
    // (when it still exists): the window then says "Pronto". The first refused or failed store
    // stops it: that store is undone alone, the stores before it are committed, that supplier
    // stays in editing as the batch and the validation left it, and `refused` is told the error.
    // When the connection is lost, what was committed stays and the rest is rolled back; the
    // table is re-read as soon as no supplier is being edited.
    bool FormatarNomes(const BatchProgress& progress, const BatchRefused& refused);
    // How big the batch's transactions grow: the default but for tests.
    void setStoreBatchBound(StoreBatchBound bound) { storeBatchBound_ = bound; }
    // While "Formatar Nomes" runs, a store is applied at once but the table is not read again.
    bool rereadDeferred() const { return deferReread_; }

private:
    // What a store that has not ended remembers of how it began: the trade name it began with,
    // which a refused store gives back, and whether it inserts.
    struct StoreInProgress {
        std::string nomeFantasiaAnterior;
        bool inserting = false;
    };

    std::string newSupplierCode();
    bool writesTradeName(ds::ClientDataSet& dataSet) const;
    void formatEverySupplier(const BatchProgress& progress);
    // Ends the deferred re-read and re-reads; while the supplier that stopped the batch is still
    // being edited, its store or cancel re-reads instead.
    void endDeferredReread();
    // The same, with the re-read left to the next store or cancel (the database is out of reach).
    void owedDeferredReread();
    void keepTradeNameUnique(const std::string& code, const std::string& tradeName);
    [[noreturn]] void storeRefused(ds::ClientDataSet& dataSet, const ds::ApplyError& refusal);

    const config::SuiteConfig& config_;
    SupplierWindowLink& window_;
    bool rereadOwed_ = false;
    bool deferReread_ = false;
    StoreBatchBound storeBatchBound_;
    StoreTransaction store_{SQLConnection1, Fornecedor};  // the one owner of every store's transaction
    std::optional<StoreInProgress> storing_;
};

// The insert was refused because another workstation stored the same code meanwhile; the record
// has taken a new code and waits, with everything typed, to be stored again.
class SupplierCodeTaken : public ds::ApplyError {
public:
    SupplierCodeTaken(const std::string& takenCode, const std::string& newCode);
};

// Another supplier was given the same trade name while this one was being stored; nothing of the
// store was committed, and the record waits, with everything typed, to be corrected.
class TradeNameTaken : public ds::ApplyError {
public:
    explicit TradeNameTaken(const std::string& tradeName);
};

// The new-code step failed (the server did not answer, a stored code is no number); the insert
// has been withdrawn. The message says why and what to do.
class NewCodeFailed : public std::runtime_error {
public:
    explicit NewCodeFailed(const std::exception& cause);
};

}  // namespace quivanel::data
