#include "platform/os/file_privacy.h"

namespace quivanel::os {

bool readableByOwnerOnly(const std::filesystem::path& file) {
#ifdef _WIN32
    (void)file;
    return true;  // protected by the folder's access list instead
#else
    namespace fs = std::filesystem;
    const fs::perms p = fs::status(file).permissions();
    return (p & (fs::perms::group_read | fs::perms::others_read)) == fs::perms::none;
#endif
}

}  // namespace quivanel::os
