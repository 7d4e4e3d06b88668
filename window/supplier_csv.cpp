#include "window/supplier_csv.h"

#include "platform/dataset/client_data_set.h"
#include "platform/dataset/field.h"
#include "window/csv_export.h"

#include <ranges>
#include <streambuf>
#include <utility>

namespace quivanel::window {
namespace {

// The labels of the editing panel, without their shortcut marks, and the code beside them.
constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
    {"CODIGO", "C\xF3" "digo"}, {"NOME", "Fornecedor"}, {"NOMEFANTASIA", "Nome Fantasia"},
    {"ENDERECO", "Endere\xE7o"}, {"COMPLEMENTO", "Bairro"}, {"CEP", "CEP"}, {"CIDADE", "Cidade"},
    {"ESTADO", "Estado"}, {"TEL", "Tel"}, {"FAX", "Fax"}, {"E_MAIL", "E-Mail"}, {"SITE", "Site"},
    {"CNPJ", "CNPJ"}, {"IE", "I.E"}, {"IM", "I.M"}, {"PRAZO_PAGAMENTO", "Prazo de Pagamento"},
};

// Passes on what is written after the first CR LF: writeCsv's own header row, of the database's
// column names (which never hold a line break), is left out for the one written here.
class AfterFirstLine : public std::streambuf {
public:
    explicit AfterFirstLine(std::streambuf* to) : to_(to) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize skipped = 0;
        for (; !passing_ && skipped < n; ++skipped) {
            passing_ = previous_ == '\r' && s[skipped] == '\n';
            previous_ = s[skipped];
        }
        if (skipped == n) return n;
        return to_->sputn(s + skipped, n - skipped) == n - skipped ? n : skipped;
    }
    int sync() override { return to_->pubsync(); }

private:
    std::streambuf* to_;
    bool passing_ = false;
    char previous_ = 0;
};

}  // namespace

std::string supplierColumnTitle(std::string_view column) {
    for (const auto& [name, title] : kTitles)
        if (ds::sameColumnName(name, column)) return std::string(title);
    return std::string(column);
}

void writeSupplierCsv(const ds::ClientDataSet& suppliers, std::ostream& out,
                      const std::function<void(std::size_t, std::size_t)>& progress) {
    writeCsvRow(out, suppliers.fields() | std::views::transform([](const ds::FieldDef& f) {
                         return supplierColumnTitle(f.name);
                     }));
    AfterFirstLine rows(out.rdbuf());
    std::ostream rest(&rows);
    writeCsv(suppliers, rest, progress);
    if (!rest) out.setstate(std::ios::badbit);
}

}  // namespace quivanel::window
