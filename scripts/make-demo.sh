#!/usr/bin/env bash
# make-demo.sh PROGRAM FOLDER: lays out a demo installation in FOLDER: the program, its
# QUIVANEL.INI, a CONEXAO.INI readable by its owner only, a fresh demo database with about
# twenty suppliers and the demo user, and in notas-fiscais/ two invoices to import ("Importar
# NF-e"): one of the demo supplier 0008 with data of its own, one of a supplier not in the demo.
# An existing demo database is kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1; demo=$(realpath -m "$2")
mkdir -p "$demo"
cp "$program" "$demo/"
cp "$root/db/demo-QUIVANEL.INI" "$demo/QUIVANEL.INI"
mkdir -p "$demo/notas-fiscais"
cp "$root"/db/demo-nfe/*.xml "$demo/notas-fiscais/"
if [ ! -f "$demo/quivanel.fdb" ]; then
  "$root/tests/support/make-database.sh" "$root/db/schema.sql" "$demo/quivanel.fdb" \
    "$root/db/indexes.sql" "$root/db/demo-suppliers.sql" "$root/db/demo-users.sql" >/dev/null
fi
umask 077
printf 'USUARIO=\nSENHA=\nBANCO=%s\n' "$demo/quivanel.fdb" > "$demo/CONEXAO.INI"
chmod 600 "$demo/CONEXAO.INI"
