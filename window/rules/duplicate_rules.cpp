/*
 * Groups the suppliers that share a CNPJ, a trade name or an I.E of the same state. Each of these
 * becomes a key that ignores differences of writing, equal keys join suppliers in one union-find,
 * and its roots after all three passes are the groups. Joining carries over: if A and B share a
 * CNPJ, and B and C a trade name, the three form one group although A and C share nothing.
 */
#include "window/rules/duplicate_rules.h"

#include "platform/text/casing.h"
#include "window/rules/cnpj_rules.h"
#include "window/rules/ie_rules.h"
#include "window/rules/name_rules.h"

#include <numeric>
#include <unordered_map>

namespace quivanel::window {
namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Union-find over the suppliers' positions; a group is one root.
class Joins {
public:
    explicit Joins(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
    // Shortens the path while walking it, so even a lookup changes parent_.
    std::size_t root(std::size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        // The smaller position becomes the root, which makes a group's root its earliest supplier.
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t> parent_;
};

// Joins the suppliers whose key is equal and marks them; empty keys join nothing.
template <typename Key>
std::vector<bool> joinByKey(const std::vector<SupplierFacts>& suppliers, Joins& joins, Key key) {
    std::vector<bool> shared(suppliers.size(), false);
    std::unordered_map<std::string, std::size_t> firstWithKey;
    firstWithKey.reserve(suppliers.size());
    for (std::size_t i = 0; i < suppliers.size(); ++i) {
        std::string k = key(suppliers[i]);
        if (k.empty()) continue;
        // emplace leaves an existing entry alone, so later holders of a key are all joined to the
        // first one and a single pass is enough.
        const auto [first, isNew] = firstWithKey.emplace(std::move(k), i);
        if (isNew) continue;
        joins.join(first->second, i);
        shared[first->second] = shared[i] = true;
    }
    return shared;
}

}  // namespace

std::string cnpjKey(std::string_view cnpj) { return cnpjCharacters(cnpj); }

std::string tradeNameKey(std::string_view tradeName) {
    const std::string plain = text::upperAscii(trocaCaracterEspecial(tradeName, false));
    std::string key;
    // A blank is held back until another character follows: "  CASA   SUL " becomes "CASA SUL",
    // with nothing at the ends.
    bool blankBefore = false;
    for (char c : plain) {
        if (isBlank(c)) {
            blankBefore = true;
            continue;
        }
        if (blankBefore && !key.empty()) key += ' ';
        blankBefore = false;
        key += c;
    }
    return key;
}

std::string ieKey(std::string_view ie, std::string_view estado) {
    std::string key = ruleState(estado);
    if (key.empty()) return {};
    key += ' ';
    // The key already holds the state and a blank, so its length tells whether any digit followed.
    // An I.E without digits gives no key and joins nobody.
    const std::size_t digitsFrom = key.size();
    for (char c : ie)
        if (c >= '0' && c <= '9') key += c;
    if (key.size() == digitsFrom) return {};
    return key;
}

std::string sharedWhat(const DuplicateMember& member) {
    std::vector<const char*> shared;
    if (member.sameCnpj) shared.push_back("CNPJ");
    if (member.sameTradeName) shared.push_back("nome fantasia");
    if (member.sameIe) shared.push_back("I.E");
    std::string what;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // Three shared facts read "CNPJ, nome fantasia e I.E".
        if (i > 0) what += i + 1 == shared.size() ? " e " : ", ";
        what += shared[i];
    }
    if (!what.empty()) what[0] = text::upperAscii(what[0]);
    return what;
}

std::vector<DuplicateGroup> findDuplicateGroups(const std::vector<SupplierFacts>& suppliers) {
    Joins joins(suppliers.size());
    const std::vector<bool> sameCnpj =
        joinByKey(suppliers, joins, [](const SupplierFacts& s) { return cnpjKey(s.cnpj); });
    const std::vector<bool> sameName =
        joinByKey(suppliers, joins, [](const SupplierFacts& s) { return tradeNameKey(s.nomeFantasia); });
    const std::vector<bool> sameIe =
        joinByKey(suppliers, joins, [](const SupplierFacts& s) { return ieKey(s.ie, s.estado); });

    std::vector<DuplicateGroup> groups;
    std::unordered_map<std::size_t, std::size_t> groupOfRoot;
    for (std::size_t i = 0; i < suppliers.size(); ++i) {
        // Whoever shares nothing is left out, so a group has at least two members.
        if (!sameCnpj[i] && !sameName[i] && !sameIe[i]) continue;
        // A root met for the first time takes the next free index, so the groups stand in the
        // order of their earliest suppliers.
        const auto [entry, isNew] = groupOfRoot.emplace(joins.root(i), groups.size());
        if (isNew) groups.emplace_back();
        groups[entry->second].members.push_back({i, sameCnpj[i], sameName[i], sameIe[i]});
    }
    return groups;
}

}  // namespace quivanel::window
