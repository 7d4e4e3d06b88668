#!/usr/bin/env bash
# loopback-server.sh start DIR | stop DIR
# A private Firebird server for the tests that cross the network: its own configuration folder,
# security database and lock folder, a free port on 127.0.0.1 and a SYSDBA password made for this
# run. DIR/server.env tells the tests where it is. The alias C:\quivanel\dados\quivanel.bd maps to
# DIR/quivanel.fdb, so the program's own database location works against it.
set -euo pipefail
cmd=$1; dir=$(realpath -m "$2")
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
here=$(cd "$(dirname "$0")" && pwd)

stop() {
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
}

start() {
  stop
  rm -rf "$dir"; mkdir -p "$dir/lock" "$dir/intl"
  for f in plugins UDF firebird.msg lib; do ln -s "$fbroot/$f" "$dir/$f"; done
  cp -L "$fbroot"/intl/* "$dir/intl/"    # the engine does not follow a linked intl folder
  cp -L "$fbroot/plugins.conf" "$dir/"
  cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb"
  port=
  while [ -z "$port" ]; do
    # Below the system's ephemeral ports (32768 on), which the client and the server's event
    # connections take at any moment: a port free when looked at there may be taken before the
    # server binds it.
    candidate=$((20000 + RANDOM % 12000))
    (echo >"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null || port=$candidate
  done
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  cat > "$dir/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
CONF
  cat > "$dir/databases.conf" <<CONF
security.db = $dir/security3.fdb
C:\\quivanel\\dados\\quivanel.bd = $dir/quivanel.fdb
CONF
  export FIREBIRD=$dir FIREBIRD_LOCK=$dir/lock
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
    | isql-fb -q -b "$dir/security3.fdb" -user SYSDBA >/dev/null
  "$here/make-database.sh" "$here/../../db/schema.sql" "$dir/quivanel.fdb"
  setsid /usr/sbin/firebird </dev/null >"$dir/server.log" 2>&1 &
  echo $! > "$dir/pid"
  for _ in $(seq 300); do  # a loaded machine starts it in more than 10 s now and then
    if echo "select 1 from rdb\$database;" | isql-fb -q "127.0.0.1/$port:$dir/quivanel.fdb" \
         -user SYSDBA -password "$password" >/dev/null 2>&1; then
      printf 'QUIVANEL_SERVER_HOST=127.0.0.1/%s\nQUIVANEL_SERVER_PASSWORD=%s\nQUIVANEL_SERVER_DIR=%s\n' \
        "$port" "$password" "$dir" > "$dir/server.env"
      chmod 600 "$dir/server.env"
      return 0
    fi
    sleep 0.1
  done
  echo "the loopback Firebird server did not start; see $dir/server.log" >&2
  stop; exit 1
}

case "$cmd" in start) start;; stop) stop;; *) echo "usage: $0 start|stop DIR" >&2; exit 2;; esac
