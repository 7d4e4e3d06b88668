#!/usr/bin/env bash
# package-flags.sh: prints, one a line, the CMake arguments that give a build Debian's build flags
# and its whole hardening, as the package is built with. The source folder maps to "." in the
# debugging information, so they are the same wherever the tree lies.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
echo "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
echo "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
