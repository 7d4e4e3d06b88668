#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]: runs a Windows program under Debian's 64-bit wine in the
# wine prefix PREFIX, made on first use, quietly and away from any display.
set -euo pipefail
export WINEPREFIX=$1; shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="  # no .NET or HTML engine to offer
unset DISPLAY
exec /usr/lib/wine/wine64 "$@"
