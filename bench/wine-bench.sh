# What the benchmarks of the real stub under Wine share, sourced once `root`
# (the checkout) and `work` (the benchmark's folder) are set: a Wine prefix
# of the benchmark's own in work, the helpers of the end-to-end runs
# (tests/e2e/lib.sh, which reads out, shots, results and installer), probe.exe
# to read the windows, one wineserver for the whole run so no program pays for
# starting it, and the helpers that measure.

# The first window may be long in coming while a large installer is read.
out=$work/run
shots=$out/shots
results=$out/results
installer=
export WINEPREFIX=$work/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export E2E_WINDOW_TIMEOUT=120
rm -rf "$out"
mkdir -p "$out" "$shots"
: >"$results"
. "$root/tests/e2e/lib.sh"

i686-w64-mingw32-g++-posix -std=c++20 -O1 -static -I"$root/src" -o "$out/probe.exe" "$root/tests/e2e/probe.cpp" ||
  { echo "cannot build probe.exe" >&2; exit 1; }
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i >/dev/null 2>&1
wineserver -p

now() { echo "${EPOCHREALTIME//[.,]/}"; }                                                    # microseconds
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", (b - a) / 1e6 }'; }  # START
mb() { awk -v b="$1" 'BEGIN { if (b == "-") print "-"; else printf "%.1f", b / 1e6 }'; }    # BYTES, or "-"

# Writes the process's VmHWM (kB) to FILE while it lives; the resident peak
# only grows, so the last value read is the peak of its life.
watch_peak() {  # PID FILE
  local key value
  while [ -e "/proc/$1" ]; do
    while read -r key value _; do
      [ "$key" = VmHWM: ] && echo "$value" >"$2"
    done <"/proc/$1/status" 2>/dev/null
    sleep 0.05
  done
}

peak_mib() { [ -s "$1" ] && awk '{ printf "%.1f", $1 / 1024 }' "$1" || echo "?"; }  # FILE
