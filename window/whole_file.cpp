#include "window/whole_file.h"

#include <fstream>
#include <system_error>

namespace quivanel::window {

bool writeWholeFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write) {
    std::filesystem::path temporary = file;
    temporary += ".gravando";
    std::error_code ignored;
    auto discard = [&] { std::filesystem::remove(temporary, ignored); };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        try {
            write(out);
        } catch (...) {
            out.close();
            discard();
            throw;
        }
        out.close();
        if (!out) {
            discard();
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, file, renamed);
    if (renamed) discard();
    return !renamed;
}

}  // namespace quivanel::window
