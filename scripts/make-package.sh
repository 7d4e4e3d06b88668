#!/usr/bin/env bash
# make-package.sh BUILD_DIR [OUTPUT_DIR]: makes the Debian package of a build that is already
# built (in OUTPUT_DIR, BUILD_DIR unless given), checks it with lintian and prints the package's
# path last. Only what the install rules name goes in, whatever else the build holds.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "${2:-$1}")
mkdir -p "$out"
rm -f "$out"/*.deb
(cd "$build" && cpack -G DEB -B "$out" >&2)
deb=$(ls "$out"/*.deb)
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error -I "$deb" >&2
echo "$deb"
