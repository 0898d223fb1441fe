#!/usr/bin/env bash
# Start-up of the real stub under Wine: the time from starting an installer
# until its wizard window shows, the median of RUNS starts (9 unless set),
# for each stub given, with the sample product packed onto it. One line per
# stub: its size and the median, lowest and highest time. Starts alternate
# between the stubs, so a busy moment of the machine does not fall on one.
#
#   bench/stub-startup.sh NATIVE_BUILD WIN32_BUILD STUB.exe [STUB.exe...]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: stub-startup.sh NATIVE_BUILD WIN32_BUILD STUB.exe [STUB.exe...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${DISPLAY:-}" ] || exec bash "$root/scripts/with-display.sh" bash "$0" "$@"
native=$(cd "$1" && pwd) win32=$(cd "$2" && pwd)
shift 2
runs=${RUNS:-9}
title="Varnel Installation System"

work=$(mktemp -d /tmp/varnel-startup.XXXXXX)
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX"
wineserver -p  # one server for the whole run, so no start pays for starting it
wineboot -i >/dev/null 2>&1

bash "$root/scripts/make-sample.sh" "$native" "$win32" "$work/sample" >/dev/null
installers=()
for stub in "$@"; do
  made=$work/$((${#installers[@]} + 1))/setup.exe
  mkdir -p "$(dirname "$made")"
  "$native/builder/varnel" pack "$work/sample/sample/manifest.txt" --stub "$stub" -o "$made" -q
  installers+=("$made")
done

now() { echo "${EPOCHREALTIME//[.,]/}"; }  # microseconds
shown() { xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; }
start_once() {  # INSTALLER -> microseconds until its window shows
  local begin pid elapsed
  begin=$(now)
  (cd "$(dirname "$1")" && exec wine "$1") >/dev/null 2>&1 &
  pid=$!
  until shown; do
    kill -0 "$pid" 2>/dev/null || { echo "stub-startup: $1 ended without a window" >&2; exit 1; }
    sleep 0.005
  done
  elapsed=$(($(now) - begin))
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  while shown; do sleep 0.05; done
  echo "$elapsed"
}

start_once "${installers[0]}" >/dev/null  # Wine's own first start is not the stub's
declare -A times
for ((run = 0; run < runs; run++)); do
  for i in "${!installers[@]}"; do times[$i]+="$(start_once "${installers[i]}") "; done
done
for i in "${!installers[@]}"; do
  stub=${*:i+1:1}
  # shellcheck disable=SC2086  # one time per word
  printf '%s\n' ${times[$i]} | sort -n | awk -v stub="$stub" -v size="$(stat -c %s "$stub")" '
    { t[NR] = $1 / 1e6 }
    END { printf "%s: %d bytes, start to window %.3f s (median of %d; %.3f to %.3f)\n",
          stub, size, t[int((NR + 1) / 2)], NR, t[1], t[NR] }'
done
