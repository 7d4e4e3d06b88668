#!/usr/bin/env bash
# The connection's gate, the record sets, the data module and the window under ThreadSanitizer, in
# a build folder of their own (build-tsan/): the window paints from the record sets while the
# gate's worker reads for them. Any report not suppressed fails (tests/tsan/suppressions.txt holds
# what the engine, Qt and D-Bus report of themselves, each with its reason). The program itself,
# run as a child process under signals, is left out: its 5 s promise does not hold at the
# sanitizer's speed. Run by scripts/test.sh; alone, it needs the dependencies installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUIVANEL_TSAN_BUILD_DIR:-$root/build-tsan}
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DQUIVANEL_SANITIZE_THREAD=ON >/dev/null
tests='^(widgets_call_gate|widgets|dataset|dataset_server|data_module|supplier_merge|faults_workstations|window_(startup|sign_in|field_entry|search_table|format_batch|accessibility|error_log|stored_data|duplicates|leaving|faults))_tests$'
targets=$(cd "$build" && ctest -N -R "$tests" -FA '.*' | sed -n 's/^ *Test *#[0-9]*: //p')
# shellcheck disable=SC2086 # one target a word
cmake --build "$build" -j "$(nproc)" --target test_template $targets
# The embedded engine holds more locks at once than the lock-order check can follow.
cd "$build"
TSAN_OPTIONS="detect_deadlocks=0 suppressions=$root/tests/tsan/suppressions.txt" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -R "$tests"
