#!/usr/bin/env bash
# check-layers-test.sh: scripts/check-layers.sh on a small tree of four libraries (text_rules <-
# name_rules in window/rules/ <- data_module <- supplier_panels in window/), once as it is, which
# must pass, and once with each kind of fault planted, which must fail naming it.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

make_tree() {  # make_tree CASE: the tree and its graph, running one way, in $work/CASE
  local t=$work/$1
  mkdir -p "$t"/{app,config,signin,data,window/rules,platform/{text,os,firebird,dataset}} "$t/build"
  printf '#pragma once\n' > "$t/platform/text/casing.h"
  printf '#include "platform/text/casing.h"\n' > "$t/platform/text/casing.cpp"
  printf '#pragma once\n#include <string>\n' > "$t/window/rules/name_rules.h"
  printf '#include "window/rules/name_rules.h"\n#include "platform/text/casing.h"\n' > "$t/window/rules/name_rules.cpp"
  printf '#pragma once\n' > "$t/data/udm.h"
  printf '#include "data/udm.h"\n#include "window/rules/name_rules.h"\n' > "$t/data/udm.cpp"
  # A record set's read, in a transaction it begins and commits itself.
  printf 'void read(fb::Connection& c) {\n    fb::Transaction transaction = c.startTransaction();\n    transaction.commit();\n}\n' \
    > "$t/platform/dataset/provider.cpp"
  printf '#pragma once\n#include <QFrame>\n' > "$t/window/table_panel.h"
  printf '#include "window/table_panel.h"\n#include "data/udm.h"\n' > "$t/window/table_panel.cpp"
  cat > "$t/build/layer-graph.txt" <<'GRAPH'
lib text_rules
source text_rules platform/text/casing.cpp
lib name_rules
link name_rules text_rules
source name_rules window/rules/name_rules.cpp
lib data_module
link data_module name_rules
source data_module data/udm.cpp
lib supplier_panels
link supplier_panels data_module
source supplier_panels window/table_panel.cpp
GRAPH
}

failures=0
# expect CASE STATUS TEXT: the check on tree CASE ends with STATUS and says TEXT.
expect() {
  local status=0
  "$check" "$work/$1/build" "$work/$1" > "$work/$1.out" 2>&1 || status=$?
  if [ "$status" != "$2" ] || ! grep -qF -- "$3" "$work/$1.out"; then
    echo "FAIL $1: expected status $2 and \"$3\", got $status:"; sed 's/^/  /' "$work/$1.out"; failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

make_tree clean
expect clean 0 "run one way"

make_tree upward_include  # the data module reaching up into a panel
printf '#include "window/table_panel.h"\n' >> "$work/upward_include/data/udm.cpp"
expect upward_include 1 "data/udm.cpp (data_module) includes window/table_panel.h (supplier_panels), which it does not link"

make_tree qt_in_rules  # a rule of window/rules/ taking a widgets header
printf '#include <QLineEdit>\n' >> "$work/qt_in_rules/window/rules/name_rules.h"
expect qt_in_rules 1 "window/rules/name_rules.h:3:#include <QLineEdit>"

make_tree link_cycle
echo "link name_rules data_module" >> "$work/link_cycle/build/layer-graph.txt"
expect link_cycle 1 "the link graph has a cycle"

make_tree include_cycle  # two headers of one library including each other
printf '#include "data/udm.h"\n' > "$work/include_cycle/data/udm_parts.h"
printf '#include "data/udm_parts.h"\n' >> "$work/include_cycle/data/udm.h"
expect include_cycle 1 "the include graph has a cycle"

make_tree foreign_commit  # a record set committing the transaction its caller gave it
printf 'void apply(fb::Transaction& given) {\n    given.commit();\n}\n' >> "$work/foreign_commit/platform/dataset/provider.cpp"
expect foreign_commit 1 "platform/dataset/provider.cpp:6 ends a transaction it did not begin"

make_tree foreign_rollback  # the same, rolled back by taking it over
printf 'void apply(fb::Transaction& given) {\n    fb::Transaction refused(std::move(given));\n}\n' \
  >> "$work/foreign_rollback/platform/dataset/provider.cpp"
expect foreign_rollback 1 "platform/dataset/provider.cpp:6 takes over a transaction it was given"

exit $((failures > 0))
