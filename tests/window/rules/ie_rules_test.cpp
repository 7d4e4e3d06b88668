/*
 * Pins the verdict and the Portuguese reason that verificaInscricaoEstadual gives for a
 * registration number and a state. One table of valid numbers feeds three tests: as it stands,
 * with its last digit changed, and with its mask removed or its length altered. The other tests
 * mostly hold small lists of refusals, where refusedSaying asks for the Refused verdict and for a
 * piece of the reason, so a number refused on other grounds still fails. Accented letters are
 * written as hex escapes, one byte per letter as in Latin-1. The tests share just the constant
 * table and the helpers, so their order does not matter.
 */
#include "window/rules/ie_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quivanel::window::IeCheck;
using quivanel::window::IeVerdict;
using quivanel::window::verificaInscricaoEstadual;

namespace {

// One row of the table. Rows of a state must stay next to each other, because the first test
// counts states by watching the code change from row to row. A number must end in a digit, because
// other tests replace or cut its last character.
struct Numbered {
    const char* uf;
    const char* ie;
};

// Valid numbers of every state, with and without their usual mask: the examples each state
// publishes with its rule, numbers seen on real invoices and in the states' own lookups, and
// numbers whose check digits were worked out by hand from the published rule (among them the
// remainders that give a check digit 0).
const Numbered kValid[] = {
    {"AC", "01.004.823/001-12"}, {"AC", "0100482300112"}, {"AC", "0166001735143"}, {"AC", "01.660.017/351-43"},
    {"AC", "0181599418500"}, {"AC", "01.815.994/185-00"},
    {"AL", "240000048"}, {"AL", "24084153-0"}, {"AL", "246698381"}, {"AL", "24.669.838-1"}, {"AL", "244251860"},
    {"AL", "24.425.186-0"},
    {"AP", "030123459"}, {"AP", "03.012.345-9"}, {"AP", "032667493"}, {"AP", "03.266.749-3"},
    {"AP", "030000020"},   // first range: constant 5, a result of 11 is 0
    {"AP", "030170071"},   // second range: constant 9, a result of 11 is 1
    {"AP", "03.019.029-0"},  // from 03019023 on: no constant
    {"AM", "05.334.305-0"}, {"AM", "053343050"}, {"AM", "400041081"}, {"AM", "40.004.108-1"}, {"AM", "670562220"},
    {"BA", "123456-63"}, {"BA", "12345663"},     // 8 digits, first digit 1: modulus 10
    {"BA", "612345-57"}, {"BA", "61234557"},     // 8 digits, first digit 6: modulus 11
    {"BA", "1000003-06"}, {"BA", "100000306"},   // 9 digits, second digit 0: modulus 10
    {"BA", "1234567-48"}, {"BA", "162345651"},   // 9 digits, second digit 6: modulus 11
    {"BA", "077.028.884"}, {"BA", "063571830"}, {"BA", "370739301"}, {"BA", "5976815-30"}, {"BA", "728522013"},
    {"CE", "06000001-5"}, {"CE", "060000015"}, {"CE", "061435317"}, {"CE", "06.143531-7"}, {"CE", "067087400"},
    {"DF", "07.300001.001-09"}, {"DF", "0730000100109"}, {"DF", "0759713000214"}, {"DF", "07.550253.363-57"},
    {"DF", "0736336768830"}, {"DF", "08.001234.001-21"},
    {"ES", "99999999-0"}, {"ES", "999999990"}, {"ES", "903375583"}, {"ES", "903.375.58-3"}, {"ES", "333374010"},
    {"GO", "10.987.654-7"}, {"GO", "109876547"}, {"GO", "10.115.360-0"}, {"GO", "106204998"}, {"GO", "100948880"},
    {"GO", "200024825"}, {"GO", "20.021.462-4"}, {"GO", "20.024.521-0"}, {"GO", "20.105.041-2"},
    {"GO", "11.094.402-0"}, {"GO", "11.094.402-1"},  // the one number the state accepts with either digit
    {"GO", "101031051"},   // remainder 1 inside 10103105-10119997: digit 1
    {"GO", "101200030"},   // remainder 1 outside it: digit 0
    {"MA", "12000038-5"}, {"MA", "120000385"}, {"MA", "12.524713-3"}, {"MA", "122735536"}, {"MA", "127390090"},
    {"MT", "0013000001-9"}, {"MT", "00130000019"}, {"MT", "00384823181"}, {"MT", "0038482318-1"}, {"MT", "00784050520"},
    {"MS", "283115947"}, {"MS", "28.311.594-7"}, {"MS", "287307549"}, {"MS", "28.730.754-9"}, {"MS", "289057000"},
    {"MG", "062.307.904/0081"}, {"MG", "0623079040081"}, {"MG", "702985547.00-02"}, {"MG", "2769840186290"},
    {"MG", "276.984.018/6290"}, {"MG", "8556013234760"},
    {"PA", "15-999999-5"}, {"PA", "159999995"}, {"PA", "150340885"}, {"PA", "15-360758-0"}, {"PA", "75.000001-5"},
    {"PB", "06000001-5"}, {"PB", "060000015"}, {"PB", "169258955"}, {"PB", "16.925.895-5"}, {"PB", "164060120"},
    {"PR", "123.45678-50"}, {"PR", "1234567850"}, {"PR", "90258216-93"}, {"PR", "4782748152"}, {"PR", "50297134-40"},
    {"PE", "0321418-40"}, {"PE", "032141840"}, {"PE", "925635979"}, {"PE", "2667258-80"},   // e-Fisco, 9 digits
    {"PE", "18.1.001.0000004-9"}, {"PE", "18100100000049"}, {"PE", "18119003256336"},         // CACEPE, 14 digits
    {"PE", "1811500337842-7"},
    {"PI", "012345679"}, {"PI", "01.234.567-9"}, {"PI", "194533069"}, {"PI", "19.453.306-9"}, {"PI", "196421900"},
    {"RJ", "99.999.99-3"}, {"RJ", "99999993"}, {"RJ", "75650515"}, {"RJ", "75.650.51-5"}, {"RJ", "68037220"},
    {"RN", "20.040.040-1"}, {"RN", "200400401"}, {"RN", "20.0.040.040-0"}, {"RN", "2000400400"}, {"RN", "203689879"},
    {"RN", "208434410"},
    {"RS", "224/3658792"}, {"RS", "2243658792"}, {"RS", "4680001479"}, {"RS", "8002497099"}, {"RS", "125/6908026"},
    {"RS", "5155280440"},
    {"RO", "101.62521-3"}, {"RO", "101625213"},                                   // before August 2000
    {"RO", "0000000062521-3"}, {"RO", "00000000625213"}, {"RO", "0000000126566-1"},  // since then
    {"RO", "00000007759584"}, {"RO", "0000000075871-0"},
    {"RR", "24006628-1"}, {"RR", "240066281"}, {"RR", "243878801"}, {"RR", "24.387.880-1"}, {"RR", "244343900"},
    {"SC", "251.040.852"}, {"SC", "251040852"}, {"SC", "255998074"}, {"SC", "257.313.010"},
    {"SP", "110.042.490.114"}, {"SP", "110042490114"}, {"SP", "849666366823"}, {"SP", "825.301.767.120"},
    {"SP", "P-01100424.3/002"}, {"SP", "P011004243002"}, {"SP", "p-01100424.3/002"},  // rural producer
    {"SE", "27123456-3"}, {"SE", "271234563"}, {"SE", "275273318"}, {"SE", "27.527.331-8"}, {"SE", "278086470"},
    {"TO", "29.380.745-0"}, {"TO", "293807450"}, {"TO", "297593889"}, {"TO", "29.909.068-0"},  // since 2002
    {"TO", "29010227836"}, {"TO", "29 01 022783-6"}, {"TO", "32034106890"},                   // the old 11 digits
};

// The four characters a number may carry between its digits. A comma or a tab is not among them,
// so bare() leaves those in place.
bool isMask(char c) { return c == '.' || c == '/' || c == '-' || c == ' '; }

// Drops the mask characters and keeps the rest in order, letters included: "P-01100424.3/002"
// becomes "P011004243002". It does not reduce a text to digits, so a stray letter still reaches
// the check.
std::string bare(const std::string& ie) {
    std::string kept;
    for (char c : ie)
        if (!isMask(c)) kept += c;
    return kept;
}

// Looks at the verdict first and then searches the reason for the words as a plain substring, byte
// for byte, so case and accents must match. Returning an AssertionResult lets EXPECT_TRUE print
// the actual reason on failure instead of just "false".
testing::AssertionResult refusedSaying(const IeCheck& check, const std::string& words) {
    if (check.verdict != IeVerdict::Refused) return testing::AssertionFailure() << "not refused";
    if (check.reason.find(words) == std::string::npos)
        return testing::AssertionFailure() << "the reason \"" << check.reason << "\" does not say \"" << words << "\"";
    return testing::AssertionSuccess();
}

}  // namespace

TEST(IeRules, AcceptsValidNumbersOfEveryState) {
    // Collects one entry per run of equal states, not per distinct state.
    std::vector<std::string> states;
    for (const auto& c : kValid) {
        // The number comes first and the state second, the reverse of the table's columns. Both
        // arguments take a C string, so swapping them would still compile.
        const IeCheck check = verificaInscricaoEstadual(c.ie, c.uf);
        EXPECT_EQ(check.verdict, IeVerdict::Acceptable) << c.uf << " " << c.ie << ": " << check.reason;
        EXPECT_TRUE(check.reason.empty());
        // Compares the text of the last state with this row's. The four AL rows after the first
        // add nothing, while an AL row placed after the AP rows would add a second AL.
        if (states.empty() || states.back() != c.uf) states.emplace_back(c.uf);
    }
    // A missing state gives 26, and a state split into two groups gives 28, so this also guards
    // the grouping of the table.
    EXPECT_EQ(states.size(), 27u) << "a state of the 27 is missing from the table";
}

// Changes just the last digit, so length and prefix stay those of a valid number and the check
// digit is the one thing left to refuse. Each number gets nine wrong endings.
TEST(IeRules, AnotherLastDigitIsRefused) {
    for (const auto& c : kValid) {
        const std::string ie = bare(c.ie);
        // These rows would break the rule of this test: a rural number ends in digits outside the
        // check, and 11094402 is accepted with both 0 and 1. Both cases of the P are tested
        // because the table has a row with a small one.
        if (ie[0] == 'P' || ie[0] == 'p' || ie.starts_with("1109440")) continue;  // below
        for (char d = '0'; d <= '9'; ++d) {
            if (d == ie.back()) continue;
            // For "240000048" this builds 240000040 to 240000049, leaving out the valid ending 8.
            const std::string changed = ie.substr(0, ie.size() - 1) + d;
            // Asking for "verificador" proves that the check digit caused the refusal, and not the
            // length or the prefix.
            EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual(changed, c.uf), "verificador")) << c.uf << " " << changed;
        }
    }
}

// In "P011004243002" the P is the first character, eight digits follow, and the 3 is the tenth.
// That digit decides the verdict, while the three after it may change freely.
TEST(IeRules, SaoPauloRuralProducerIsCheckedByItsTenthCharacter) {
    // Same number as the valid "P-01100424.3/002" with the tenth character raised from 3 to 4.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("P-01100424.4/002", "SP"), "verificador"));
    // The last three digits are an order number, outside the check.
    EXPECT_EQ(verificaInscricaoEstadual("P-01100424.3/017", "SP").verdict, IeVerdict::Acceptable);
    // One digit short: 0110042, 3 and 002 make 11 digits. The reason counts the digits after the
    // P, not the letter itself.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("P-0110042.3/002", "SP"), "12 d\xEDgitos depois do P"));
    // A P counts as the rural mark just once and just in front. Doubled, second, last or inside
    // the order number, it is reported as a letter that does not belong.
    for (const char* misplaced : {"PP011004243002", "0P11004243002", "011004243002P", "P-01100424.3/P02"})
        EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual(misplaced, "SP"), "letra \"P\"")) << misplaced;
    // Only São Paulo has rural numbers with a P.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("P99999993", "RJ"), "letra \"P\""));
}

// Lengths are counted in digits, without the mask: "01.004.823/001-1" has 16 characters but is
// reported as 12. Where a state has several lengths, the reason names them all, and a length
// between two allowed ones is refused too, such as 11 digits for RO, which uses 9 or 14.
TEST(IeRules, WrongLengthNamesTheLengthsTheStateUses) {
    struct Case { const char* uf; const char* ie; const char* says; };
    // Some literals are split in two, as in "Para\xED" "ba". A hex escape takes in every hex digit
    // that follows, so without the split the b and the a would become part of the escape. Rows for
    // CE and MT test just outside both ends of the accepted range: 7 and 10 digits for CE, 8 and
    // 12 for MT.
    const Case cases[] = {
        {"AC", "01.004.823/001-1", "pela regra do Acre, a inscri\xE7\xE3o tem 13 d\xEDgitos, e a informada tem 12."},
        {"AL", "2400000048", "de Alagoas, a inscri\xE7\xE3o tem 9 d\xEDgitos, e a informada tem 10."},
        {"AP", "03012345", "tem 9 d\xEDgitos"},
        {"AM", "0533430500", "tem 9 d\xEDgitos"},
        {"BA", "1234563", "da Bahia, a inscri\xE7\xE3o tem 8 ou 9 d\xEDgitos, e a informada tem 7."},
        {"BA", "1000003060", "tem 8 ou 9 d\xEDgitos"},
        {"CE", "0600000150", "do Cear\xE1, a inscri\xE7\xE3o tem 9 d\xEDgitos (8 sem o zero \xE0 esquerda), e a informada tem 10."},
        {"CE", "6000015", "a informada tem 7."},
        {"DF", "073000010010", "do Distrito Federal, a inscri\xE7\xE3o tem 13 d\xEDgitos"},
        {"ES", "99999999", "do Esp\xEDrito Santo, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"GO", "1098765470", "de Goi\xE1s, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"MA", "12000038", "do Maranh\xE3o, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"MT", "000130000019", "de Mato Grosso, a inscri\xE7\xE3o tem 11 d\xEDgitos (9 ou 10 sem os zeros \xE0 esquerda), e a informada tem 12."},
        {"MT", "30000019", "a informada tem 8."},
        {"MS", "28311594", "de Mato Grosso do Sul, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"MG", "062.307.904/008", "de Minas Gerais, a inscri\xE7\xE3o tem 13 d\xEDgitos, e a informada tem 12."},
        {"PA", "1599999950", "do Par\xE1, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"PB", "06000001", "da Para\xED" "ba, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"PR", "123456785", "do Paran\xE1, a inscri\xE7\xE3o tem 10 d\xEDgitos"},
        {"PE", "03214184", "de Pernambuco, a inscri\xE7\xE3o tem 9 ou 14 d\xEDgitos, e a informada tem 8."},
        {"PE", "1810010000004", "a informada tem 13."},
        {"PI", "0123456790", "do Piau\xED, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"RJ", "9999999", "do Rio de Janeiro, a inscri\xE7\xE3o tem 8 d\xEDgitos, e a informada tem 7."},
        {"RN", "20040040", "do Rio Grande do Norte, a inscri\xE7\xE3o tem 9 ou 10 d\xEDgitos"},
        {"RS", "224365879", "do Rio Grande do Sul, a inscri\xE7\xE3o tem 10 d\xEDgitos"},
        {"RO", "0000062521-3", "de Rond\xF4nia, a inscri\xE7\xE3o tem 9 ou 14 d\xEDgitos, e a informada tem 11."},
        {"RR", "2400662810", "de Roraima, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"SC", "25104085", "de Santa Catarina, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"SP", "110.042.490.11", "de S\xE3o Paulo, a inscri\xE7\xE3o tem 12 d\xEDgitos, e a informada tem 11."},
        {"SE", "2712345630", "de Sergipe, a inscri\xE7\xE3o tem 9 d\xEDgitos"},
        {"TO", "2901022783", "do Tocantins, a inscri\xE7\xE3o tem 9 ou 11 d\xEDgitos, e a informada tem 10."},
        {"SP", "./-", "a informada n\xE3o tem nenhum."},
    };
    for (const auto& c : cases) EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual(c.ie, c.uf), c.says)) << c.uf;
}

// A wrong prefix has its own reason, distinct from a wrong check digit. The numbers therefore need
// a fitting check digit, or a refusal would not show which of the two rules caused it.
TEST(IeRules, WrongPrefixNamesThePrefixesTheStateUses) {
    // Numbers whose check digit fits the rest: only the prefix is wrong.
    struct Case { const char* uf; const char* ie; const char* says; };
    // Changing a prefix usually changes the check digit as well: GO 109876547 is valid, and with
    // 12 in front it has to end in 2, giving 129876542. The TO row is the valid 29010227836 with
    // 01 turned into 05 in the third and fourth places, and its last digit stays 6. When adding a
    // row, work the digit out again.
    const Case cases[] = {
        {"AC", "0200482300194", "pela regra do Acre, a inscri\xE7\xE3o come\xE7" "a por 01."},
        {"AL", "250000040", "de Alagoas, a inscri\xE7\xE3o come\xE7" "a por 24."},
        {"AP", "040123456", "come\xE7" "a por 03."},
        {"DF", "0930000100144", "do Distrito Federal, a inscri\xE7\xE3o come\xE7" "a por 07 ou 08."},
        {"GO", "129876542", "de Goi\xE1s, a inscri\xE7\xE3o come\xE7" "a por 10, 11, 15 ou 20 a 29."},
        {"GO", "309876540", "20 a 29."},
        {"MA", "130000388", "do Maranh\xE3o, a inscri\xE7\xE3o come\xE7" "a por 12."},
        {"MS", "293115940", "de Mato Grosso do Sul, a inscri\xE7\xE3o come\xE7" "a por 28."},
        {"PA", "169999998", "do Par\xE1, a inscri\xE7\xE3o come\xE7" "a por 15 ou 75."},
        {"RN", "210400404", "do Rio Grande do Norte, a inscri\xE7\xE3o come\xE7" "a por 20."},
        {"RR", "250066283", "de Roraima, a inscri\xE7\xE3o come\xE7" "a por 24."},
        {"TO", "29050227836", "do Tocantins, na inscri\xE7\xE3o de 11 d\xEDgitos o terceiro e o quarto algarismos s\xE3o 01, 02, 03 ou 99."},
    };
    for (const auto& c : cases) EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual(c.ie, c.uf), c.says)) << c.uf;
}

// An empty or exempt number is accepted before the state is looked at, which is why a missing
// state and the unknown "XX" pass here although both stop a real number.
TEST(IeRules, EmptyAndExemptNeedNoCheck) {
    for (const char* uf : {"SP", "MG", "", "XX"}) {
        // Blanks and tabs around the word are ignored, and so is letter case.
        for (const char* ie : {"", "   ", "ISENTO", "isento", "  Isento  ", "\tISENTO"}) {
            const IeCheck check = verificaInscricaoEstadual(ie, uf);
            EXPECT_EQ(check.verdict, IeVerdict::Acceptable) << uf << " \"" << ie << "\"";
        }
    }
    // Just the whole word exempts. Anything close to it is treated as a number, and the reason
    // names its first letter, I.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("ISENTA", "SP"), "letra \"I\""));
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("ISENTO 1", "SP"), "letra \"I\""));
}

// Two outcomes are kept apart: a blank state gives StateMissing with no reason, and an unknown one
// gives Refused with a reason. Callers can thus tell a state not yet filled in from a wrong one.
TEST(IeRules, TheStateMustBeOneOfTheTwentySeven) {
    EXPECT_EQ(verificaInscricaoEstadual("110.042.490.114", "").verdict, IeVerdict::StateMissing);
    EXPECT_EQ(verificaInscricaoEstadual("110.042.490.114", "  ").verdict, IeVerdict::StateMissing);
    EXPECT_TRUE(verificaInscricaoEstadual("110.042.490.114", "").reason.empty());
    // The reason quotes the state as it was passed. The last entry ends in a byte above 127, which
    // must come back unchanged in the quotes.
    for (const char* uf : {"XX", "S", "BR", "EX", "S\xC3"}) {
        EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("110.042.490.114", uf),
                                  std::string("\"") + uf + "\" n\xE3o \xE9 a sigla de um estado brasileiro"))
            << uf;
    }
    // The state as a CHAR(2) column gives it back, padded, or as typed before leaving its edit.
    EXPECT_EQ(verificaInscricaoEstadual("110.042.490.114", "sp").verdict, IeVerdict::Acceptable);
    EXPECT_EQ(verificaInscricaoEstadual("99999993", "RJ ").verdict, IeVerdict::Acceptable);
    // A number valid elsewhere is not valid for another state.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("110.042.490.114", "MG"), "de Minas Gerais"));
}

// A foreign character is refused and named, not skipped. Several of these texts would be valid if
// it were dropped, so dropping it would accept a number that was not typed.
TEST(IeRules, OnlyDigitsAndTheMaskBelongToANumber) {
    // With the A left out just 12 digits remain, one too few for MG, yet the reason names the
    // letter. Foreign characters are thus reported ahead of the length.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("062.307.904/008A", "MG"),
                              "pela regra de Minas Gerais, a inscri\xE7\xE3o s\xF3 tem algarismos; tire a letra \"A\"."));
    // São Paulo has wording of its own, because a P in front is allowed there.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("1100424901I4", "SP"),
                              "s\xF3 tem algarismos, e s\xF3 a de produtor rural come\xE7" "a por P; tire a letra \"I\"."));
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("110,042,490,114", "SP"),
                              "a inscri\xE7\xE3o tem o caractere \",\"; use s\xF3 algarismos, pontos, barras e tra\xE7os."));
    // Without the control byte this is the valid 110042490114. The byte cannot be shown in quotes,
    // so the reason describes it in words. The literal is split so that the digits after \x01 do
    // not join the escape.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("11004249\x01" "0114", "SP"), "um caractere invis\xEDvel"));
    // A printable character above 127 is quoted as it is. Without it the text is the valid BA
    // number 1234567-48.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("1234567\xBA" "48", "BA"), "o caractere \"\xBA\""));
}

// Faults found in a widely used library, whose own tests passed.
TEST(IeRules, RegressionsOfTheLibrariesFaults) {
    // Any 11-digit Minas Gerais number passed: its check digit was compared with itself.
    for (const char* eleven : {"06230790400", "12345678901", "00000000000", "70298554700"})
        EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual(eleven, "MG"), "tem 13 d\xEDgitos, e a informada tem 11."))
            << eleven;

    // A short Mato Grosso or Ceará number was refused formatted and accepted bare: the leading
    // zeros were added before the mask was removed.
    for (const char* shortMt : {"13.000.001-9", "130000019", "013.000.001-9", "0130000019", "38482318-1", "384823181"})
        EXPECT_EQ(verificaInscricaoEstadual(shortMt, "MT").verdict, IeVerdict::Acceptable) << shortMt;
    // These are 060000015 and 061435317 without their leading zero, with and without mask.
    for (const char* shortCe : {"6.000001-5", "60000015", "6.143531-7", "61435317"})
        EXPECT_EQ(verificaInscricaoEstadual(shortCe, "CE").verdict, IeVerdict::Acceptable) << shortCe;
    // Filling in the zeros does not excuse the check digit: the same short numbers with the last
    // digit lowered by one are refused.
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("13.000.001-8", "MT"), "verificador"));
    EXPECT_TRUE(refusedSaying(verificaInscricaoEstadual("6.000001-4", "CE"), "verificador"));

    // An unknown state was accepted.
    EXPECT_EQ(verificaInscricaoEstadual("110042490114", "ZZ").verdict, IeVerdict::Refused);

    // An empty São Paulo value raised.
    EXPECT_EQ(verificaInscricaoEstadual("", "SP").verdict, IeVerdict::Acceptable);
}

// Compares the two calls with each other and not with a fixed verdict, so it holds for accepted
// and refused variants alike. Rows already bare pass the same text twice, so the masked rows carry
// the test.
TEST(IeRules, TheMaskNeverChangesTheVerdict) {
    // Every number of the table and its variants: typed with its mask or bare, the same verdict.
    for (const auto& c : kValid) {
        const std::string ie = c.ie;
        // As listed, one digit short, one digit long, and with a zero in front. Cutting
        // "24084153-0" leaves "24084153-", so a mask character at the very end must be ignored
        // too.
        for (const std::string& variant : {ie, ie.substr(0, ie.size() - 1), ie + "7", "0" + ie}) {
            const IeCheck masked = verificaInscricaoEstadual(variant, c.uf);
            const IeCheck plain = verificaInscricaoEstadual(bare(variant), c.uf);
            EXPECT_EQ(masked.verdict, plain.verdict) << c.uf << " " << variant;
            // The reasons must match as well, so they may not quote the mask or count its
            // characters.
            EXPECT_EQ(masked.reason, plain.reason) << c.uf << " " << variant;
        }
    }
}
