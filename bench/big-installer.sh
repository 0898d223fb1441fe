#!/usr/bin/env bash
# Installers of gigabytes with the real stub under Wine, on a virtual display
# of its own, in a Wine prefix of its own. Prints figures; fails only when an
# installation is not byte-exact or a step does not happen.
#
#   bash bench/big-installer.sh [NATIVE_BUILD WIN32_BUILD]   (build/native build/win32)
#
# 1. A 1.5 GB installer (one incompressible file): the time from its start
#    until the wizard shows, the bytes it read by then and its peak memory,
#    three starts in a row.
# 2. The largest product a package counts, 2 GiB - 1 byte in all (Filebytes,
#    which counts the uninstaller's copy too): one incompressible file packed by
#    varnel pack, started, installed through the wizard, compared byte for byte,
#    then removed by its uninstall.exe; peak memory of the installer and the
#    uninstaller, and the bytes the installer read before its wizard showed.
#
# Peak memory is VmHWM of the Linux process running the program, read until it
# ends; bytes read are its rchar in /proc. The window is looked for by
# probe.exe, each look about 0.2 s, so start-up times are upper bounds by that
# much. Needs about 6 GB in VARNEL_BIG_DIR (default /tmp/varnel-big), given back
# at the end, and some minutes.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${VARNEL_VIRTUAL_DISPLAY:-}" ] || exec env -u DISPLAY bash "$root/scripts/with-display.sh" bash "$0" "$@"

native=$(cd "${1:-$root/build/native}" && pwd) win32=$(cd "${2:-$root/build/win32}" && pwd) || exit 1
varnel=$native/builder/varnel
stub=$win32/src/stub/StubInst.exe
for file in "$varnel" "$stub"; do
  [ -f "$file" ] || { echo "no $file: run bash scripts/build.sh --no-sanitize" >&2; exit 1; }
done

work=${VARNEL_BIG_DIR:-/tmp/varnel-big}
. "$root/bench/wine-bench.sh"

stop_wine() {
  local p
  for p in "${started[@]}"; do running "$p" && kill "$p" 2>/dev/null; done
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX/drive_c/e2e" "${work:?}/startup" "$work/largest"
}
trap stop_wine EXIT

# --- measuring -----------------------------------------------------------------------------
read_bytes() { awk '$1 == "rchar:" { print $2 }' "/proc/$1/io" 2>/dev/null; }       # PID

# Starts PATH and waits for its wizard; sets pid, linux (its Linux process),
# watcher (the peak's writer into $out/peak) and shown (seconds to the wizard).
start_measured() {  # PATH PROGRAM_PATTERN
  local t0
  : >"$out/peak"
  t0=$(now)
  start "$1"
  wait_until 10 program_pid "$2" >/dev/null || { echo "  no process of $2" >&2; return 1; }
  linux=$(program_pid "$2")
  watch_peak "$linux" "$out/peak" &
  watcher=$!
  wait_window "$wizard_title" || return 1
  shown=$(seconds_since "$t0")
}
end_measured() {  # ends the program if it still runs; prints its peak
  running "$pid" && kill "$pid"
  wait_until 20 not running "$pid"
  wait "$watcher" 2>/dev/null
  peak_mib "$out/peak"
}

# A manifest for one incompressible file of SIZE bytes in FOLDER/product.
make_product() {  # FOLDER SIZE NAME
  mkdir -p "$1/product"
  head -c "$2" /dev/urandom >"$1/product/big.bin" || return 1
  printf 'The big product.\n' >"$1/about.txt"
  printf 'Free to use for measuring.\n' >"$1/licence.txt"
  printf '%s\n' "AppName=$3" "TargetFolder=\\$3" ExeName=big.bin "ExeShortCut=$3" About=about.txt \
    Licence=licence.txt Product=product >"$1/manifest.txt"
}
pack() {  # FOLDER: prints the seconds varnel pack took
  local t0
  t0=$(now)
  "$varnel" pack "$1/manifest.txt" --stub "$stub" -o "$1/setup.exe" >"$1/pack.log" 2>&1 ||
    { tail -c 300 "$1/pack.log" >&2; return 1; }
  seconds_since "$t0"
}
# Moves FOLDER/setup.exe to C:\e2e\NAME\setup.exe; prints its host path.
place() {  # FOLDER NAME
  local to=$WINEPREFIX/drive_c/e2e/$2
  rm -rf "$to" && mkdir -p "$to" && mv "$1/setup.exe" "$to/setup.exe" && echo "$to/setup.exe"
}
listed() { "$varnel" list "$1" | sed -nE "s/^ *$2[=:] *//p"; }  # INSTALLER KEY

failed=0
fail() { echo "  FAILED: $*" >&2; failed=1; }

# --- 1. start-up of a 1.5 GB installer -------------------------------------------------------
startup_case() {
  local dir=$work/startup path seconds run
  echo "1.5 GB installer: start-up"
  make_product "$dir" 1500000000 "Big Start" || return 1
  seconds=$(pack "$dir") || return 1
  echo "  varnel pack: $seconds s, installer $(mb "$(stat -c %s "$dir/setup.exe")") MB"
  path=$(place "$dir" startup) || return 1
  rm -rf "$dir"
  for run in 1 2 3; do
    start_measured "$path" 'setup\.exe' || { fail "start $run: no wizard"; end_measured >/dev/null; return 1; }
    echo "  start $run: wizard after $shown s, $(mb "$(read_bytes "$linux")") MB read," \
      "peak $(end_measured) MiB"
  done
  rm -rf "$(dirname "$path")"
}

# --- 2. the largest package, installed and uninstalled ----------------------------------------
# The product's size that makes Filebytes exactly 2 GiB - 1: the uninstaller's
# copy counts too, and its control block grows with the digits of the sizes.
largest_size() {  # FOLDER
  local probe=$1/probe limit=2147483647 u filebytes
  make_product "$probe" 1 "Big Round" && pack "$probe" >/dev/null || return 1
  u=$(listed "$probe/setup.exe" UninstallerSize) filebytes=$(listed "$probe/setup.exe" Filebytes)
  rm -rf "$probe"
  # The sizes in f1 and Filebytes both have ten digits then.
  echo $((limit - (u + 10 - 1 + 10 - ${#filebytes})))
}

round_trip_case() {
  local dir=$work/largest size seconds path folder target here t0
  echo "2 GiB - 1 byte in all: install and uninstall"
  size=$(largest_size "$dir") || return 1
  make_product "$dir" "$size" "Big Round" || return 1
  seconds=$(pack "$dir") || return 1
  [ "$(listed "$dir/setup.exe" Filebytes)" = 2147483647 ] || fail "Filebytes is $(listed "$dir/setup.exe" Filebytes)"
  echo "  product $size bytes; varnel pack: $seconds s, installer $(stat -c %s "$dir/setup.exe") bytes"
  path=$(place "$dir" largest) || return 1

  start_measured "$path" 'setup\.exe' || { fail "no wizard"; return 1; }
  echo "  wizard after $shown s, $(mb "$(read_bytes "$linux")") MB read before it"
  to_folder_page || { fail "no Folder page"; return 1; }
  folder=$(text_of labInstallTo)
  target=$(winepath -u "$folder" 2>/dev/null)
  rm -rf "$target"
  t0=$(now)
  click btnGoInstall || return 1
  wait_until 1800 visible tabInstalled || { fail "no Complete page"; return 1; }
  seconds=$(seconds_since "$t0")
  shot largest-complete
  click chkRunProgram && click btnComplete
  wait_until 20 not running "$pid"
  echo "  installed in $seconds s ($(awk -v b="$size" -v s="$seconds" 'BEGIN { printf "%.1f", b / 1e6 / s }') MB/s)," \
    "installer peak $(end_measured) MiB"
  if cmp -s "$dir/product/big.bin" "$target/big.bin"; then echo "  byte-exact: yes"; else fail "big.bin differs"; fi

  here=$target
  start_measured "$here/uninstall.exe" 'uninstall\.exe' || { fail "no uninstaller wizard"; return 1; }
  act wait_visible tabUninstall && click btnUninstall && act wait_text labUninstall2 "Uninstall Complete." ||
    { fail "the uninstall did not complete"; return 1; }
  click btnUninstallExit
  wait_until 20 not running "$pid"
  echo "  uninstaller: wizard after $shown s, peak $(end_measured) MiB"
  if wait_until 20 not test -e "$here"; then echo "  uninstalled: the folder is gone"; else fail "$here stays"; fi
  rm -rf "$dir" "$(dirname "$path")"
}

startup_case || fail "the start-up case stopped"
round_trip_case || fail "the round trip stopped"
echo "screenshots: $shots"
exit "$failed"
