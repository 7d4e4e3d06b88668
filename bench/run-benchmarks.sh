#!/usr/bin/env bash
# Builds and runs every benchmark in bench/, each on an embedded database and over the network
# through a private loopback Firebird server that this script starts and stops. The build folder
# is $QUIVANEL_BUILD_DIR, or build/ at the top of the tree. Fails when any benchmark failed or was
# over its limit, after running them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${QUIVANEL_BUILD_DIR:-$root/build}
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIVANEL_BENCHMARKS=ON >/dev/null
# Every executable bench/CMakeLists.txt declares is a benchmark.
mapfile -t benchmarks < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*\).*/\1/p' "$root/bench/CMakeLists.txt")
cmake --build "$build" -j "$(nproc)" --target test_template "${benchmarks[@]}"

server=$(mktemp -d)
trap '"$root/tests/support/loopback-server.sh" stop "$server"; rm -rf "$server"' EXIT
"$root/tests/support/loopback-server.sh" start "$server"
# shellcheck source=/dev/null
. "$server/server.env"

status=0
for b in "${benchmarks[@]}"; do
  echo "== $b"
  "$build/bench/$b" "$build/test-template.fdb" "$QUIVANEL_SERVER_HOST" "$QUIVANEL_SERVER_PASSWORD" || status=1
done
exit $status
