#!/usr/bin/env bash
# make-database.sh SCHEMA OUT [EXTRA.sql ...]: creates the database file OUT through the embedded
# engine, then runs the schema and any further scripts in it (Windows-1252 text).
set -euo pipefail
schema=$1; out=$2; shift 2
rm -f "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
  printf "SET SQL DIALECT 3;\nSET NAMES WIN1252;\nCREATE DATABASE '%s' DEFAULT CHARACTER SET WIN1252;\n" "$out"
  cat "$schema"
  for extra in "$@"; do cat "$extra"; done
} > "$script"
# From a file, not standard input: isql's line editor drops bytes that are not valid in the locale.
isql-fb -q -b -ch WIN1252 -i "$script"
