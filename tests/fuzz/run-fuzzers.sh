#!/usr/bin/env bash
# run-fuzzers.sh [SECONDS]: builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in a build folder of their own and runs them side by side, each
# for SECONDS (20 unless given), starting from its seed corpus. New inputs go to a working copy of
# the corpus, never into the source tree; a crashing input is kept in the build folder and named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-20}
build=${QUIVANEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
clang=$(command -v clang++-14 || command -v clang++)

mkdir -p "$build"
cmake -S "$root" -B "$build" -G "$(command -v ninja >/dev/null && echo Ninja || echo 'Unix Makefiles')" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" -DQUIVANEL_FUZZ=ON -DQUIVANEL_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target fuzzers -j "$(nproc)"

runs=$build/fuzz-runs
rm -rf "$runs"; mkdir -p "$runs"
names=()
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  names+=("$name")
  mkdir -p "$runs/$name/corpus" "$runs/$name/crashes"
  cp "$seeds"/* "$runs/$name/corpus/"
  ( cd "$runs/$name"
    status=0
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
      -artifact_prefix="$runs/$name/crashes/" -print_final_stats=1 corpus >log 2>&1 || status=$?
    echo "$status" >status ) &
done
wait

failed=0
for name in "${names[@]}"; do
  log=$runs/$name/log
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$(cat "$runs/$name/status")" = 0 ]; then
    printf 'fuzz %-16s %10s runs in %ss, no failure\n' "$name" "${runs_done:-?}" "$seconds"
  else
    failed=$((failed + 1))
    printf 'fuzz %-16s FAILED; input kept in %s\n' "$name" "$runs/$name/crashes" >&2
    tail -40 "$log" >&2
  fi
done
echo "fuzz: $((${#names[@]} - failed)) passed, $failed failed"
[ "$failed" = 0 ]
