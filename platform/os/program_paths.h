#pragma once
// Where the suite's files lie. On Windows QUIVANEL.INI lies beside the program and the suite keeps
// its fixed folder c:\quivanel\. An installed Unix program keeps its configuration in the
// system's folder for add-on packages, unless its own folder holds it (a demo, or a Windows-style
// installation with everything in one folder); that folder then plays the part of the suite's.
#include <filesystem>
#include <string>

namespace quivanel::os {

// Folders are paths: on Windows wide, so that they hold any letter.

// The folder of the running executable, ending in the path separator.
std::filesystem::path programFolder();

// Where an installed program's configuration lies when its own folder holds none.
inline constexpr const char* kSystemConfigurationFolder = "/etc/opt/quivanel/fornecedores/";

// `programFolder` when it holds QUIVANEL.INI, otherwise `systemFolder`.
std::filesystem::path configurationFolderOf(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& systemFolder);

// The folder QUIVANEL.INI is read from, ending in the path separator: on Windows the program's
// folder, elsewhere configurationFolderOf(programFolder(), kSystemConfigurationFolder).
std::filesystem::path configurationFolder();

// The suite's fixed folder (the client-library location file, the database account), ending in
// the path separator: c:\quivanel\ on Windows, elsewhere the configuration folder.
std::filesystem::path suiteFolder();

// The name of the account logged on to the operating system; empty when the system gives none.
std::string accountName();

}  // namespace quivanel::os
