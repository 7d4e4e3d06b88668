#include "bench/history_copy.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace quivanel::bench {
namespace {

// The database file of `settings`, on this machine ("host/port:path" or a path).
fs::path fileOf(const fb::ConnectionSettings& settings) {
    const auto colon = settings.database.find(':');
    return colon == std::string::npos || colon == 0 ? settings.database : settings.database.substr(colon + 1);
}

}  // namespace

void installHistory(const fs::path& database) {
    const std::string command = "isql-fb -q -b -ch WIN1252 -i '" + std::string(QUIVANEL_HISTORY_SQL) + "' '" +
                                database.string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("db/historico.sql did not install");
}

fb::ConnectionSettings withHistory(const fb::ConnectionSettings& settings) {
    const fs::path original = fileOf(settings), copy = original.parent_path() / "bench-historico.fdb";
    if (!fs::exists(copy)) {
        fs::copy_file(original, copy);
        installHistory(copy);
    }
    fb::ConnectionSettings s = settings;
    s.database = settings.database.substr(0, settings.database.size() - original.string().size()) + copy.string();
    return s;
}

}  // namespace quivanel::bench
