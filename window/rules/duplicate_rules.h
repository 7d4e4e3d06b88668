#pragma once
// How the register tells that two suppliers are one: the same CNPJ, the same trade name written
// in another letter case, with or without accents, with other blanks, or the same I.E in the same
// state. Windows-1252 bytes in.
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::window {

// The CNPJ as the CNPJ check compares it: its digits and letters, a-z upper-cased. Empty for a
// CNPJ without any, which never makes a duplicate.
std::string cnpjKey(std::string_view cnpj);

// The trade name without the accents that trocaCaracterEspecial replaces, a-z upper-cased, blanks
// (space and control characters) trimmed and every run of them one space. Empty for a blank name,
// which never makes a duplicate.
std::string tradeNameKey(std::string_view tradeName);

// The I.E as the duplicates compare it: its state (as the I.E rule reads it) and its digits,
// whatever the mask. Empty without a digit ("ISENTO", an empty I.E) or without a state, which
// never makes a duplicate: the same digits in two states are two registrations.
std::string ieKey(std::string_view ie, std::string_view estado);

struct SupplierFacts {
    std::string code, nome, nomeFantasia, cnpj, cidade;
    std::string ie = {}, estado = {};  // its I.E and state; empty where a caller has none
};

struct DuplicateMember {
    std::size_t index;   // into the suppliers given
    bool sameCnpj;       // another supplier of the register has its CNPJ
    bool sameTradeName;  // another supplier of the register has its trade name
    bool sameIe;         // another supplier of the register has its I.E in its state
};

// What a member shares with others, as the list says it: "CNPJ", "Nome fantasia", "I.E",
// "CNPJ e nome fantasia", "CNPJ, nome fantasia e I.E"...
std::string sharedWhat(const DuplicateMember& member);

// Suppliers joined by shared CNPJs, trade names and I.Es, directly or through each other: when A
// shares the CNPJ of B and B the trade name of C, the three are one group.
struct DuplicateGroup {
    std::vector<DuplicateMember> members;  // in the order the suppliers were given
};

// Every group of two or more, ordered by the position of their first member.
std::vector<DuplicateGroup> findDuplicateGroups(const std::vector<SupplierFacts>& suppliers);

}  // namespace quivanel::window
