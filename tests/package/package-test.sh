#!/usr/bin/env bash
# package-test.sh BUILD_DIR: the Debian package as the README builds it (Debian's build flags and
# hardening, no tests, no benchmarks, lintian without errors), in BUILD_DIR/package. When BUILD_DIR
# itself was built with the package's flags (the test command's build is), the package is made from
# it rather than built a second time, and the package's configuration is checked to need no
# GoogleTest; otherwise scripts/build-package.sh builds it. The package is unpacked into a scratch
# root and checked as an installation would meet it: the files in their places and no live
# configuration among them, the Debian files, the hardening, the dependencies declared, the group
# made at installation, every library of the installed program found, the program starting under
# Xvfb as far as its missing-QUIVANEL.INI message (there is none beside it nor in /etc/opt),
# captioned with the application's title and answered with Return, after which it ends with exit
# code 0; and, installed by dpkg into a root of its own, purged with the set-up's configuration.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

package=quivanel-fornecedores
folder=opt/quivanel/fornecedores
config=etc/opt/quivanel/fornecedores
root=$scratch/root

for tool in cpack dpkg-deb dpkg-buildflags lintian readelf ldd xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
package_flags=$("$here/../../scripts/package-flags.sh")
built_flags=$(printf -- '-DCMAKE_CXX_FLAGS=%s\n-DCMAKE_EXE_LINKER_FLAGS=%s' "$(cached CMAKE_CXX_FLAGS)" \
                "$(cached CMAKE_EXE_LINKER_FLAGS)")
if [ "$built_flags" = "$package_flags" ]; then
  made=$(timeout 120 "$here/../../scripts/make-package.sh" "$build" "$build/package" 2>"$scratch/build.log") \
    || { cat "$scratch/build.log" >&2; fail "scripts/make-package.sh did not make a package that lintian accepts"; }
  echo "$made" >>"$scratch/build.log"
  # The package's own configuration, as if GoogleTest were not installed: no tests, no benchmarks.
  "$here/../../scripts/configure.sh" "$scratch/configured" -DBUILD_TESTING=OFF -DQUIVANEL_BENCHMARKS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/configure.log" 2>&1 \
    || { cat "$scratch/configure.log" >&2; fail "the package's configuration needs GoogleTest"; }
  configured=$scratch/configured
else
  # The package build must not need GoogleTest: configured as if it were not installed.
  launcher=$(cached CMAKE_CXX_COMPILER_LAUNCHER)
  if ! timeout 400 "$here/../../scripts/build-package.sh" "$build/package" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
         ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log" >&2
    fail "scripts/build-package.sh did not build a package that lintian accepts"
  fi
  configured=$build/package
fi
deb=$(tail -n 1 "$scratch/build.log")
[ -f "$deb" ] || fail "no package: $deb"
[ -z "$(cd "$configured" && ctest -N | grep 'Test *#')" ] || fail "the package build has tests"
[ ! -d "$configured/bench" ] || fail "the package build has benchmarks"
# Lintian flagged no missing hardening.
hardening=$(grep -E '^[EWI]: .*hardening-' "$scratch/build.log" || true)
[ -z "$hardening" ] || fail "lintian: $hardening"
# Overridden: the add-on's folders, the first version closing no Debian bug, the Portuguese texts
# read as English misspellings, and the database script in the database's character set; nothing
# else, and no other warning or note left.
lintian --show-overrides "$deb" 2>/dev/null | grep '^O:' \
  | grep -Ev ' (dir-or-file-in-opt|dir-or-file-in-etc-opt|initial-upload-closes-no-bugs|spelling-error-in-binary|national-encoding) ' \
  && fail "lintian tags overridden beyond those of packaging/debian/lintian-overrides"
remaining=$(grep -E '^[WI]: ' "$scratch/build.log" || true)
[ -z "$remaining" ] || fail "lintian: $remaining"

# Declared dependencies.
[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libfbclient2 adduser qt6-translations-l10n; do  # adduser: addgroup
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q firebird3.0-server-core <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "firebird3.0-server-core not recommended"

# Files in place.
dpkg-deb -x "$deb" "$root"
program=$root/$folder/$package
[ -x "$program" ] || fail "no program at /$folder/$package"
# Beside the program, only the script that support runs to install the register's own tables.
[ "$(ls "$root/$folder" | tr '\n' ' ')" = "db $package " ] || fail "the program folder holds more than the program and db/: $(ls "$root/$folder")"
[ "$(ls "$root/$folder/db")" = "historico.sql" ] || fail "db/ holds more or less than historico.sql: $(ls "$root/$folder/db")"
cmp -s "$here/../../db/historico.sql" "$root/$folder/db/historico.sql" || fail "db/historico.sql is not the source tree's"
desktop=$root/usr/share/applications/$package.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/$package.svg
doc=$root/usr/share/doc/$package
for file in "$desktop" "$icon" "$root/$config/QUIVANEL.INI.exemplo" "$root/$config/CONEXAO.INI.exemplo" \
            "$doc/copyright" "$doc/changelog.Debian.gz"; do
  [ -s "$file" ] || fail "missing ${file#"$root"}"
done
live=$(find "$root" \( -iname QUIVANEL.INI -o -iname CONEXAO.INI \))
[ -z "$live" ] || fail "live configuration files in the package: $live"
dpkg-deb -e "$deb" "$scratch/control"
for example in QUIVANEL.INI.exemplo CONEXAO.INI.exemplo; do
  grep -qx "/$config/$example" "$scratch/control/conffiles" || fail "/$config/$example is no conffile"
done
version=$(dpkg-deb -f "$deb" Version)
[ "$(zcat "$doc/changelog.Debian.gz" | head -n 1)" = "$package ($version) stable; urgency=medium" ] \
  || fail "the changelog's last entry is not version $version"
grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
for entry in "Type=Application" "Name=Cadastro de Fornecedores" "Exec=/$folder/$package" "Icon=$package"; do
  grep -qx "$entry" "$desktop" || fail "desktop entry lacks '$entry'"
done
grep -Eq '^Categories=(.*;)?Office;' "$desktop" || fail "desktop entry not in the Office category"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi

# Installing makes the system group of the program's users (addgroup itself stands in here).
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "$@" > "%s/addgroup.args"\n' "$scratch" > "$scratch/bin/addgroup"
chmod +x "$scratch/bin/addgroup"
PATH=$scratch/bin:$PATH sh "$scratch/control/postinst" configure
[ "$(cat "$scratch/addgroup.args")" = "--system --quiet quivanel" ] || fail "postinst: addgroup $(cat "$scratch/addgroup.args")"

# Hardening: read-only relocations bound at start, and the checked forms of the C library's functions.
grep -q 'BIND_NOW' <<<"$(readelf -d "$program")" || fail "the program is not linked with -z now"
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$program")" || fail "the program is not linked with -z relro"
grep -Eq '__[a-z]+_chk@' <<<"$(readelf --dyn-syms -W "$program")" || fail "the program was not built with _FORTIFY_SOURCE"

# Libraries: those the program links, and the database client it loads at run time.
libraries=$(ldd "$program")
if grep -q 'not found' <<<"$libraries"; then fail "libraries not found: $(grep 'not found' <<<"$libraries")"; fi
grep -q libQt6Widgets <<<"$libraries" || fail "the program does not link Qt 6 Widgets"
grep -q 'libfbclient\.so\.2 ' <<<"$(/sbin/ldconfig -p)" || fail "libfbclient.so.2 is not installed"

# Purge: dpkg installs the package into a root of its own, its maintainer scripts run on that root
# through DPKG_ROOT (with addgroup, delgroup and groupdel standing in); the set-up's files and one
# of the administrator's own lie beside the examples. Purging removes the set-up's files, names
# them, keeps the administrator's file with its folder, and leaves the group; purged again without
# that file, nothing of the configuration folder is left.
for tool in delgroup groupdel; do cp "$scratch/bin/addgroup" "$scratch/bin/$tool"; done
dpkg_root=$scratch/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status" "$dpkg_root/var/lib/dpkg/available"
as_root=(); [ "$(id -u)" = 0 ] || as_root=(--force-not-root)
in_root() {
  PATH=$scratch/bin:$PATH dpkg --root="$dpkg_root" --force-script-chrootless --force-depends "${as_root[@]}" "$@" 2>&1
}
purged=$dpkg_root/$config
setup_files=(CONEXAO.INI QUIVANEL.INI CaminhoGDS.txt)
for own in notas.txt ""; do
  rm -f "$scratch/addgroup.args"
  in_root --install "$deb" >"$scratch/dpkg.log" || { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the package"; }
  for file in "${setup_files[@]}" $own; do echo x >"$purged/$file"; done
  in_root --purge "$package" >"$scratch/dpkg.log" || { cat "$scratch/dpkg.log" >&2; fail "dpkg could not purge the package"; }
  for file in "${setup_files[@]}"; do
    [ ! -e "$purged/$file" ] || fail "purge left /$config/$file"
    grep -qF "removido $purged/$file" "$scratch/dpkg.log" || fail "purge did not say it removed $file: $(cat "$scratch/dpkg.log")"
  done
  grep -q 'grupo do sistema quivanel fica' "$scratch/dpkg.log" || fail "purge did not say the group stays"
  [ "$(cat "$scratch/addgroup.args")" = "--system --quiet quivanel" ] || fail "purge touched the group: $(cat "$scratch/addgroup.args")"
  if [ -n "$own" ]; then
    [ "$(ls "$purged")" = "$own" ] || fail "purge removed the administrator's file or kept others: $(ls "$purged")"
    rm "$purged/$own"
  else
    [ ! -e "$dpkg_root/etc/opt/quivanel" ] || fail "purge left /etc/opt/quivanel: $(find "$dpkg_root/etc/opt/quivanel")"
  fi
done

# Start: the message box must be up, the program waiting on it, until Return is pressed.
cat >"$scratch/answer.sh" <<'EOF'
#!/usr/bin/env bash
set -u
QT_QPA_PLATFORM=xcb "$1" & program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
[ -n "$window" ] || { echo "no window came up" >&2; kill "$program"; exit 101; }
name=$(xdotool getwindowname "$window")
[ "$name" = "Cadastro de Fornecedores" ] || { echo "unexpected window '$name'" >&2; kill "$program"; exit 102; }
sleep 0.5
kill -0 "$program" 2>/dev/null || { echo "the program ended before the answer" >&2; exit 103; }
xdotool windowfocus --sync "$window" key Return
wait "$program"
EOF
chmod +x "$scratch/answer.sh"
if [ -e "/$config/QUIVANEL.INI" ]; then
  echo "package ok: $(basename "$deb") (start not tried: this machine has /$config/QUIVANEL.INI)"
  exit 0
fi
status=0
timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$scratch/answer.sh" "$program" || status=$?
[ "$status" -eq 0 ] || fail "the installed program did not show its message and end with 0 (exit code $status)"
echo "package ok: $(basename "$deb")"
