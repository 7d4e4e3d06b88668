/*
 * Works out from dates alone how a supplier's documents stand. Text is parsed into checked dates,
 * dates become day numbers so that a difference is a subtraction, and documentState turns the days
 * left into a status. qualify reduces the documents to one entry per type, adds the required types
 * that are absent and sorts them worst first; qualificationNotice words the result in that order.
 * Nothing is kept between calls, and today's date comes in from the caller.
 */
#include "data/qualification_status.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>

namespace quivanel::data {
namespace {

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; checked tests it before calling.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// Accepts digits and nothing else, so a sign or a blank fails. The callers pass at most four
// characters, which keeps the int from overflowing.
std::optional<int> digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Date> checked(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    return Date{*year, *month, *day};
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Days since 1970-01-01 (Howard Hinnant's days_from_civil).
int serial(const Date& d) {
    // The year is counted from March, which puts 29 February at its end; January and February
    // belong to the year before.
    const int y = d.year - (d.month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March. For 1 May the month counts as 2, and (153 * 2 + 2) / 5 gives 61, the
    // days of March and April.
    const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves the zero: 1970-01-01 has era 4 and doe
    // 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace

std::optional<Date> parseBrazilianDate(std::string_view text) {
    text = trimmed(text);
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    return checked(digits(text.substr(6, 4)), digits(text.substr(3, 2)), digits(text.substr(0, 2)));
}

std::optional<Date> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    return checked(digits(text.substr(0, 4)), digits(text.substr(5, 2)), digits(text.substr(8, 2)));
}

std::string brazilianDate(const Date& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.day, date.month, date.year);
    return buffer;
}

std::string isoDate(const Date& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

int daysBetween(const Date& from, const Date& to) { return serial(to) - serial(from); }

DocumentState documentState(const std::optional<Date>& expiry, const Date& today) {
    if (!expiry) return {DocumentStatus::Valid, std::numeric_limits<int>::max()};
    // With the limit at 30, 30 days left is Expiring and 31 is Valid; 0 is still Expiring and -1
    // is Expired.
    const int left = daysBetween(today, *expiry);
    if (left < 0) return {DocumentStatus::Expired, left};
    if (left <= kExpiryWarningDays) return {DocumentStatus::Expiring, left};
    return {DocumentStatus::Valid, left};
}

std::string statusText(const DocumentState& state) {
    switch (state.status) {
        case DocumentStatus::Missing: return "Falta";
        case DocumentStatus::Expired: return "Vencido";
        case DocumentStatus::Expiring:
            if (state.daysLeft == 0) return "Vence hoje";
            if (state.daysLeft == 1) return "Vence em 1 dia";
            return "Vence em " + std::to_string(state.daysLeft) + " dias";
        case DocumentStatus::Valid: break;
    }
    return "V\xE1lido";
}

std::string statusName(DocumentStatus status) {
    switch (status) {
        case DocumentStatus::Missing: return "Falta";
        case DocumentStatus::Expired: return "Vencido";
        case DocumentStatus::Expiring: return "A vencer";
        case DocumentStatus::Valid: break;
    }
    return "V\xE1lido";
}

Qualification qualify(const std::vector<DocumentFacts>& documents, const std::vector<std::string>& requiredTypes,
                      const Date& today) {
    // A type at its document that lasts longest: no expiry outlasts any date.
    auto lasts = [](const std::optional<Date>& a, const std::optional<Date>& b) { return !a || (b && *a > *b); };
    Qualification result;
    for (const DocumentFacts& document : documents) {
        auto same = std::find_if(result.types.begin(), result.types.end(),
                                 [&](const TypeState& t) { return t.type == document.type; });
        // The first document of a type makes its entry; a later one takes over when it expires
        // later or not at all: 31/12/2027 replaces 31/12/2026, and no expiry replaces both.
        if (same == result.types.end())
            result.types.push_back({document.type, documentState(document.expiry, today), document.expiry});
        else if (lasts(document.expiry, same->expiry))
            *same = {document.type, documentState(document.expiry, today), document.expiry};
    }
    // Runs after the documents, so a type is Missing when no document has it. The search includes
    // what this loop has added, so a type named twice appears once. Types held but not required
    // stay in the list and count towards the worst.
    for (const std::string& type : requiredTypes)
        if (std::none_of(result.types.begin(), result.types.end(), [&](const TypeState& t) { return t.type == type; }))
            result.types.push_back({type, {DocumentStatus::Missing, 0}, std::nullopt});
    // The enum's order puts Missing first. Among expired types the longest overdue leads, as -40
    // is less than -3.
    std::sort(result.types.begin(), result.types.end(), [](const TypeState& a, const TypeState& b) {
        return std::tie(a.state.status, a.state.daysLeft, a.type) < std::tie(b.state.status, b.state.daysLeft, b.type);
    });
    // Needs the sort above; with no types, worst stays Valid.
    if (!result.types.empty()) result.worst = result.types.front().state.status;
    return result;
}

Notice qualificationNotice(const Qualification& qualification) {
    std::vector<std::string> overdue, soon;
    for (const TypeState& t : qualification.types) {
        // A Missing type has no expiry to read, so it is worded apart; documentState gives Expired
        // and Expiring only for a document that has one.
        if (t.state.status == DocumentStatus::Missing) overdue.push_back(t.type + " (falta)");
        else if (t.state.status == DocumentStatus::Expired)
            overdue.push_back(t.type + " (venceu em " + brazilianDate(*t.expiry) + ")");
        else if (t.state.status == DocumentStatus::Expiring)
            soon.push_back(t.type + " (vence em " + brazilianDate(*t.expiry) + ")");
    }
    // One overdue type is enough for an alarm, and the types about to expire are then added to the
    // same line.
    if (!overdue.empty()) {
        std::string text = "Documenta\xE7\xE3o vencida: " + joined(overdue);
        if (!soon.empty()) text += ". A vencer: " + joined(soon);
        return {NoticeLevel::Alarm, text};
    }
    if (!soon.empty()) return {NoticeLevel::Warning, "Documenta\xE7\xE3o a vencer: " + joined(soon)};
    return {};
}

}  // namespace quivanel::data
