#!/usr/bin/env bash
# Installs the two benchmark products with the real installer under Wine and
# prints how long it took, how fast that is and how much memory the stub held,
# beside two baselines measured in the same run: `varnel extract` of the same
# installer natively, and a comparable NSIS installer (install-bench.nsi) run
# silently under Wine.
#
#   bash bench/install-bench.sh [small|large|all|many]
#
# "many" is the product of 100,000 small files (make-many-files.sh), where the
# cost per file decides; it takes minutes, so "all" leaves it out.
# VARNEL_BENCH_STUB names another stub to install with (an older build, to
# compare with); VARNEL_BENCH_OURS_ONLY=1 leaves out the two baselines, for
# alternating runs of two stubs. Needs the build trees of `bash scripts/build.sh --no-sanitize` and makensis
# (scripts/setup.sh). The payloads come from make-payloads.sh (VARNEL_PAYLOADS,
# by default /work/shared/bench/make-payloads.sh) and are made once into
# VARNEL_BENCH_DIR (default /tmp/varnel-bench), where the run keeps its own
# Wine prefix. It runs on a virtual display of its own.
#
# Our time runs from the Install Now click until the Complete page shows; the
# page is looked for by probe.exe, each look about 0.2 s, so the time is an
# upper bound by that much. The NSIS time runs from its start until its process
# ends, Wine's start-up of a process included; the same NSIS installer around
# one byte, timed alike, shows that fixed part. Then both run silently (/S),
# whole process against whole process, in VARNEL_BENCH_SILENT_PAIRS (3)
# alternating pairs, and the medians are compared. Peak memory is VmHWM of the Linux process running the
# installer, read until it ends. Each installed folder is compared with the
# product byte for byte; a mismatch fails the run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${VARNEL_VIRTUAL_DISPLAY:-}" ] || exec env -u DISPLAY bash "$root/scripts/with-display.sh" bash "$0" "$@"

which=${1:-all}
case $which in
  small | large | many) products=("$which") ;;
  all) products=(small large) ;;
  *) echo "usage: install-bench.sh [small|large|all|many]" >&2; exit 2 ;;
esac

varnel=$root/build/native/builder/varnel
stub=${VARNEL_BENCH_STUB:-$root/build/win32/src/stub/StubInst.exe}
for file in "$varnel" "$stub"; do
  [ -f "$file" ] || { echo "no $file: run bash scripts/build.sh --no-sanitize" >&2; exit 1; }
done
command -v makensis >/dev/null || { echo "no makensis: run bash scripts/setup.sh" >&2; exit 1; }

work=${VARNEL_BENCH_DIR:-/tmp/varnel-bench}
payloads=$work/payloads
mkdir -p "$work"
if [ ! -f "$payloads/made" ]; then
  bash "${VARNEL_PAYLOADS:-/work/shared/bench/make-payloads.sh}" "$payloads" || exit 1
  touch "$payloads/made"
fi
if [ "$which" = many ] && [ ! -f "$payloads/many.made" ]; then
  bash "$root/bench/make-many-files.sh" "$payloads" || exit 1
  touch "$payloads/many.made"
fi

. "$root/bench/wine-bench.sh"

installs=$WINEPREFIX/drive_c/varnel-bench
stop_wine() {
  local p
  for p in "${started[@]}"; do running "$p" && kill "$p" 2>/dev/null; done
  wineserver -k 2>/dev/null
  rm -rf "$installs" "$WINEPREFIX/drive_c/e2e"
}
trap stop_wine EXIT

mkdir -p "$installs"

# --- measuring ------------------------------------------------------------------------
# Ours or NSIS's setup.exe, whichever runs.
installer_pid() { program_pid 'setup\.exe'; }

# Starts watch_peak on the installer's process once it is there, unless
# LAUNCHED (the process that becomes it) ends first; sets watcher.
watch_installer() {  # LAUNCHED FILE
  local p
  : >"$2"
  watcher=
  wait_until 10 found_or_ended "$1" || { echo "  no setup.exe process of our prefix" >&2; return 1; }
  p=$(installer_pid) || return 0
  watch_peak "$p" "$2" &
  watcher=$!
}
found_or_ended() { installer_pid >/dev/null || ! running "$1"; }  # LAUNCHED

same_files() {  # PRODUCT INSTALLED EXTRA...: the product's bytes, and nothing but EXTRA beside them
  local product=$1 installed=$2 name extra=()
  shift 2
  for name in "$@"; do extra+=(-x "$name"); done
  diff -rq "${extra[@]}" "$product" "$installed" >"$out/diff" 2>&1 && echo yes && return 0
  echo "NO"
  sed 's/^/    /' "$out/diff" | head -n 5 >&2
  return 1
}

# --- one product --------------------------------------------------------------------
# Each step fills fields of the product's rows: field[KIND.NAME].
declare -A field
f() { echo "${field[$1]:--}"; }  # KIND.NAME, "-" when not measured
windows_exe() { local exe=${field[$1.exe]}; echo "${exe//\//\\}"; }  # KIND

pack_ours() {  # KIND
  local kind=$1 dir=$out/$1 t0
  mkdir -p "$dir"
  printf 'The %s benchmark product.\n' "$kind" >"$dir/about.txt"
  printf 'Free to use for measuring.\n' >"$dir/licence.txt"
  printf '%s\n' "AppName=Bench $kind" "TargetFolder=\\Bench $kind" "ExeName=$(windows_exe "$kind")" \
    "ExeShortCut=Bench $kind" About=about.txt Licence=licence.txt "Product=$payloads/$kind" >"$dir/manifest.txt"
  t0=$(now)
  "$varnel" pack "$dir/manifest.txt" --stub "$stub" -o "$dir/setup.exe" 2>"$dir/pack.log" ||
    { tail -c 300 "$dir/pack.log" >&2; return 1; }
  field[$kind.pack]=$(seconds_since "$t0")
  field[$kind.size]=$(stat -c %s "$dir/setup.exe")
  echo "  varnel pack: $(f "$kind.pack") s, $(mb "$(f "$kind.size")") MB"
}

extract_natively() {  # KIND
  local kind=$1 dir=$out/$1/extract t0
  sync
  t0=$(now)
  "$varnel" extract "$out/$kind/setup.exe" "$dir" >/dev/null 2>&1 || { echo "  varnel extract failed" >&2; return 1; }
  field[$kind.extract]=$(seconds_since "$t0")
  field[$kind.extract_ok]=$(same_files "$payloads/$kind" "$dir")
  echo "  varnel extract: $(f "$kind.extract") s, byte-exact: $(f "$kind.extract_ok")"
  rm -rf "$dir"
}

# Until the Complete page shows; false when the installer ends or time runs
# out without it. The looks follow each other without a pause.
wait_complete() {
  local deadline=$(($(now) + 1800 * 1000000))
  until visible tabInstalled; do
    running "$pid" || { echo "  the installer ended before its Complete page" >&2; return 1; }
    (($(now) < deadline)) || { echo "  no Complete page after 30 minutes" >&2; return 1; }
  done
}

install_ours() {  # KIND: through the wizard, with real clicks
  local kind=$1 path folder target t0
  path=$(place_installer "$kind" "$out/$kind/setup.exe") || return 1
  t0=$(now)
  start "$path"
  watch_installer "$pid" "$out/peak" || return 1
  wait_window "$wizard_title" || return 1
  field[$kind.window]=$(seconds_since "$t0")
  to_folder_page || return 1
  folder=$(text_of labInstallTo)
  target=$(winepath -u "$folder" 2>/dev/null) && [ -n "$target" ] || { echo "  no host path for $folder" >&2; return 1; }
  rm -rf "$target"  # left by an earlier run, it would bring a question first
  act pointer_to control "$wizard_title" btnGoInstall || return 1
  sync
  t0=$(now)
  xdotool click 1
  wait_complete || return 1
  field[$kind.ours]=$(seconds_since "$t0")
  shot "$kind-complete"
  kill "$pid"
  wait_until 10 not running "$pid"
  [ -z "$watcher" ] || wait "$watcher"
  field[$kind.ours_peak]=$(peak_mib "$out/peak")
  field[$kind.ours_ok]=$(same_files "$payloads/$kind" "$target" uninstall.exe "Bench $kind.ilg")
  echo "  ours: wizard shown $(f "$kind.window") s after start; Install Now to Complete $(f "$kind.ours") s" \
    "into $folder, byte-exact: $(f "$kind.ours_ok")"
  rm -rf "$target" "$WINEPREFIX/drive_c/e2e"
}

pack_nsis() {  # KIND NAME PRODUCT_FOLDER: makes $installs/NAME-setup.exe
  makensis -V2 -DNAME="Bench $2" -DPRODUCT="$3" -DEXE="$(windows_exe "$1")" -DOUTFILE="$installs/$2-setup.exe" \
    "$root/bench/install-bench.nsi" >"$out/makensis.log" 2>&1 || { tail -n 5 "$out/makensis.log" >&2; return 1; }
}

run_silently() {  # NAME: $installs/NAME-setup.exe, ours or NSIS's, silently into C:\varnel-bench\NAME;
                  # prints its seconds, its peak goes to $out/peak
  local t0 launched status
  sync
  t0=$(now)
  (cd "$installs" && exec wine "$1-setup.exe" /S "/D=C:\\varnel-bench\\$1") >/dev/null 2>&1 &
  launched=$!
  watch_installer "$launched" "$out/peak" || return 1
  wait "$launched"
  status=$?
  seconds_since "$t0"
  [ -z "$watcher" ] || wait "$watcher"
  [ "$status" = 0 ] || { echo "  $1-setup.exe exited with $status" >&2; return 1; }
}

install_nsis() {  # KIND
  local kind=$1 one=$out/$1/one-byte t0
  t0=$(now)
  pack_nsis "$kind" "$kind" "$payloads/$kind" || return 1
  field[$kind.nsis_size]=$(stat -c %s "$installs/$kind-setup.exe")
  echo "  makensis: $(seconds_since "$t0") s, $(mb "$(f "$kind.nsis_size")") MB"
  # The same installer around one byte: the part of every NSIS time that is
  # not the product (Wine starting a process, the uninstaller, the shortcuts).
  mkdir -p "$(dirname "$one/${field[$kind.exe]}")" && printf x >"$one/${field[$kind.exe]}"
  pack_nsis "$kind" "$kind-one-byte" "$one" || return 1
  field[$kind.nsis_base]=$(run_silently "$kind-one-byte") || return 1
  field[$kind.nsis]=$(run_silently "$kind") || return 1
  field[$kind.nsis_peak]=$(peak_mib "$out/peak")
  field[$kind.nsis_ok]=$(same_files "$payloads/$kind" "$installs/$kind" uninstall.exe)
  echo "  NSIS: start to end $(f "$kind.nsis") s (the one-byte installer: $(f "$kind.nsis_base") s)," \
    "byte-exact: $(f "$kind.nsis_ok")"
  rm -rf "${installs:?}/$kind"
}

# Our uninstaller, silently: the seconds until its process ends, the walk of
# the log included; the removal batch's own work after it is not counted.
uninstall_silently() {  # NAME: installed by run_silently
  local t0 status
  t0=$(now)
  (cd "$installs/$1" && exec wine uninstall.exe /S) >/dev/null 2>&1
  status=$?
  seconds_since "$t0"
  [ "$status" = 0 ] || { echo "  the uninstaller exited with $status" >&2; return 1; }
  [ -z "$(find "$installs/$1" -mindepth 1 -maxdepth 1 ! -name uninstall.exe)" ] ||
    { echo "  the uninstaller left more than itself" >&2; return 1; }
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Both installers silently, whole process against whole process (Wine
# starting each included), in alternating pairs so that the machine's load
# falls on both alike: the median of each.
silent_pairs() {  # KIND
  local kind=$1 i seconds ours=() nsis=()
  cp "$out/$kind/setup.exe" "$installs/ours-$kind-setup.exe"
  for ((i = 0; i < ${VARNEL_BENCH_SILENT_PAIRS:-3}; i++)); do
    seconds=$(run_silently "ours-$kind") || return 1
    ours+=("$seconds")
    field[$kind.silent_ok]=$(same_files "$payloads/$kind" "$installs/ours-$kind" uninstall.exe "Bench $kind.ilg")
    ((i > 0)) || field[$kind.uninstall]=$(uninstall_silently "ours-$kind") || return 1
    rm -rf "${installs:?}/ours-$kind"
    seconds=$(run_silently "$kind") || return 1
    nsis+=("$seconds")
    rm -rf "${installs:?}/$kind"
  done
  field[$kind.silent_ours]=$(median "${ours[@]}")
  field[$kind.silent_nsis]=$(median "${nsis[@]}")
  echo "  silent, whole process, ${#ours[@]} alternating pairs: ours ${ours[*]} s, NSIS ${nsis[*]} s," \
    "byte-exact: $(f "$kind.silent_ok")"
  rm -rf "$installs/ours-$kind-setup.exe" "$installs/$kind"-*
}

# --- the table --------------------------------------------------------------------------
rate() { awk -v b="$1" -v s="$2" 'BEGIN { if (s + 0 > 0) printf "%.1f", b / 1e6 / s; else print "-" }'; }  # BYTES SECONDS
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }

row() { printf '%-7s %-13s %9s %9s %9s %10s %13s\n' "$@"; }
table() {
  local kind bytes ours nsis extract
  echo
  row product measure ours NSIS extract ours/NSIS ours/extract
  for kind in "${products[@]}"; do
    bytes=${field[$kind.bytes]}
    row "$kind" "installer MB" "$(mb "$(f "$kind.size")")" "$(mb "$(f "$kind.nsis_size")")" - \
      "$(ratio "$(f "$kind.size")" "$(f "$kind.nsis_size")")" -
    ours=$(f "$kind.ours") nsis=$(f "$kind.nsis") extract=$(f "$kind.extract")
    row "$kind" "install s" "$ours" "$nsis" "$extract" "$(ratio "$ours" "$nsis")" "$(ratio "$ours" "$extract")"
    row "$kind" "silent s" "$(f "$kind.silent_ours")" "$(f "$kind.silent_nsis")" - \
      "$(ratio "$(f "$kind.silent_ours")" "$(f "$kind.silent_nsis")")" -
    row "$kind" "uninstall s" "$(f "$kind.uninstall")" - - - -
    ours=$(rate "$bytes" "$ours") nsis=$(rate "$bytes" "$nsis") extract=$(rate "$bytes" "$extract")
    row "$kind" "MB/s" "$ours" "$nsis" "$extract" "$(ratio "$ours" "$nsis")" "$(ratio "$ours" "$extract")"
    row "$kind" "peak MiB" "$(f "$kind.ours_peak")" "$(f "$kind.nsis_peak")" - \
      "$(ratio "$(f "$kind.ours_peak")" "$(f "$kind.nsis_peak")")" -
    row "$kind" "byte-exact" "$(f "$kind.ours_ok")/$(f "$kind.silent_ok")" "$(f "$kind.nsis_ok")" \
      "$(f "$kind.extract_ok")" - -
  done
}

failed=0
for kind in "${products[@]}"; do
  field[$kind.bytes]=$(find "$payloads/$kind" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  field[$kind.exe]=$(cd "$payloads/$kind" && find . -type f | LC_ALL=C sort | head -n 1 | cut -c3-)
  echo "$kind: $(find "$payloads/$kind" -type f | wc -l) files, $(mb "${field[$kind.bytes]}") MB"
  if [ "${VARNEL_BENCH_OURS_ONLY:-}" = 1 ]; then
    { pack_ours "$kind" && install_ours "$kind"; } || echo "  $kind: the run stopped here" >&2
    flags=(ours_ok)
  else
    { pack_ours "$kind" && extract_natively "$kind" && install_ours "$kind" && install_nsis "$kind" &&
      silent_pairs "$kind"; } || echo "  $kind: the run stopped here" >&2
    flags=(ours_ok nsis_ok extract_ok silent_ok)
  fi
  for flag in "${flags[@]}"; do [ "$(f "$kind.$flag")" = yes ] || failed=1; done
  rm -rf "${out:?}/$kind"
done
table
echo "screenshots of the Complete pages: $shots"
exit "$failed"
