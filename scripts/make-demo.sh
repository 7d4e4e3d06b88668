#!/usr/bin/env bash
# make-demo.sh PROGRAM FOLDER: lays out a demo installation in FOLDER: the program, its
# QUIVANEL.INI, a CONEXAO.INI readable by its owner only, and a fresh demo database with about
# twenty suppliers and the demo user. An existing demo database is kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1; demo=$(realpath -m "$2")
mkdir -p "$demo"
cp "$program" "$demo/"
cp "$root/db/demo-QUIVANEL.INI" "$demo/QUIVANEL.INI"
if [ ! -f "$demo/quivanel.fdb" ]; then
  "$root/tests/support/make-database.sh" "$root/db/schema.sql" "$demo/quivanel.fdb" \
    "$root/db/indexes.sql" "$root/db/demo-suppliers.sql" "$root/db/demo-users.sql" >/dev/null
fi
umask 077
printf 'USUARIO=\nSENHA=\nBANCO=%s\n' "$demo/quivanel.fdb" > "$demo/CONEXAO.INI"
chmod 600 "$demo/CONEXAO.INI"
