// CONEXAO.INI's text as an editor, another program or a damaged disk may leave it: any bytes, any
// line ends. It is read as an account or refused with a message naming the file, nothing else.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/connection_account.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quivanel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string fileName = "/etc/opt/quivanel/fornecedores/CONEXAO.INI";
    data::ConnectionAccount account;
    try {
        account = data::parseConnectionAccount(bytes, fileName);
    } catch (const data::AccountFileError& refusal) {
        fuzz::require(std::string_view(refusal.what()).find(fileName) != std::string_view::npos,
                      "a refusal names the file");
        return 0;
    }
    fuzz::require(account.userName.size() <= 31, "a user name the server cannot take is refused");
    const auto values = {&account.userName, &account.password};
    for (const std::string* value : values) {
        fuzz::require(value->find('\n') == std::string::npos, "a value ends at its line feed");
        fuzz::require(bytes.find(*value) != std::string_view::npos, "a value is text of the file");
    }
    if (account.databasePath) {
        fuzz::require(account.databasePath->find('\n') == std::string::npos, "a value ends at its line feed");
        fuzz::require(bytes.find(*account.databasePath) != std::string_view::npos, "a value is text of the file");
    }
    return 0;
}
