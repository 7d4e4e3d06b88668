/*
 * Checks the CNPJ rules that work on text alone, in the order in which a typed value passes
 * through them. cnpjCharacters() strips and upper-cases, validaDigitosCNPJ() tests the check
 * digits, preCheckCnpj() takes the raw text to a verdict, and cnpjUniquenessSql() builds the query
 * for the values that need one. The digit check and the query want the text already stripped, and
 * the tests hold them to refusing anything else.
 */
#include "window/rules/cnpj_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using quivanel::window::CnpjVerdict;
using quivanel::window::cnpjCharacters;
using quivanel::window::cnpjUniquenessSql;
using quivanel::window::preCheckCnpj;
using quivanel::window::validaDigitosCNPJ;

TEST(CnpjRules, KeepsDigitsAndLettersUpperCased) {
    EXPECT_EQ(cnpjCharacters("12.abc.345/01de-35"), "12ABC34501DE35");
    EXPECT_EQ(cnpjCharacters("__.___.___/____-__"), "");
    // Á and ç are dropped, not turned into A and C. The literal is split because "b" would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(cnpjCharacters(" 1\xC1" "b\xE7-2\t"), "1B2");  // accented letters are not CNPJ letters
}

// For 112223330001 the weights 5,4,3,2,9,8,7,6,5,4,3,2 give 102, remainder 3 by 11, so the first
// digit is 11 - 3 = 8. With that 8 appended and a weight 6 put in front the sum is 120, remainder
// 10, digit 1: hence 81. A letter counts as its ASCII code less 48, so A is 17.
TEST(CnpjRules, ChecksDigitsByTheModulus11Rule) {
    struct Case { const char* text; bool valid; };
    const Case cases[] = {
        {"11222333000181", true},  {"11222333000182", false}, {"00000000000000", true},
        {"11222333002800", true},  {"11222333001900", true},  // remainders 1 and 0 give the digit 0
        {"12ABC34501DE35", true},  {"12ABC34501DE36", false},
        {"12ABC34501DEA5", false},  // letters only in the first twelve positions
        {"12abc34501de35", false},  // the characters are upper-cased before the check
        {"1122233300018", false},  {"112223330001810", false}, {"", false},
        {"11.222.333/0001-81", false},  // punctuation is the caller's to remove
    };
    for (const auto& c : cases) EXPECT_EQ(validaDigitosCNPJ(c.text), c.valid) << c.text;
    // The sum itself rules these out: fourteen 1s give 58, remainder 3, and so the digit 8 instead
    // of 1. Fourteen zeros give 0 and pass, as in the table above.
    for (char d = '1'; d <= '9'; ++d) EXPECT_FALSE(validaDigitosCNPJ(std::string(14, d))) << d;
}

// Tries all pairs from 00 to 99. A check that overlooked one of the two digits would let ten pairs
// through for a base.
TEST(CnpjRules, ExactlyOneCheckPairFitsEachBase) {
    const std::string bases[] = {"112223330001", "112223330028", "12ABC34501DE", "ZZZZZZZZZZZZ", "A1B2C3D4E5F6"};
    for (const auto& base : bases) {
        int fitting = 0;
        for (int pair = 0; pair < 100; ++pair) {
            const std::string text = base + static_cast<char>('0' + pair / 10) + static_cast<char>('0' + pair % 10);
            fitting += validaDigitosCNPJ(text);
        }
        EXPECT_EQ(fitting, 1) << base;
    }
}

TEST(CnpjRules, DecidesWhatNeedsTheDatabase) {
    struct Case { const char* typed; CnpjVerdict verdict; const char* fourteen; };
    const Case cases[] = {
        {"", CnpjVerdict::Acceptable, ""},
        {"  ./-", CnpjVerdict::Acceptable, ""},
        {"__.___.___/____-__", CnpjVerdict::Acceptable, ""},
        {"11.222.333/0001-81", CnpjVerdict::NeedsUniquenessCheck, "11222333000181"},
        {"11222333000181", CnpjVerdict::NeedsUniquenessCheck, "11222333000181"},
        {"11.222.333/0001-82", CnpjVerdict::Refused, ""},
        {"00.000.000/0000-00", CnpjVerdict::NeedsUniquenessCheck, "00000000000000"},
        {"11.111.111/1111-11", CnpjVerdict::Refused, ""},
        {"12.ABC.345/01DE-35", CnpjVerdict::NeedsUniquenessCheck, "12ABC34501DE35"},
        {"12.abc.345/01de-35", CnpjVerdict::NeedsUniquenessCheck, "12ABC34501DE35"},
        {"12.ABC.345/01DE-36", CnpjVerdict::Refused, ""},
        {"1", CnpjVerdict::Refused, ""},
        {"11.222.333/0001-8", CnpjVerdict::Refused, ""},     // 13 characters
        {"11.222.333/0001-810", CnpjVerdict::Refused, ""},   // 15 characters
    };
    for (const auto& c : cases) {
        // Filled beforehand to show that preCheckCnpj() clears it for the verdicts that need no
        // query, so no caller can go on with an older number.
        std::string fourteen = "left from before";
        EXPECT_EQ(preCheckCnpj(c.typed, fourteen), c.verdict) << c.typed;
        EXPECT_EQ(fourteen, c.fourteen) << c.typed;
    }
}

TEST(CnpjRules, UniquenessStatementTakesOnlyFourteenCnpjCharacters) {
    EXPECT_EQ(cnpjUniquenessSql("11222333000181"),
              "Select CODIGO from FORNECED  where replace(replace(replace(forneced.cnpj,'/',''),'.',''),'-','') = "
              "'11222333000181'");
    EXPECT_EQ(cnpjUniquenessSql("12ABC34501DE35"),
              "Select CODIGO from FORNECED  where replace(replace(replace(forneced.cnpj,'/',''),'.',''),'-','') = "
              "'12ABC34501DE35'");
    // The text becomes part of the statement, so a quote among fourteen characters must be
    // refused, as must lower case and blanks. The last entry gives its length because the
    // constructor would otherwise stop at the zero byte and test only thirteen characters.
    const std::string refused[] = {
        "", "1122233300018", "112223330001810", "1122233300018'", "12abc34501de35", "11222333 00181",
        std::string("1122233300018\0", 14),
    };
    for (const auto& text : refused) EXPECT_THROW(cnpjUniquenessSql(text), std::invalid_argument) << text;
}
