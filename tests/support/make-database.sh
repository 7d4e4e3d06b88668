#!/usr/bin/env bash
# make-database.sh SCHEMA OUT [EXTRA.sql ...]: creates the database file OUT through the embedded
# engine, then runs the schema and any further scripts in it.
set -euo pipefail
schema=$1; out=$2; shift 2
rm -f "$out"
{
  printf "SET SQL DIALECT 3;\nSET NAMES WIN1252;\nCREATE DATABASE '%s' DEFAULT CHARACTER SET WIN1252;\n" "$out"
  cat "$schema"
  for extra in "$@"; do cat "$extra"; done
} | isql-fb -q -b -ch WIN1252
