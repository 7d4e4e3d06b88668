#pragma once
// The qualification of a supplier from its documents: each required type held and in force, or
// about to expire, or expired, or missing. Dates are typed and shown as dd/mm/aaaa. Pure rules:
// no Qt, no database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::data {

struct Date {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Date&) const = default;
};

// "dd/mm/aaaa" (blanks around it ignored); nullopt for anything else or an impossible date
// (31/04, 29/02 of a common year, month 13).
std::optional<Date> parseBrazilianDate(std::string_view text);
// "aaaa-mm-dd", as the database layer gives a DATE; nullopt when empty or not a date.
std::optional<Date> parseIsoDate(std::string_view text);
std::string brazilianDate(const Date& date);
std::string isoDate(const Date& date);
// Days from `from` to `to` (negative when `to` is earlier).
int daysBetween(const Date& from, const Date& to);

// Worst first: the order of the qualification list.
enum class DocumentStatus { Missing, Expired, Expiring, Valid };

inline constexpr int kExpiryWarningDays = 30;

struct DocumentState {
    DocumentStatus status = DocumentStatus::Valid;
    int daysLeft = 0;  // to the expiry (0: expires today); the largest int without one
};

// A document without an expiry date is valid for good; one expires at the end of its expiry day.
DocumentState documentState(const std::optional<Date>& expiry, const Date& today);

// "V\xE1lido", "Vence em N dias" ("Vence hoje", "Vence em 1 dia"), "Vencido", "Falta".
std::string statusText(const DocumentState& state);
// The filter's names: "V\xE1lido", "A vencer", "Vencido", "Falta".
std::string statusName(DocumentStatus status);

struct DocumentFacts {
    std::string type;
    std::optional<Date> expiry;
};

// One type of document a supplier holds or must hold, at its best document (a renewed licence
// counts, not the one it replaced).
struct TypeState {
    std::string type;
    DocumentState state;
    std::optional<Date> expiry;
};

struct Qualification {
    DocumentStatus worst = DocumentStatus::Valid;
    std::vector<TypeState> types;  // worst first, then by type
};

Qualification qualify(const std::vector<DocumentFacts>& documents, const std::vector<std::string>& requiredTypes,
                      const Date& today);

enum class NoticeLevel { None, Warning, Alarm };
struct Notice {
    NoticeLevel level = NoticeLevel::None;
    std::string text;
};

// The line under the navigator: red (Alarm) for expired or missing documents, naming each
// ("Documenta\xE7\xE3o vencida: Licen\xE7a Sanit\xE1ria (venceu em 03/11/2026)"), amber (Warning)
// for documents expiring within 30 days; none when all are in force.
Notice qualificationNotice(const Qualification& qualification);

}  // namespace quivanel::data
