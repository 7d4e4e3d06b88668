#!/usr/bin/env bash
# build-package.sh [BUILD_DIR] [CMAKE_ARGS...]: builds the Debian package with Debian's build flags
# and hardening, without the tests or the benchmarks (so without GoogleTest), in BUILD_DIR
# (build-package/ unless given), checks it with lintian and prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}"); shift $(( $# > 0 ? 1 : 0 ))
cd "$root"  # the flags map the source folder to "."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DQUIVANEL_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@" >&2
# The build's output goes to standard error: a compiler error stays in sight, the package's path
# stays the one line on standard output.
cmake --build "$build" -j "$(nproc)" >&2
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(ls "$build"/*.deb)
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error -I "$deb" >&2
echo "$deb"
