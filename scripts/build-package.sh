#!/usr/bin/env bash
# build-package.sh [BUILD_DIR] [CMAKE_ARGS...]: builds the Debian package with Debian's build flags
# and hardening, without the tests or the benchmarks (so without GoogleTest), in BUILD_DIR
# (build-package/ unless given), checks it with lintian and prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}"); shift $(( $# > 0 ? 1 : 0 ))
package_flags=$("$root/scripts/package-flags.sh")
mapfile -t flags <<<"$package_flags"
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DQUIVANEL_BENCHMARKS=OFF \
  "${flags[@]}" "$@" >&2
# The build's output goes to standard error: a compiler error stays in sight, the package's path
# stays the one line on standard output.
cmake --build "$build" -j "$(nproc)" >&2
"$root/scripts/make-package.sh" "$build"
