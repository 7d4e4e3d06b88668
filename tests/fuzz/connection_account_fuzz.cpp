// CONEXAO.INI as an editor, another program or a damaged disk may leave it: any bytes, any line
// ends. The file is this account's own and private, so it is always read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/connection_account.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quivanel;

namespace {

// One private file rewritten for every input and removed when the run ends, in memory where the
// system has such a folder (see location_file_fuzz.cpp).
struct InputFile {
    std::filesystem::path path;
    InputFile() {
        const std::filesystem::path memory = "/dev/shm";
        const auto folder = std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        path = folder / ("quivanel-fuzz-conexao-" + std::to_string(getpid()) + ".ini");
        std::ofstream(path, std::ios::binary);
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    }
    ~InputFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

// A value read for `key` is what followed "key=" on some line of the input.
bool cameAfterItsKey(std::string_view input, std::string_view key, const std::string& value) {
    const std::string line = std::string(key) + "=" + value;
    for (auto at = input.find(line); at != std::string_view::npos; at = input.find(line, at + 1)) {
        const auto end = at + line.size();
        const bool starts = at == 0 || input[at - 1] == '\n';
        const bool ends = end == input.size() || input[end] == '\n' || (input[end] == '\r' && (end + 1 == input.size() || input[end + 1] == '\n'));
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(input.path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::optional<data::ConnectionAccount> account;
    try {
        account = data::readConnectionAccount(input.path);
    } catch (const data::AccountFileError&) {
        fuzz::require(false, "a private file of this account is read, whatever it holds");
    }
    fuzz::require(account.has_value(), "an existing file gives an account");
    for (const auto& [key, value] : {std::pair{"USUARIO", &account->userName}, std::pair{"SENHA", &account->password}}) {
        fuzz::require(value->find('\n') == std::string::npos, "a value ends at its line feed");
        if (!value->empty()) fuzz::require(cameAfterItsKey(bytes, key, *value), "a value is what followed its key");
    }
    if (account->databasePath) {
        fuzz::require(account->databasePath->find('\n') == std::string::npos, "a value ends at its line feed");
        fuzz::require(cameAfterItsKey(bytes, "BANCO", *account->databasePath), "a value is what followed its key");
    }
    return 0;
}
