#!/usr/bin/env bash
# package-test.sh BUILD_DIR: builds the Debian package of the build folder, unpacks it into a
# scratch root and checks it as an installation would meet it: the files in their places and no
# live configuration among them, the dependencies declared, every library of the installed program
# found, and the program starting under Xvfb as far as its missing-QUIVANEL.INI message (there is
# none beside it), captioned with the application's title and answered with Return, after which
# it ends with exit code 0.
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

package=quivanel-fornecedores
folder=opt/quivanel/fornecedores
root=$scratch/root

for tool in cpack dpkg-deb ldd xvfb-run xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

if ! timeout 240 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack did not build the package"
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# Declared dependencies.
[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libfbclient2 qt6-translations-l10n; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q firebird3.0-server-core <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "firebird3.0-server-core not recommended"

# Files in place.
dpkg-deb -x "$deb" "$root"
program=$root/$folder/$package
[ -x "$program" ] || fail "no program at /$folder/$package"
[ "$(ls "$root/$folder")" = "$package" ] || fail "the program folder holds more than the program: $(ls "$root/$folder")"
desktop=$root/usr/share/applications/$package.desktop
icon=$root/usr/share/icons/hicolor/scalable/apps/$package.svg
examples=$root/usr/share/doc/$package/examples
for file in "$desktop" "$icon" "$examples/QUIVANEL.INI" "$examples/CONEXAO.INI"; do
  [ -s "$file" ] || fail "missing ${file#"$root"}"
done
live=$(find "$root" \( -iname QUIVANEL.INI -o -iname CONEXAO.INI \) -not -path "$examples/*")
[ -z "$live" ] || fail "live configuration files in the package: $live"
grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
for entry in "Type=Application" "Name=Cadastro de Fornecedores" "Exec=/$folder/$package" "Icon=$package"; do
  grep -qx "$entry" "$desktop" || fail "desktop entry lacks '$entry'"
done
grep -Eq '^Categories=(.*;)?Office;' "$desktop" || fail "desktop entry not in the Office category"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi

# Libraries: those the program links, and the database client it loads at run time.
libraries=$(ldd "$program")
if grep -q 'not found' <<<"$libraries"; then fail "libraries not found: $(grep 'not found' <<<"$libraries")"; fi
grep -q libQt6Widgets <<<"$libraries" || fail "the program does not link Qt 6 Widgets"
grep -q 'libfbclient\.so\.2 ' <<<"$(/sbin/ldconfig -p)" || fail "libfbclient.so.2 is not installed"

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
status=0
timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$scratch/answer.sh" "$program" || status=$?
[ "$status" -eq 0 ] || fail "the installed program did not show its message and end with 0 (exit code $status)"
echo "package ok: $(basename "$deb")"
