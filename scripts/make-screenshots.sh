#!/usr/bin/env bash
# Makes the README's pictures again: builds the program, lays out a demo installation of its own,
# runs it under an Xvfb of its own, drives it with xdotool and saves with ImageMagick's import
# into docs/: sign-in-panel.png, editing-panel.png, validation-box.png, ie-refusal.png,
# search-panel.png, table-panel.png, nfe-import.png, history-panel.png, documents-panel.png,
# qualification-panel.png, qualification-report.png (the report's first page) and, on a demo
# database with duplicates, duplicates-panel.png; and the dialogs the program opens, dialog-*.png,
# not shown in the README. The program runs under the locale of a fresh installation, C.UTF-8. The places
# clicked are those of the window's own layout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" imagemagick poppler-utils
build=${QUIVANEL_BUILD_DIR:-$root/build}
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target quivanel-fornecedores

scratch=$(mktemp -d)
pids=()
cleanup() {  # the program before its display
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
"$root/scripts/make-demo.sh" "$build/app/quivanel-fornecedores" "$scratch/demo"

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The program's error log, if anything goes wrong, stays in the scratch folder.
# The locale of a fresh installation, C.UTF-8: the program speaks Portuguese all the same. The
# program's folder is its working folder, where the export's file dialog opens.
launch() { (cd "$(dirname "$1")" && exec env -u LC_ALL LANG=C.UTF-8 XDG_DATA_HOME="$scratch/data" QT_QPA_PLATFORM=xcb "$1") & program=$!; }
launch "$scratch/demo/quivanel-fornecedores"
pids+=("$program")
window=$(timeout 30 xdotool search --sync --onlyvisible --name "QUIVANEL" | head -n 1)
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

mkdir -p "$root/docs"
# The window's area of the screen, so that a box over it is in the picture too.
shot() {
  sleep 1
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$root/docs/$1.png"
  echo "docs/$1.png"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
# The message box is a window of its own: wait for it and answer it.
# A box or dialog that took the focus: pictured, then answered with a key (Return unless given).
answer_focused() {
  shot "$1"
  xdotool key "${2:-Return}"
  sleep 0.5
}
answer_box() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
  shot "$2"
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
}

# Sign-in panel: the name typed over the account's, then the password.
sleep 1
xdotool key ctrl+a type --delay 50 DEMO
xdotool key Tab type --delay 50 1234
shot sign-in-panel
xdotool key Return

# Editing panel on the first supplier in trade-name order.
shot editing-panel

# Validation box: the corporate name cleared, then stored with the navigator's Gravar button.
click 210 109
xdotool key ctrl+a BackSpace
click 219 29
answer_box "VALIDANDO DADOS" validation-box
click 247 29  # the navigator's Cancelar: the supplier as it was

# The I.E refused by the state's rule: a São Paulo number with its last digit changed.
click 430 341  # "Estado"
xdotool key ctrl+a type --delay 50 SP
click 300 515  # "I.E"
xdotool key ctrl+a type --delay 50 110.042.490.115
click 219 29
answer_box "VALIDANDO DADOS" ie-refusal
click 247 29

# Search panel ("&Pesquisa"), with a few letters typed; Esc ends the search.
click 354 29
xdotool type --delay 80 "Ba"
shot search-panel
xdotool key Escape
sleep 0.5

# Table panel ("&Tabela").
click 479 29
shot table-panel

# The dialogs the export opens, named dialog-*.png (not shown in the README): the file dialog on
# the program's folder (a folder and an earlier export in it), the closing message, the question
# before replacing a file, the file dialog's menu, and the error report of a file that cannot be
# written.
mkdir -p "$scratch/demo/exportados"
click 621 85  # "Exportar"
answer_focused dialog-export-file
answer_focused dialog-exported
click 621 85
xdotool key Return
answer_focused dialog-export-replace Escape
xdotool mousemove --window "$window" 400 260 click 3
answer_focused dialog-export-menu Escape
xdotool key alt+n ctrl+a type --delay 20 faltando/fornecedores.csv  # a folder that is not there
xdotool key Return
answer_focused dialog-error-report

# "Voltar"; the navigator's delete asks first (declined); a corporate name cleared and "&Sair":
# after the validation box the leaving question, "Não" keeping the edit.
click 717 85
click 161 29  # the navigator's Excluir
answer_focused dialog-delete Escape
click 210 109
xdotool key ctrl+a BackSpace
click 725 29
answer_box "VALIDANDO DADOS" dialog-validation
answer_focused dialog-leaving
click 247 29  # the navigator's Cancelar

# "Importar NF-e" with the demo's invoice of supplier 0008, its path typed into the file dialog;
# the dialog of differences is cancelled with Esc.
click 474 100
timeout 10 xdotool search --sync --onlyvisible --name "Importar NF-e" >/dev/null
sleep 0.5
xdotool type --delay 10 "$(ls "$scratch"/demo/notas-fiscais/*66619345000136*-nfe.xml)"
sleep 1
xdotool key Escape  # the completer's list of matching names, not the dialog
sleep 0.3
xdotool key Return
shot nfe-import
xdotool key Escape
sleep 0.5

# "Historico" on the same supplier (the demo's history of 0008), then "Voltar".
click 724 100
shot history-panel
click 717 85

# "Documentos" of the same supplier (the demo's 0008: its health licence expired, the notice red
# under the navigator), then Esc.
click 474 218
timeout 10 xdotool search --sync --onlyvisible --name "Documentos do fornecedor" >/dev/null
shot documents-panel
xdotool key Escape
sleep 0.5

# "Qualificacao": every supplier worst first; then "Relatorio", the pharmacy typed into the box
# asked the first time and the file's path into the file dialog; its first page as a picture.
click 610 218
timeout 10 xdotool search --sync --onlyvisible --name "Qualifica" >/dev/null
shot qualification-panel
click 628 22  # "Relatorio"
timeout 10 xdotool search --sync --onlyvisible --name "Dados da farm" >/dev/null
sleep 0.5
xdotool type --delay 20 "Farmacia de Manipulacao Exemplo"
xdotool key Tab
xdotool type --delay 20 "11.222.333/0001-81"
xdotool key Return
timeout 10 xdotool search --sync --onlyvisible --name "Relat" >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 10 "$scratch/qualificacao.pdf"
sleep 1
xdotool key Return
sleep 1
xdotool key Return  # the message saying where the report went
sleep 0.5
xdotool key Escape
sleep 0.5
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$scratch/qualificacao.pdf" "$root/docs/qualification-report"
echo docs/qualification-report.png

# "&Sair": the program ends as a user ends it.
click 725 29
timeout 10 tail --pid="$program" -f /dev/null

# The duplicates panel, on a demo database of its own with db/demo-duplicates.sql added, so that
# the pictures above keep the plain demo data.
mkdir -p "$scratch/duplicates"
"$root/tests/support/make-database.sh" "$root/db/schema.sql" "$scratch/duplicates/quivanel.fdb" "$root/db/indexes.sql" \
  "$root/db/demo-suppliers.sql" "$root/db/demo-users.sql" "$root/db/demo-duplicates.sql" >/dev/null
"$root/scripts/make-demo.sh" "$build/app/quivanel-fornecedores" "$scratch/duplicates"
launch "$scratch/duplicates/quivanel-fornecedores"
pids+=("$program")
window=$(timeout 30 xdotool search --sync --onlyvisible --name "QUIVANEL" | head -n 1)
xdotool windowfocus --sync "$window"
sleep 1
xdotool key ctrl+a type --delay 50 DEMO
xdotool key Tab type --delay 50 1234
xdotool key Return
sleep 1
click 610 100  # "Duplicados"
click 91 523   # "Manter este" on the first supplier
click 500 173  # the second supplier of its group, then End to its counts
xdotool key End
shot duplicates-panel
click 269 523  # "Juntar ao mantido": the confirmation, declined
answer_focused dialog-merge Escape
click 621 85   # "Exportar": the file dialog, closed
answer_focused dialog-export-duplicates Escape
click 717 85   # "Voltar"
click 725 29
timeout 10 tail --pid="$program" -f /dev/null
