/*
 * Finds the program's folders from the running executable and the account name from the system. On
 * Unix the configuration folder depends on where QUIVANEL.INI is found, and the suite's folder
 * follows it; on Windows the two are independent.
 */
#include "platform/os/program_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace quivanel::os {

std::filesystem::path programFolder() {
#ifdef _WIN32
    // The wide form, which holds every letter a folder's name may have.
    std::wstring path(MAX_PATH, L'\0');
    DWORD n;
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and so on, until it fits.
    while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    // Appending an empty part gives the path its closing separator.
    return std::filesystem::path(path).parent_path() / "";
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return exe.parent_path() / "";
#endif
}

std::filesystem::path configurationFolderOf(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& systemFolder) {
    std::error_code ec;
    // An error while looking counts as not found and gives systemFolder.
    return std::filesystem::exists(programFolder / "QUIVANEL.INI", ec) ? programFolder : systemFolder;
}

std::filesystem::path configurationFolder() {
#ifdef _WIN32
    return programFolder();
#else
    return configurationFolderOf(programFolder(), kSystemConfigurationFolder);
#endif
}

std::filesystem::path suiteFolder() {
#ifdef _WIN32
    return "c:\\quivanel\\";
#else
    return configurationFolder();
#endif
}

std::string accountName() {
#ifdef _WIN32
    char buffer[50];
    DWORD size = sizeof buffer;
    if (!GetUserNameA(buffer, &size)) return {};
    return std::string(buffer);
#else
    // The effective user, as the system knows it; at most 49 characters like the Windows buffer.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return std::string(pw->pw_name).substr(0, 49);
    return {};
#endif
}

}  // namespace quivanel::os
