/*
 * Tests that the next supplier code is the largest stored one plus one, padded to four digits, and
 * that a stored code that is no whole number or leaves no room raises its own exception.
 */
#include "data/new_code_rule.h"

#include "platform/text/integer_text.h"

#include <gtest/gtest.h>

using quivanel::data::nextSupplierCode;
using quivanel::data::RegisterFullError;
using quivanel::text::IntegerConversionError;

TEST(NewCodeRule, FollowsTheLargestStoredCode) {
    struct Case { std::vector<std::string> stored; const char* next; };
    const Case cases[] = {
        {{}, "0001"},
        {{"0007", "0002", "0001"}, "0008"},
        {{"0010", "0009"}, "0011"},
        {{"0000"}, "0001"},
        {{"9998", "0001"}, "9999"},
        // Every code is looked at, whatever order the rows come in.
        {{"0003", "0120", "0044"}, "0121"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextSupplierCode(c.stored), c.next) << c.next;
}

TEST(NewCodeRule, RefusesCodesThatAreNoWholeNumbers) {
    for (const char* code : {"A001", "", "12  ", " 12"}) {
        try {
            // The bad code sits between two good ones, so it must be noticed even when it is
            // neither first nor last.
            nextSupplierCode({"0002", code, "0001"});
            ADD_FAILURE() << '"' << code << '"';
        } catch (const IntegerConversionError& e) {
            EXPECT_EQ(e.value(), code);
        }
    }
}

TEST(NewCodeRule, SaysWhenNoCodeIsLeft) {
    // 9999 is the last code, as 9999 + 1 needs five digits. A stored 10000 is already past the
    // range and gets the same refusal.
    for (const char* code : {"9999", "10000"}) {
        try {
            nextSupplierCode({code, "0001"});
            ADD_FAILURE() << code;
        } catch (const RegisterFullError& e) {
            EXPECT_STREQ(e.what(),
                         "O cadastro de fornecedores est\xE1 completo: todos os c\xF3"
                         "digos de 0001 a 9999 j\xE1 foram usados. N\xE3o \xE9 poss\xEDvel incluir outro fornecedor.");
        }
    }
}
