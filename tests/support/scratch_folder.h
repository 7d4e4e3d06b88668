#pragma once
// A fresh folder under the system's temporary folder, on every system the rules are built for
// (mkdtemp is POSIX only).
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quivanel::fixtures {

inline std::filesystem::path makeScratchFolder(std::string_view prefix) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("no scratch folder could be made");
}

}  // namespace quivanel::fixtures
