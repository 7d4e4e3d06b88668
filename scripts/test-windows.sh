#!/usr/bin/env bash
# Cross-builds for Windows, with Debian's mingw-w64 toolchain, the libraries that need neither
# widgets nor a database (text, os, config and the rules of data/, window/rules/ and signin/) with
# GoogleTest built from Debian's googletest sources, and runs their tests under wine. Extra
# arguments go to CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUIVANEL_WINDOWS_BUILD_DIR:-$root/build-windows}
"$root/scripts/configure.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DQUIVANEL_CORE_ONLY=ON \
  -DQUIVANEL_GTEST_SOURCE_DIR=/usr/src/googletest -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
# The prefix is made once, before the tests start side by side in it. Making it now and then
# fails on a loaded machine ("could not load kernel32.dll"): it is made again from nothing.
prefix=$build/wine-prefix
for attempt in 1 2 3; do
  if "$root/cmake/wine-run.sh" "$prefix" wineboot --init && WINEPREFIX=$prefix /usr/lib/wine/wineserver -w &&
     "$root/cmake/wine-run.sh" "$prefix" cmd /c exit 0; then
    break
  fi
  [ "$attempt" = 3 ] && { echo "test-windows: the wine prefix could not be made" >&2; exit 1; }
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
done
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w  # the prefix's server, when it has ended
