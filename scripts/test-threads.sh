#!/usr/bin/env bash
# test-threads.sh [all]: the connection's gate and the record sets (a grid painting from one while
# the gate's worker re-reads it) under ThreadSanitizer, in a build folder of their own
# (build-tsan/). With "all", also the data module, the window and the faults between
# workstations: about 5 minutes on 2 cores from nothing against 1.5, too long for the test command,
# which runs the first set. Any report not suppressed fails (tests/tsan/suppressions.txt holds
# what the engine, Qt and D-Bus report of themselves, each with its reason). The program itself,
# run as a child process under signals, is left out: its 5 s promise does not hold at the
# sanitizer's speed. Run by scripts/test.sh; alone, it needs the dependencies installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUIVANEL_TSAN_BUILD_DIR:-$root/build-tsan}
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DQUIVANEL_SANITIZE_THREAD=ON >/dev/null
tests='^(widgets_call_gate|widgets|dataset)_tests$'
if [[ ${1:-} == all ]]; then
  tests='^(widgets_call_gate|widgets|dataset|dataset_server|data_module|supplier_merge|faults_workstations|window_(startup|sign_in|field_entry|search_table|format_batch|accessibility|error_log|stored_data|duplicates|leaving|faults))_tests$'
fi
targets=$(cd "$build" && ctest -N -R "$tests" -FA '.*' | sed -n 's/^ *Test *#[0-9]*: //p')
# shellcheck disable=SC2086 # one target a word
cmake --build "$build" -j "$(nproc)" --target test_template $targets
cd "$build"
# The embedded engine holds more locks at once than the lock-order check can follow.
TSAN_OPTIONS="detect_deadlocks=0 suppressions=$root/tests/tsan/suppressions.txt" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -R "$tests"
