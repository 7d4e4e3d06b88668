#pragma once
// The names and separators that differ between the systems the program is built for. The rules
// that build paths take them as a parameter, so that both sets are tested wherever the tests run;
// kThisPlatform is the one the program uses.
#include <string_view>

namespace quivanel::os {

struct PlatformNames {
    char separator;                     // closes a folder in a path
    std::string_view clientLibrary;     // the database client, found by the system's library search
    std::string_view clientInFolder;    // the same library's file inside a named folder
};

inline constexpr PlatformNames kWindowsNames{'\\', "gds32.dll", "GDS32.DLL"};
inline constexpr PlatformNames kUnixNames{'/', "libfbclient.so.2", "libfbclient.so.2"};

#ifdef _WIN32
inline constexpr const PlatformNames& kThisPlatform = kWindowsNames;
#else
inline constexpr const PlatformNames& kThisPlatform = kUnixNames;
#endif

}  // namespace quivanel::os
