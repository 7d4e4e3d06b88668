#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (embedded databases and a
# loopback Firebird server that the run starts and stops itself).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${QUIVANEL_BUILD_DIR:-$root/build}
# With the package's own build flags: the package test makes the package of this build instead of
# building it again.
flags=$("$root/scripts/package-flags.sh")
mapfile -t package_flags <<<"$flags"
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIVANEL_BENCHMARKS=ON "${package_flags[@]}"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The unit tests without a window again, under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of their own. The window tests are left out: building the widget layer with
# the sanitizers takes longer than all the rest together. Unoptimised: with the sanitizers, -O2
# takes five times as long to compile.
sanitized=${QUIVANEL_SANITIZE_BUILD_DIR:-$root/build-asan}
"$root/scripts/configure.sh" "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DQUIVANEL_SANITIZE=ON >/dev/null
window_tests='^(window|widgets)_'
unit_tests=$(cd "$sanitized" && ctest -N -L gtest -E "$window_tests" -FA '.*' | sed -n 's/^ *Test *#[0-9]*: //p')
# shellcheck disable=SC2086 # one target a word
cmake --build "$sanitized" -j "$(nproc)" --target test_template $unit_tests
(cd "$sanitized" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
   ctest --output-on-failure -j "$(nproc)" --timeout 600 -L gtest -E "$window_tests")

# The gate and the record sets under ThreadSanitizer (scripts/test-threads.sh all: more).
"$root/scripts/test-threads.sh"

# The rules and platform pieces built for Windows, their tests run under wine.
"$root/scripts/test-windows.sh"

# Bad input: each fuzz target for a bounded time.
QUIVANEL_FUZZ_BUILD_DIR=${QUIVANEL_FUZZ_BUILD_DIR:-$root/build-fuzz} "$root/tests/fuzz/run-fuzzers.sh" 20
