// The I.E check is pure computation: 100,000 mixed numbers of all 27 states (valid ones with and
// without their mask, others with a digit changed or one too many, "ISENTO", empty ones) checked
// in one go, reported per check, against the floor of only taking their digits out of the mask,
// the least any check must do. Fails when a check costs more than a microsecond: a store, whose
// database work alone takes milliseconds, must not feel it.
//
//   ie_bench [anything]  (the arguments every benchmark gets are not needed)
#include "window/rules/ie_rules.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace quivanel;

namespace {

constexpr int kRounds = 11;
constexpr std::size_t kNumbers = 100000;
constexpr double kLimitNs = 1000;

// A form of number each state issues: its length (digits only) and the digits it starts with.
struct Form {
    const char* uf;
    std::size_t length;
    const char* prefix;
};
constexpr Form kForms[] = {
    {"AC", 13, "01"}, {"AL", 9, "24"},   {"AP", 9, "03"},  {"AM", 9, ""},   {"BA", 8, ""},   {"BA", 9, ""},
    {"CE", 9, ""},    {"DF", 13, "07"},  {"ES", 9, ""},    {"GO", 9, "10"}, {"GO", 9, "20"}, {"MA", 9, "12"},
    {"MT", 11, "00"}, {"MS", 9, "28"},   {"MG", 13, ""},   {"PA", 9, "15"}, {"PB", 9, ""},   {"PR", 10, ""},
    {"PE", 9, ""},    {"PE", 14, "18"},  {"PI", 9, ""},    {"RJ", 8, ""},   {"RN", 9, "20"}, {"RN", 10, "20"},
    {"RS", 10, ""},   {"RO", 9, ""},     {"RO", 14, "00"}, {"RR", 9, "24"}, {"SC", 9, ""},   {"SP", 12, ""},
    {"SE", 9, ""},    {"TO", 9, ""},     {"TO", 11, "2901"},
};

struct Input {
    std::string ie;
    const char* uf;
};

bool acceptable(const std::string& ie, const char* uf) {
    return window::verificaInscricaoEstadual(ie, uf).verdict == window::IeVerdict::Acceptable;
}

// A valid number of the form: random digits after the prefix, the last two tried until the
// state's rule takes them (São Paulo's ninth digit too, by trying other random digits).
std::string validNumber(const Form& form, std::mt19937& random) {
    for (;;) {
        std::string n = form.prefix;
        while (n.size() < form.length) n += static_cast<char>('0' + random() % 10);
        for (int last = 0; last < 100; ++last) {
            n[form.length - 2] = static_cast<char>('0' + last / 10);
            n[form.length - 1] = static_cast<char>('0' + last % 10);
            if (acceptable(n, form.uf)) return n;
        }
    }
}

// Dots every three digits and a dash before the last: the usual look of a typed number.
std::string masked(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i + 1 == digits.size()) out += '-';
        else if (i > 0 && i % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::vector<Input> mixedNumbers() {
    std::mt19937 random(29);
    std::vector<Input> inputs;
    inputs.reserve(kNumbers);
    while (inputs.size() < kNumbers) {
        const Form& form = kForms[random() % std::size(kForms)];
        std::string n = validNumber(form, random);
        switch (random() % 10) {
            case 0: case 1: case 2: break;                                          // bare and valid
            case 3: case 4: case 5: n = masked(n); break;                            // masked and valid
            case 6: case 7: n.back() = static_cast<char>('0' + (n.back() - '0' + 1) % 10); break;  // a digit off
            case 8: n = masked(n + "1"); break;                                      // one digit too many
            default: n = random() % 2 ? "ISENTO" : ""; break;
        }
        inputs.push_back({std::move(n), form.uf});
    }
    return inputs;
}

// Where each pass leaves its result, so that no pass can be left out as unused.
volatile std::size_t sink = 0;

double nanosecondsPerCheck(const std::vector<Input>& inputs, std::size_t (*work)(const std::vector<Input>&)) {
    const auto start = std::chrono::steady_clock::now();
    sink = sink + work(inputs);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(inputs.size());
}

std::size_t checkAll(const std::vector<Input>& inputs) {
    std::size_t accepted = 0;
    for (const Input& i : inputs) accepted += acceptable(i.ie, i.uf);
    return accepted;
}

// The floor: the digits of each number, out of its mask, and nothing more.
std::size_t digitsOfAll(const std::vector<Input>& inputs) {
    std::size_t total = 0;
    for (const Input& i : inputs) {
        std::string digits;
        for (char c : i.ie)
            if (c >= '0' && c <= '9') digits += c;
        total += digits.size();
    }
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::vector<Input> inputs = mixedNumbers();
    std::vector<double> ours, floor;
    nanosecondsPerCheck(inputs, checkAll);  // warm the caches for both
    nanosecondsPerCheck(inputs, digitsOfAll);
    for (int round = 0; round < kRounds; ++round) {
        ours.push_back(nanosecondsPerCheck(inputs, checkAll));
        floor.push_back(nanosecondsPerCheck(inputs, digitsOfAll));
    }
    const std::size_t accepted = checkAll(inputs);
    const double o = median(ours), f = median(floor);
    const bool over = o > kLimitNs;
    std::printf("I.E check of %zu mixed numbers of the 27 states (%zu accepted), median of %d: %.1f ns per check, "
                "floor %.1f ns, ratio %.2f%s\n",
                inputs.size(), accepted, kRounds, o, f, o / f, over ? "  over the 1 microsecond limit" : "");
    return over ? 1 : 0;
}
