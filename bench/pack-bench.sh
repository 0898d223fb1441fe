#!/usr/bin/env bash
# Times `varnel pack` on the benchmark products, with every core and with
# one worker, and checks that both runs give the very same installer bytes;
# then `varnel list` and `varnel verify` of that installer. The product of
# 100,000 small files (make-many-files.sh) is the one where the cost per file
# decides: a step that read the whole control block per file would grow with
# the square of the count there.
#
#   bash bench/pack-bench.sh [VARNEL [STUB]]
#
# VARNEL defaults to build/native/builder/varnel, STUB to the Win32 tree's
# StubInst.exe. Each time is the best of VARNEL_BENCH_RUNS runs (default 3),
# wall clock and, beside it, the processor time of that run; peak memory is
# the largest resident size seen. Processor time and memory need /usr/bin/time. The payloads come from make-payloads.sh (VARNEL_PAYLOADS, by default
# /work/shared/bench/make-payloads.sh), made once into VARNEL_BENCH_DIR
# (default /tmp/varnel-bench), the many files by bench/make-many-files.sh;
# VARNEL_BENCH_PRODUCTS picks some of "small large many". A varnel without parallel packing ignores
# VARNEL_THREADS, so the same script times an older build for comparison.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
varnel=${1:-$root/build/native/builder/varnel}
stub=${2:-$root/build/win32/src/stub/StubInst.exe}
for file in "$varnel" "$stub"; do
  [ -f "$file" ] || { echo "no $file: run bash scripts/build.sh --no-sanitize" >&2; exit 1; }
done
runs=${VARNEL_BENCH_RUNS:-3}

work=${VARNEL_BENCH_DIR:-/tmp/varnel-bench}
payloads=$work/payloads
if [ ! -f "$payloads/made" ]; then
  bash "${VARNEL_PAYLOADS:-/work/shared/bench/make-payloads.sh}" "$payloads"
  touch "$payloads/made"
fi
if [ ! -f "$payloads/many.made" ]; then
  bash "$root/bench/make-many-files.sh" "$payloads"
  touch "$payloads/many.made"
fi
out=$work/pack
mkdir -p "$out"

now() { echo "${EPOCHREALTIME//[.,]/}"; }  # microseconds

# Packs KIND with THREADS workers (empty: varnel's own choice) RUNS times into
# OUTPUT; prints the best wall time, that run's processor time and the peak.
pack() {  # KIND THREADS OUTPUT
  local kind=$1 threads=$2 output=$3 best= cpu=0 peak=0 t0 t i used=(0 0)
  for ((i = 0; i < runs; i++)); do
    t0=$(now)
    if [ -x /usr/bin/time ]; then
      VARNEL_THREADS=$threads /usr/bin/time -f '%M %U %S' -o "$out/used" "$varnel" pack -q \
        "$out/$kind/manifest.txt" --stub "$stub" -o "$output"
      read -r -a used <"$out/used"
      ((used[0] > peak)) && peak=${used[0]}
    else
      VARNEL_THREADS=$threads "$varnel" pack -q "$out/$kind/manifest.txt" --stub "$stub" -o "$output"
    fi
    t=$(($(now) - t0))
    [ -z "$best" ] || ((t < best)) || continue
    best=$t
    cpu=$(awk -v u="${used[1]}" -v s="${used[2]}" 'BEGIN { print u + s }')
  done
  awk -v t="$best" -v c="$cpu" -v m="$peak" \
    'BEGIN { printf "%.2f s", t / 1e6; if (m) printf " (cpu %.2f s), peak %.0f MiB", c, m / 1024 }'
}

# The best wall time of RUNS runs of the command, its output thrown away.
best_of() {  # COMMAND...
  local best= t0 t i
  for ((i = 0; i < runs; i++)); do
    t0=$(now)
    "$@" >/dev/null
    t=$(($(now) - t0))
    [ -z "$best" ] || ((t < best)) || continue
    best=$t
  done
  awk -v t="$best" 'BEGIN { printf "%.2f s", t / 1e6 }'
}

echo "varnel pack, best of $runs, $(nproc) cores: $varnel"
for kind in ${VARNEL_BENCH_PRODUCTS:-small large many}; do
  mkdir -p "$out/$kind"
  printf 'The %s benchmark product.\n' "$kind" >"$out/$kind/about.txt"
  printf 'Free to use for measuring.\n' >"$out/$kind/licence.txt"
  exe=$(cd "$payloads/$kind" && find . -type f | LC_ALL=C sort | sed -n 1p)  # reads it all: no broken pipe
  exe=${exe#./}
  printf '%s\n' "AppName=Bench $kind" "TargetFolder=\\Bench $kind" "ExeName=${exe//\//\\}" \
    "ExeShortCut=Bench $kind" About=about.txt Licence=licence.txt "Product=$payloads/$kind" >"$out/$kind/manifest.txt"
  bytes=$(find "$payloads/$kind" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  all=$(pack "$kind" "" "$out/$kind/setup.exe")
  one=$(pack "$kind" 1 "$out/$kind/setup-1.exe")
  same=$(cmp -s "$out/$kind/setup.exe" "$out/$kind/setup-1.exe" && echo "same bytes" || echo "BYTES DIFFER")
  printf '  %-5s %4d MB -> %5.1f MB: all cores %s; one worker %s; %s\n' "$kind" $((bytes / 1000000)) \
    "$(awk -v b="$(stat -c %s "$out/$kind/setup.exe")" 'BEGIN { print b / 1e6 }')" "$all" "$one" "$same"
  [ "$same" = "same bytes" ] || exit 1
  printf '        list %s; verify %s\n' "$(best_of "$varnel" list "$out/$kind/setup.exe")" \
    "$(best_of "$varnel" verify "$out/$kind/setup.exe")"
done
