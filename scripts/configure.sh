#!/usr/bin/env bash
# configure.sh BUILD_DIR [CMAKE_ARGS...]: configures the tree in BUILD_DIR, with Ninja where it
# is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
generator=$(command -v ninja >/dev/null && echo Ninja || echo 'Unix Makefiles')
cmake -S "$root" -B "$build" -G "$generator" "$@"
