// The qualification rule: dates as typed, each document's state on a given day, a supplier's
// types worst first with the missing required ones, and the notice's words.
#include "data/qualification_status.h"

#include <gtest/gtest.h>

using namespace quivanel::data;

namespace {

// A fixed day keeps the results independent of the clock; the expiry dates and day counts below
// are measured from it.
const Date kToday{2026, 12, 19};

TEST(QualificationDates, TypedDatesAreTakenOnlyWhenTheyExist) {
    // Blanks around the date are ignored, but day and month need two digits, the year four, and
    // the separators must be slashes. February follows the Gregorian rule: 2000 and 2028 have a
    // 29th, 1900 and 2027 do not.
    const struct {
        const char* typed;
        std::optional<Date> taken;
    } cases[] = {
        {"03/11/2026", Date{2026, 11, 3}},
        {" 29/02/2028 ", Date{2028, 2, 29}},
        {"29/02/2000", Date{2000, 2, 29}},
        {"31/12/9999", Date{9999, 12, 31}},
        {"29/02/2027", std::nullopt},
        {"29/02/1900", std::nullopt},
        {"31/04/2026", std::nullopt},
        {"00/01/2026", std::nullopt},
        {"01/13/2026", std::nullopt},
        {"01/00/2026", std::nullopt},
        {"1/1/2026", std::nullopt},
        {"01-01-2026", std::nullopt},
        {"aa/bb/cccc", std::nullopt},
        {"01/01/0000", std::nullopt},
        {"", std::nullopt},
        {"  /  /    ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseBrazilianDate(c.typed), c.taken) << c.typed;
        if (c.taken) {
            EXPECT_EQ(parseIsoDate(isoDate(*c.taken)), c.taken) << c.typed;
            // The date must come back as typed, without the outer blanks: for the padded
            // 29/02/2028 the text starts at index 1 and runs for 10 characters.
            EXPECT_EQ(brazilianDate(*c.taken), std::string(c.typed).substr(std::string(c.typed).find_first_not_of(' '), 10));
        }
    }
    EXPECT_EQ(parseIsoDate(""), std::nullopt);
    EXPECT_EQ(daysBetween({2026, 12, 31}, {2027, 1, 1}), 1);
    // The count is signed, second date minus first. It is -2 and not -1 because 2028 has a 29
    // February in between.
    EXPECT_EQ(daysBetween({2028, 3, 1}, {2028, 2, 28}), -2);
}

TEST(QualificationStatus, EachDocumentOnTheDay) {
    // The 30-day limit is inclusive: 12 days to 31 December plus 18 make 30, so 18 January is
    // expiring and 19 January still valid. A document is in force on its expiry day and expired
    // the day after. One without an expiry date is valid.
    const struct {
        std::optional<Date> expiry;
        DocumentStatus status;
        const char* text;
    } cases[] = {
        {std::nullopt, DocumentStatus::Valid, "V\xE1lido"},
        {Date{2027, 1, 19}, DocumentStatus::Valid, "V\xE1lido"},  // 31 days
        {Date{2027, 1, 18}, DocumentStatus::Expiring, "Vence em 30 dias"},
        {Date{2026, 12, 20}, DocumentStatus::Expiring, "Vence em 1 dia"},
        {Date{2026, 12, 19}, DocumentStatus::Expiring, "Vence hoje"},
        {Date{2026, 12, 18}, DocumentStatus::Expired, "Vencido"},
        {Date{2020, 1, 1}, DocumentStatus::Expired, "Vencido"},
    };
    for (const auto& c : cases) {
        const DocumentState state = documentState(c.expiry, kToday);
        EXPECT_EQ(state.status, c.status) << c.text;
        EXPECT_EQ(statusText(state), c.text);
    }
}

TEST(QualificationStatus, TypesWorstFirstARenewalCountsAndMissingRequiredTypesShow) {
    const std::vector<DocumentFacts> documents = {
        {"AFE", Date{2025, 1, 1}},               // replaced by the renewal below
        {"AFE", Date{2028, 1, 1}},
        {"Licen\xE7" "a Sanit\xE1ria", Date{2026, 11, 3}},
        {"AE", Date{2027, 1, 2}},
        {"Outro", std::nullopt},
    };
    const Qualification q =
        qualify(documents, {"AFE", "Licen\xE7" "a Sanit\xE1ria", "Certid\xE3o de Regularidade T\xE9" "cnica"}, kToday);
    // Four distinct types are held, since the two AFE documents count as one, and the required
    // certificate that nobody supplied adds the fifth. AE and Outro are listed though not
    // required.
    ASSERT_EQ(q.types.size(), 5u);
    EXPECT_EQ(q.worst, DocumentStatus::Missing);
    EXPECT_EQ(q.types[0].type, "Certid\xE3o de Regularidade T\xE9" "cnica");
    // The order is missing, expired, expiring, valid. AE comes third because 2 January is 14 days
    // away; AFE is valid because its 2028 date outweighs the expired one.
    EXPECT_EQ(q.types[1].state.status, DocumentStatus::Expired);
    EXPECT_EQ(q.types[2].type, "AE");
    EXPECT_EQ(q.types[3].type, "AFE");
    EXPECT_EQ(q.types[3].state.status, DocumentStatus::Valid);
    EXPECT_EQ(q.types[4].type, "Outro");

    const Notice notice = qualificationNotice(q);
    EXPECT_EQ(notice.level, NoticeLevel::Alarm);
    // Missing and expired types share the first sentence, told apart by the words in brackets.
    // Expiring types follow in a second one, and valid types are left out.
    EXPECT_EQ(notice.text,
              "Documenta\xE7\xE3o vencida: Certid\xE3o de Regularidade T\xE9" "cnica (falta); Licen\xE7" "a Sanit\xE1ria "
              "(venceu em 03/11/2026). A vencer: AE (vence em 02/01/2027)");
}

TEST(QualificationStatus, TheNoticeIsAmberForSoonAndAbsentWhenAllIsInForce) {
    const Qualification soon = qualify({{"AFE", Date{2027, 1, 2}}}, {"AFE"}, kToday);
    EXPECT_EQ(soon.worst, DocumentStatus::Expiring);
    const Notice amber = qualificationNotice(soon);
    EXPECT_EQ(amber.level, NoticeLevel::Warning);
    // With nothing missing or expired, the expiring types open the notice themselves and the level
    // drops to a warning.
    EXPECT_EQ(amber.text, "Documenta\xE7\xE3o a vencer: AFE (vence em 02/01/2027)");

    EXPECT_EQ(qualificationNotice(qualify({{"AFE", std::nullopt}}, {"AFE"}, kToday)).level, NoticeLevel::None);
    // Nothing required and nothing held: nothing to say.
    const Qualification none = qualify({}, {}, kToday);
    // With no types to compare, the worst status is Valid, so an empty register entry raises no
    // notice.
    EXPECT_EQ(none.worst, DocumentStatus::Valid);
    EXPECT_EQ(qualificationNotice(none).level, NoticeLevel::None);
}

}  // namespace
