#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on a demo database of its own
# (embedded engine: no server needed). Sign in as DEMO with the password 1234.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${QUIVANEL_BUILD_DIR:-$root/build}
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target quivanel-fornecedores
demo=${QUIVANEL_DEMO_DIR:-$root/demo}
"$root/scripts/make-demo.sh" "$build/app/quivanel-fornecedores" "$demo"
exec "$demo/quivanel-fornecedores"
