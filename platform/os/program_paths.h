#pragma once
// Where the suite's files lie. On Windows the suite keeps its fixed folder c:\quivanel\; where
// there is no such folder, the program's own folder plays its part.
#include <filesystem>
#include <string>

namespace quivanel::os {

// The folder of the running executable, ending in the path separator.
std::string programFolder();

// The suite's fixed folder, ending in the path separator.
std::string suiteFolder();

// The name of the account logged on to the operating system; empty when the system gives none.
std::string accountName();

}  // namespace quivanel::os
