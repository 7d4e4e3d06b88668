#!/usr/bin/env bash
# check-layers.sh BUILD_DIR [SOURCE_DIR]: fails when the program's libraries stop running one way.
#  - the link graph of the program's libraries (BUILD_DIR/layer-graph.txt, written at configure
#    time) has no cycle;
#  - the include graph of the program's files has no cycle;
#  - every include of a program header is of a library the includer links, directly or not
#    (an include that runs back up a layer, or sideways past the link graph, is reported);
#  - the folders below the widgets (the rules of window/rules/, data/, config/ and the platform's
#    os, firebird and dataset layers) include no Qt header;
#  - the record sets' layer (platform/dataset) commits or rolls back only a transaction it began
#    itself (`fb::Transaction NAME = ...startTransaction(...)` in the same file), and never takes
#    over one it was given (`fb::Transaction NAME(std::move(...))`): a store's transaction has one
#    owner, above it.
# A header belongs to the library that compiles its .cpp; a header without one belongs to its
# folder, and any library of that folder may be the one linked.
set -euo pipefail
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
graph=$(realpath -m "$1")/layer-graph.txt
[ -f "$graph" ] || { echo "check-layers: $graph is missing; configure the build first" >&2; exit 2; }
cd "$root"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Files of the program and their includes of program files: "includer included".
files=$(find app config data signin window platform -name '*.cpp' -o -name '*.h' | sort)
for f in $files; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | while read -r inc; do
    if [ -f "$(dirname "$f")/$inc" ]; then echo "$f $(dirname "$f")/$inc"
    elif [ -f "$inc" ]; then echo "$f $inc"; fi
  done
done > "$work/includes"

status=0
awk '$1 == "link" { print $2, $3 }' "$graph" > "$work/links"
for kind in links includes; do
  if ! tsort "$work/$kind" >/dev/null 2>"$work/loop"; then
    echo "check-layers: the ${kind%s} graph has a cycle:" >&2; sed 's/^tsort: /  /' "$work/loop" >&2; status=1
  fi
done

awk -v graph="$graph" '
  function dirOf(p) { sub(/\/[^\/]*$/, "", p); return p }
  function stem(p) { sub(/\.[^.\/]*$/, "", p); return p }
  function reaches(a, b,    k, n, i, seen, stack, top, d) {   # a links b, directly or not
    if (a == b) return 1
    top = 0; stack[++top] = a; seen[a] = 1
    while (top > 0) {
      n = stack[top--]
      for (i = 1; i <= ndeps[n]; i++) {
        d = deps[n, i]
        if (d == b) return 1
        if (!(d in seen)) { seen[d] = 1; stack[++top] = d }
      }
    }
    return 0
  }
  # Libraries a file belongs to, space separated: its own or its folder'\''s.
  function owners(f,    s) {
    s = stem(f)
    if ((s ".cpp") in lib) return lib[s ".cpp"]
    return folderLibs[dirOf(f)]
  }
  BEGIN {
    while ((getline line < graph) > 0) {
      split(line, w, " ")
      if (w[1] == "link") deps[w[2], ++ndeps[w[2]]] = w[3]
      if (w[1] == "source") {
        lib[w[3]] = w[2]
        if (index(" " folderLibs[dirOf(w[3])] " ", " " w[2] " ") == 0)
          folderLibs[dirOf(w[3])] = folderLibs[dirOf(w[3])] (folderLibs[dirOf(w[3])] == "" ? "" : " ") w[2]
      }
    }
  }
  {
    nf = split(owners($1), from, " "); nt = split(owners($2), to, " ")
    if (nf == 0 || nt == 0) next
    ok = 0
    for (i = 1; i <= nf && !ok; i++) for (j = 1; j <= nt && !ok; j++) if (reaches(from[i], to[j])) ok = 1
    if (!ok) { printf "check-layers: %s (%s) includes %s (%s), which it does not link\n", $1, owners($1), $2, owners($2) > "/dev/stderr"; bad = 1 }
  }
  END { exit bad }
' "$work/includes" || status=1

# Qt's headers are no program files, so the graphs above do not see them.
qt_free="window/rules data config platform/os platform/firebird platform/dataset"
# shellcheck disable=SC2086 # one folder a word
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' $qt_free --include='*.cpp' --include='*.h' > "$work/qt"; then
  echo "check-layers: a folder without widgets includes Qt:" >&2; sed 's/^/  /' "$work/qt" >&2; status=1
fi

# shellcheck disable=SC2016 # awk's own variables
if ! awk '
  FNR == 1 { delete begun }
  match($0, /fb::Transaction[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*(=|\()[^;]*startTransaction\(/) {
    name = $0; sub(/.*fb::Transaction[[:space:]]+/, "", name); sub(/[^A-Za-z0-9_].*/, "", name); begun[name] = 1
  }
  /fb::Transaction[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[({][[:space:]]*std::move\(/ {
    printf "check-layers: %s:%d takes over a transaction it was given:\n  %s\n", FILENAME, FNR, $0 > "/dev/stderr"; bad = 1
  }
  {
    line = $0
    while (match(line, /[A-Za-z_][A-Za-z0-9_>.-]*[.>](commit|rollback)\(/)) {
      call = substr(line, RSTART, RLENGTH); line = substr(line, RSTART + RLENGTH)
      name = call; sub(/(\.|->)(commit|rollback)\($/, "", name)
      if (!(name in begun)) {
        printf "check-layers: %s:%d ends a transaction it did not begin:\n  %s\n", FILENAME, FNR, $0 > "/dev/stderr"; bad = 1
      }
    }
  }
  END { exit bad }
' platform/dataset/*.cpp; then status=1; fi

[ $status -eq 0 ] && echo "check-layers: $(wc -l < "$work/links") links and $(wc -l < "$work/includes") includes run one way"
exit $status
