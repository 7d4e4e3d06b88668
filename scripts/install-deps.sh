#!/usr/bin/env bash
# Installs what the build, the demo, the tests and the benchmarks need on Debian 12, from Debian's own packages,
# and the further packages named as arguments (scripts/make-screenshots.sh asks for its own).
set -euo pipefail
packages=(cmake ninja-build g++ make pkg-config qt6-base-dev firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
          libgtest-dev xvfb xauth libqt6sql6-ibase xdotool dpkg-dev clang-14 libclang-rt-14-dev qt6-translations-l10n "$@")
# The Windows cross-build of the rules, run under wine, and the package's lint.
packages+=(g++-mingw-w64-x86-64-posix wine64 googletest lintian)
# The qualification report's test looks at its PDF as a picture and reads its text.
packages+=(poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=; [ "$(id -u)" = 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# The server package's own service is not used: tests start their own server process.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $sudo debconf-set-selections 2>/dev/null || true
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
