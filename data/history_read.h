#pragma once
// Reading the suppliers' history, as the history panel shows and exports it: newest change first,
// one row per changed column, in the order of the supplier's columns.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

struct HistoryRow {
    std::int64_t change = 0;  // the change's number: ascending, one for all its rows
    std::string when;       // "dd/mm/aaaa hh:mm:ss"
    std::string code;       // the supplier's
    std::string operation;  // "Inclus\xE3o", "Altera\xE7\xE3o", "Exclus\xE3o" or "Jun\xE7\xE3o"
    std::string user, workstation;
    std::string field;      // the column's label on the window
    std::string before, after;
};

inline constexpr std::array<const char*, 8> kHistoryTitles = {
    "Quando", "C\xF3" "digo", "Opera\xE7\xE3o", "Usu\xE1rio", "Esta\xE7\xE3o", "Campo", "Antes", "Depois"};

// The cells of a row, in the order of kHistoryTitles.
std::array<std::string, 8> historyCells(const HistoryRow& row);

// The history of one supplier, by its code.
std::vector<HistoryRow> supplierHistory(fb::Connection& connection, const std::string& code);

// The history of every supplier, deleted and merged ones included, whose code is `codeOrName` or
// that bore a corporate or trade name containing it (letter case ignored) at some change.
std::vector<HistoryRow> findInHistory(fb::Connection& connection, const std::string& codeOrName);

// "2026-12-19 08:05:03.1230" as the panel shows it: "19/12/2026 08:05:03".
std::string brazilianTime(const std::string& timestamp);

// The label of a FORNECED column on the editing panel ("COMPLEMENTO": "Bairro").
std::string fieldLabel(const std::string& column);

}  // namespace quivanel::data
