#!/usr/bin/env bash
# Runs an installer under Wine in the project's prefix and saves a screenshot of
# its window as OUTPUT/wizard.png once it shows. On a virtual display (Xvfb) it
# then ends the installer; on a real display it waits until you close it.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: run-installer.sh INSTALLER OUTPUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
installer=$1 out=$2
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix} WINEDEBUG=-all
mkdir -p "$out"

"$root/scripts/wine-run.sh" "$installer" &
wine_pid=$!
window=""
for _ in $(seq 120); do
  window=$(xdotool search --name '^Installer$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$wine_pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$window" ]; then
  echo "run-installer: no installer window appeared" >&2
  wineserver -k 2>/dev/null || true
  exit 1
fi
sleep 2  # let it paint
import -window root "$out/wizard.png"
echo "screenshot: $out/wizard.png"
if [ -n "${VARNEL_VIRTUAL_DISPLAY:-}" ]; then
  wineserver -k 2>/dev/null || true
else
  wait "$wine_pid" || true
fi
