// The client-library location file as any program may have written it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/location_rules.h"
#include "tests/fuzz/fuzz_check.h"

using namespace quivanel;

namespace {

// One file rewritten for every input and removed when the run ends; in memory where the system
// has such a folder, because ext4 flushes a file that is truncated and written again, which would
// make each run a disk write.
struct InputFile {
    std::filesystem::path path;
    InputFile() {
        const std::filesystem::path memory = "/dev/shm";
        const auto folder = std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        path = folder / ("quivanel-fuzz-location-" + std::to_string(getpid()) + ".txt");
    }
    ~InputFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    const std::filesystem::path& file = input.path;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<std::string> line = data::readFirstLine(file);
    fuzz::require(line.has_value(), "an existing file has a first line");
    fuzz::require(line->size() <= data::kFolderCapacity, "the first line is cut to the folder's capacity");
    fuzz::require(line->find('\n') == std::string::npos, "the first line ends at its line feed");

    for (const os::PlatformNames* names : {&os::kUnixNames, &os::kWindowsNames}) {
        const std::string library = data::vendorLibFromFirstLine(*line, *names);
        fuzz::require(library.ends_with(line->empty() ? names->clientLibrary : names->clientInFolder),
                      "the library is the client library's file");
        fuzz::require(library.size() <= data::kFolderCapacity + names->clientInFolder.size(),
                      "the folder holds at most its capacity");
    }
    return 0;
}
