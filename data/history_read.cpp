/*
 * Turns the joined history tables into flat rows of text ready to display. Both searches supply
 * only a condition and its values; one shared reader runs the query, groups the fetched rows by
 * change and closes each group before the next begins. Closing a group sorts its fields, replaces
 * column names by labels and, for a merge, appends two rows that tell where the supplier went.
 * Field order and labels both rest on the position of a column in kSupplierColumns.
 */
#include "data/history_read.h"

#include "data/table_columns.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>
#include <iterator>

namespace quivanel::data {
namespace {

// One row per changed column of each change, with the merge that deleted the supplier, if any.
constexpr const char* kHistorySelect =
    "select h.ID, h.CODIGO, h.OPERACAO, cast(h.QUANDO as varchar(24)), h.USUARIO, h.ESTACAO, c.CAMPO, c.ANTES, "
    "c.DEPOIS, j.CODIGO_MANTIDO, j.NOMEFANTASIA_MANTIDO, j.NFISCAL, j.COMPRAS, j.ESTLOTE, j.MOVEST, j.COMPEDID "
    "from QUIVANEL_HIST_FORNECED h left join QUIVANEL_HIST_CAMPO c on c.ALTERACAO = h.ID "
    "left join QUIVANEL_HIST_JUNCAO j on j.ALTERACAO = h.ID where ";

// In the order of the select's last five columns, 11 to 15, because the count is read at 11 plus
// the index here.
constexpr const char* kMovedTables[5] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

std::string operationName(std::string_view code, bool merged) {
    if (merged) return "Jun\xE7\xE3o";
    if (code == "I") return "Inclus\xE3o";
    if (code == "E") return "Exclus\xE3o";
    return "Altera\xE7\xE3o";
}

// A name that is not among the supplier's columns gets the position past the last one, and so
// sorts after the known ones.
std::size_t columnOrder(const std::string& column) {
    return static_cast<std::size_t>(
        std::distance(kSupplierColumns.begin(), std::find(kSupplierColumns.begin(), kSupplierColumns.end(), column)));
}

// Null becomes empty text, so a field that was null and one that was empty look the same in the
// history.
std::string textOf(const fb::Statement& s, std::size_t column) {
    return s.isNull(column) ? std::string() : std::string(s.text(column));
}

// A null count, or one that does not arrive as a 64-bit integer, shows as "?" instead of throwing.
std::string countOf(const fb::Statement& s, std::size_t column) {
    const fb::Value v = s.value(column);
    return std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v)) : "?";
}

// The condition is pasted into the SQL text, so it must be fixed text of this program; what a user
// typed goes in params, one value for each question mark in order.
std::vector<HistoryRow> readHistory(fb::Connection& connection, const std::string& where, const fb::Params& params) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement statement(transaction, std::string(kHistorySelect) + where + " order by h.ID desc");
    statement.execute(params);
    std::vector<HistoryRow> rows;
    // Stands for "no change read yet", so that the first row does not close a group that never
    // began.
    std::int64_t change = -1;
    std::size_t changeStart = 0;
    auto closeChange = [&](const std::string& mergedInto, const std::string& moved) {
        // Sorting must come before the labels are set: columnOrder looks for column names and
        // would not find a label.
        std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(changeStart), rows.end(),
                         [](const HistoryRow& a, const HistoryRow& b) {
                             return columnOrder(a.field) < columnOrder(b.field);
                         });
        for (HistoryRow& row : std::ranges::subrange(rows.begin() + static_cast<std::ptrdiff_t>(changeStart), rows.end()))
            row.field = fieldLabel(row.field);
        if (mergedInto.empty() || rows.size() == changeStart) return;
        // A copy, not a reference: the rows appended below may move the vector's storage. It
        // carries over the change's number, time, code, operation and user.
        HistoryRow into = rows[changeStart];
        into.before.clear();
        into.field = "Juntado ao fornecedor";
        into.after = mergedInto;
        HistoryRow carried = into;
        carried.field = "Registros passados";
        carried.after = moved;
        rows.push_back(std::move(into));
        rows.push_back(std::move(carried));
    };
    std::string mergedInto, moved;
    while (statement.fetch()) {
        const std::int64_t id = std::get<std::int64_t>(statement.value(0));
        // The order by ID keeps the rows of one change together, so a different ID means the
        // previous change is complete.
        if (id != change) {
            if (change != -1) closeChange(mergedInto, moved);
            change = id;
            changeStart = rows.size();
            mergedInto.clear();
            moved.clear();
            // Column 9 is null when the left join found no merge; mergedInto then stays empty,
            // which marks the change as an ordinary one.
            if (!statement.isNull(9)) {
                mergedInto = textOf(statement, 9) + " (" + textOf(statement, 10) + ")";
                // Builds text such as "NFISCAL 3, COMPRAS 0, ESTLOTE 12, MOVEST 7, COMPEDID 1".
                for (std::size_t t = 0; t < 5; ++t)
                    moved += (t ? ", " : "") + std::string(kMovedTables[t]) + " " + countOf(statement, 11 + t);
            }
        }
        rows.push_back({id, brazilianTime(textOf(statement, 3)), textOf(statement, 1),
                        operationName(statement.text(2), !mergedInto.empty()), textOf(statement, 4),
                        textOf(statement, 5), textOf(statement, 6), textOf(statement, 7), textOf(statement, 8)});
    }
    // No later row closes the last change, so it is closed here; with no rows at all there is
    // nothing to close.
    if (change != -1) closeChange(mergedInto, moved);
    transaction.commit();
    return rows;
}

}  // namespace

std::array<std::string, 8> historyCells(const HistoryRow& row) {
    return {row.when, row.code, row.operation, row.user, row.workstation, row.field, row.before, row.after};
}

std::vector<HistoryRow> supplierHistory(fb::Connection& connection, const std::string& code) {
    return readHistory(connection, "h.CODIGO = ?", {code});
}

std::vector<HistoryRow> findInHistory(fb::Connection& connection, const std::string& codeOrName) {
    // Only this copy is padded, "12" becoming "0012"; the names are still searched for "12" as
    // typed.
    std::string code = codeOrName;
    // A code typed without its leading zeros is the code all the same.
    if (!code.empty() && code.size() < 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        code.insert(0, 4 - code.size(), '0');
    // The inner select picks codes, not changes: one matching name brings the supplier's whole
    // history, including the changes made under other names.
    return readHistory(connection,
                       // Typed text is no code of four characters: compared as text of its own length.
                       "h.CODIGO in (select s.CODIGO from QUIVANEL_HIST_FORNECED s where s.CODIGO = cast(? as "
                       "varchar(40)) or s.NOME containing cast(? as varchar(40)) or s.NOMEFANTASIA containing "
                       "cast(? as varchar(40)))",
                       {code, codeOrName, codeOrName});
}

std::string brazilianTime(const std::string& timestamp) {
    // "aaaa-mm-dd hh:mm:ss.ffff"
    if (timestamp.size() < 19) return timestamp;
    // Cuts by fixed positions: day at 8, month at 5, year at 0, time at 11. Text shorter than the
    // 19 characters up to the seconds was returned unchanged above.
    return timestamp.substr(8, 2) + "/" + timestamp.substr(5, 2) + "/" + timestamp.substr(0, 4) + " " +
           timestamp.substr(11, 8);
}

std::string fieldLabel(const std::string& column) {
    static constexpr std::array<const char*, 16> kLabels = {
        "C\xF3" "digo", "Raz\xE3o Social", "Nome Fantasia", "Endere\xE7o", "Bairro", "CEP", "Cidade", "Estado",
        "Tel", "Fax", "E-Mail", "Site", "CNPJ", "I.E", "I.M", "Prazo_Pagamento"};
    // The labels run parallel to kSupplierColumns, so a column added or moved there needs the same
    // here. A position past the labels gives back the column's own name.
    const std::size_t at = columnOrder(column);
    return at < kLabels.size() ? kLabels[at] : column;
}

}  // namespace quivanel::data
