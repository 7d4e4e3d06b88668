#include "platform/os/program_paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace quivanel::os {

std::string programFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
#endif
}

std::string configurationFolderOf(const std::string& programFolder, const std::string& systemFolder) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(programFolder) / "QUIVANEL.INI", ec) ? programFolder
                                                                                            : systemFolder;
}

std::string configurationFolder() {
#ifdef _WIN32
    return programFolder();
#else
    return configurationFolderOf(programFolder(), kSystemConfigurationFolder);
#endif
}

std::string suiteFolder() {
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
