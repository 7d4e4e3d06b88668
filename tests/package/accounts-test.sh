#!/usr/bin/env bash
# accounts-test.sh BUILD_DIR: the package's arrangement for a machine with one account per clerk,
# on the package that package-test.sh built (BUILD_DIR/package), unpacked into a scratch root and
# set up with everything in the program's folder. Against a private loopback server: the account
# file root:quivanel, mode 640; two throwaway accounts in the group quivanel each sign in and
# store a supplier (the row read back from the database); a throwaway account outside the group
# is told that it cannot read the account file, and what to do. Needs root (to make the accounts);
# skipped (77) otherwise. Made accounts, the group when this test made it, the server and the
# display are removed again. Runs of this test on one machine take turns.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || { echo "skipped: making accounts needs root"; exit 77; }
for tool in useradd userdel groupadd setpriv flock Xvfb xdotool isql-fb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
debs=("$build"/package/*.deb)
[ -f "${debs[0]}" ] || fail "no package in $build/package (package-test.sh builds it)"

exec 9>/tmp/quivanel-accounts-test.lock
flock 9

group=quivanel
scratch=$(mktemp -d)
chmod 755 "$scratch"  # the throwaway accounts reach the program through it
users=(); pids=(); made_group=; server=$scratch/server
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  "$source_dir/tests/support/loopback-server.sh" stop "$server" || true
  for user in "${users[@]}"; do  # refused while a process of the account is still ending
    for _ in $(seq 50); do userdel "$user" 2>/dev/null && break; sleep 0.1; done
  done
  [ -z "$made_group" ] || groupdel "$group" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

getent group "$group" >/dev/null || { groupadd --system "$group"; made_group=1; }
# Two clerks in the group, one account outside it; each with a home in the scratch folder.
account() {  # NAME [GROUP]
  useradd --no-create-home --home-dir "$scratch/home-$1" --shell /usr/sbin/nologin --gid nogroup \
          ${2:+--groups "$2"} "$1"
  users+=("$1")
  mkdir "$scratch/home-$1"; chown "$1:nogroup" "$scratch/home-$1"
}
stamp=$$
account "qvt${stamp}a" "$group"; account "qvt${stamp}b" "$group"; account "qvt${stamp}c"

# The database: the demo's users and suppliers, served by a private server.
database=$scratch/quivanel.fdb
"$source_dir/tests/support/make-database.sh" "$source_dir/db/schema.sql" "$database" \
  "$source_dir/db/demo-users.sql" "$source_dir/db/demo-suppliers.sql" >/dev/null
"$source_dir/tests/support/loopback-server.sh" start "$server"
# shellcheck source=/dev/null
. "$server/server.env"
query() { echo "$1" | isql-fb -q -ch WIN1252 -user SYSDBA -password "$QUIVANEL_SERVER_PASSWORD" "$QUIVANEL_SERVER_HOST:$database"; }

# Everything in the program's folder, the account file as the README says.
dpkg-deb -x "${debs[0]}" "$scratch/root"
folder=$scratch/root/opt/quivanel/fornecedores
program=$folder/quivanel-fornecedores
{
  printf '%s %s\r\n' "IP DO SERVIDOR CENTRAL.........................:" "$QUIVANEL_SERVER_HOST"
  grep -v '^IP DO SERVIDOR CENTRAL' "$source_dir/db/demo-QUIVANEL.INI"
} > "$folder/QUIVANEL.INI"
printf 'USUARIO=SYSDBA\r\nSENHA=%s\r\nBANCO=%s\r\n' "$QUIVANEL_SERVER_PASSWORD" "$database" > "$folder/CONEXAO.INI"
chown "root:$group" "$folder/CONEXAO.INI"; chmod 640 "$folder/CONEXAO.INI"

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 & pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# start USER: the program as USER, with the groups the system gives it; sets $program_pid, $window.
start() {
  # No session bus: none is started for the account, to outlive the program.
  HOME=$scratch/home-$1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb setpriv --reuid="$1" --regid=nogroup --init-groups -- "$program" \
    >"$scratch/$1.out" 2>&1 &
  program_pid=$!; pids+=("$program_pid")
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) || true
  [ -n "$window" ] || fail "$1: no window came up ($(cat "$scratch/$1.out"))"
  xdotool windowfocus --sync "$window"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
log_of() { echo "$scratch/home-$1/.local/share/quivanel-fornecedores/erros.log"; }

for clerk in "qvt${stamp}a" "qvt${stamp}b"; do
  start "$clerk"
  sleep 2
  xdotool key ctrl+a type --delay 30 DEMO
  xdotool key Tab type --delay 30 1234
  xdotool key Return
  # Signed in once the caption names the user and the workstation.
  for _ in $(seq 100); do grep -q DEMO <<<"$(xdotool getwindowname "$window")" && break; sleep 0.2; done
  grep -q DEMO <<<"$(xdotool getwindowname "$window")" || fail "$clerk could not sign in: $(xdotool getwindowname "$window")"
  sleep 0.5
  name="Razao Gravada Por $clerk"
  click 210 109                       # the corporate name of the first supplier in trade-name order
  xdotool key ctrl+a type --delay 20 "$name"
  click 219 29                        # the navigator's Gravar
  sleep 1
  click 725 29                        # Sair
  timeout 20 tail --pid="$program_pid" -f /dev/null || fail "$clerk: the program did not end after Sair"
  [ ! -s "$(log_of "$clerk")" ] || fail "$clerk was shown errors: $(iconv -f CP1252 -t UTF-8 "$(log_of "$clerk")")"
  stored=$(query "select count(*) from FORNECED where NOME = '$name';")
  grep -Eq '^ *1 *$' <<<"$stored" || fail "$clerk: the supplier was not stored: $stored"
done

outsider=qvt${stamp}c
start "$outsider"
log=$(log_of "$outsider")
for _ in $(seq 100); do grep -q 'CONEXAO.INI' "$log" 2>/dev/null && break; sleep 0.2; done
told=$(iconv -f CP1252 -t UTF-8 "$log" 2>/dev/null || true)
grep -q "N.o foi poss.vel ler o arquivo $folder/CONEXAO.INI" <<<"$told" || fail "$outsider was not told: $told"
grep -q "grupo $group" <<<"$told" || fail "$outsider was not told to join the group: $told"
! grep -qF "$QUIVANEL_SERVER_PASSWORD" "$scratch"/home-*/.local/share/quivanel-fornecedores/erros.log 2>/dev/null \
  || fail "the database password reached an error log"
echo "accounts ok: two clerks in the group stored a supplier; an account outside it was told it cannot read CONEXAO.INI"
