#!/usr/bin/env bash
# End-to-end runs of the real StubInst under Wine, driven by real X mouse
# clicks and judged by what the windows show. Screenshots of every page
# reached go to WIN32_BUILD/e2e/screenshots.
#
#   run.sh NATIVE_BUILD WIN32_BUILD [CASE...]   the cases in cases/, in the order of their names,
#                                               or those whose name matches one of the patterns
#                                               (a part of the name, or a shell pattern);
#                                               exits non-zero on a failure
#   run.sh NATIVE_BUILD WIN32_BUILD --demo      installs and uninstalls the sample (demo.sh)
#
# Each case starts from a clean state: whatever the one before left running
# is ended and the files it made are removed. The demo's screenshots go to
# WIN32_BUILD/e2e/demo.
# Uses the caller's X display, or runs itself again through
# scripts/with-display.sh on a virtual one; uses its own Wine prefix under
# WIN32_BUILD/e2e and stops its wineserver when done. The last line of its
# output is the summary "e2e: N passed, M failed".
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: run.sh NATIVE_BUILD WIN32_BUILD [--demo | CASE...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ -n "${DISPLAY:-}" ] || exec bash "$root/scripts/with-display.sh" bash "$0" "$@"
virtual=${VARNEL_VIRTUAL_DISPLAY:-}
native=$(cd "$1" && pwd) win32=$(cd "$2" && pwd)
shift 2
demo=
[ "${1:-}" = --demo ] && demo=1

cases=()
for file in "$here"/cases/*.sh; do
  name=$(basename "$file" .sh)
  [ $# -eq 0 ] && cases+=("$file") && continue
  for pattern in "$@"; do
    # shellcheck disable=SC2053  # the pattern is meant to match as one
    [[ $name == *$pattern* ]] && cases+=("$file") && break
  done
done
if [ -z "$demo" ] && [ ${#cases[@]} -eq 0 ]; then
  echo "run.sh: no case matches '$*'; the cases:" >&2
  basename -s .sh "$here"/cases/*.sh >&2
  exit 2
fi

out=$win32/e2e
shots=$out/screenshots
[ -n "$demo" ] && shots=$out/demo
results=$out/results
# A 32-bit Windows unless a case makes a prefix of its own: with wine64
# installed, a new prefix would be 64-bit unless told.
export WINEPREFIX=$out/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$out" "$shots"
rm -f "$shots"/*.png
: >"$results"
. "$here/lib.sh"

cleanup() {
  wineserver -k 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/r:"
  return 0
}
trap cleanup EXIT
setup_failed() {  # MESSAGE
  echo "e2e: $1" >&2
  echo "e2e: 0 passed, 1 failed"
  exit 1
}

i686-w64-mingw32-g++-posix -std=c++20 -O1 -static -I"$root/src" -o "$out/probe.exe" "$here/probe.cpp" ||
  setup_failed "cannot build the probe"
installer=$(bash "$root/scripts/make-sample.sh" "$native" "$win32" "$out/sample" | tail -n 1)
[ -f "$installer" ] || setup_failed "no sample installer"
wineboot -i >/dev/null 2>&1
# A drive without its medium. Wine learns its drives when the prefix's
# services start, so they start again.
ln -sfn /nonexistent-varnel-medium "$WINEPREFIX/dosdevices/r:"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

if [ -n "$demo" ]; then
  . "$here/demo.sh"
  exit $?
fi

for file in "${cases[@]}"; do run_case "$file"; done

echo "screenshots: $shots"
passes=$(grep -c '^pass$' "$results") failures=$(grep -c '^fail$' "$results")
echo "e2e: $passes passed, $failures failed"
[ "$failures" = 0 ]
