#!/usr/bin/env bash
# make-demo.sh PROGRAM FOLDER: lays out a demo installation in FOLDER: the program, its
# QUIVANEL.INI, a CONEXAO.INI readable by its owner only, a fresh demo database with about
# twenty suppliers and the demo user, and in notas-fiscais/ two invoices to import ("Importar
# NF-e"): one of the demo supplier 0008 with data of its own, one of a supplier not in the demo.
# The register's own tables (db/historico.sql) are installed, with a short history of 0008 and a
# few documents (db/demo-documents.sql: one expired, one about to expire, one missing) in a new
# database. An existing demo database is kept, and the tables installed in it when missing.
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
    "$root/db/indexes.sql" "$root/db/historico.sql" "$root/db/demo-suppliers.sql" "$root/db/demo-users.sql" \
    "$root/db/demo-history.sql" "$root/db/demo-documents.sql" >/dev/null
else
  # As support installs it; it keeps what is there.
  isql-fb -q -b -ch WIN1252 -i "$root/db/historico.sql" "$demo/quivanel.fdb" >/dev/null \
    || echo "make-demo: the history's tables could not be installed in $demo/quivanel.fdb (is the demo running?)" >&2
fi
umask 077
printf 'USUARIO=\nSENHA=\nBANCO=%s\n' "$demo/quivanel.fdb" > "$demo/CONEXAO.INI"
chmod 600 "$demo/CONEXAO.INI"
