#!/usr/bin/env bash
# Runs every test from a fresh clone: installs what is missing, builds the
# native, Win32, sanitizer and fuzzer trees, then runs the native suite, the
# same suite under ASan+UBSan, a bounded fuzzing run over the package reader,
# the Win32 suite under Wine, and the end-to-end runs of the real installer
# under Wine on a virtual display.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

bash "$root/scripts/setup.sh" || exit 1
bash "$root/scripts/build.sh" || exit 1

# The Win32 suite runs on 32-bit Windows; with wine64 installed, a new
# prefix would be 64-bit unless told.
export WINEPREFIX=$build/wineprefix WINEARCH=win32 WINEDEBUG=-all
passed=0 failed=0 status=0
run_suite() {  # NAME CTEST_ARGS...
  local name=$1 log=$build/$1-ctest.log
  shift
  echo "== $name"
  "$@" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [ -z "$line" ]; then status=1; return; fi
  passed=$((passed + total - bad)) failed=$((failed + bad))
}

run_suite native ctest --test-dir "$build/native" --output-on-failure -j2
run_suite asan ctest --test-dir "$build/asan" --output-on-failure -j2
run_suite fuzz ctest --test-dir "$build/fuzz" --output-on-failure
run_suite win32 "$root/scripts/with-display.sh" ctest --test-dir "$build/win32" --output-on-failure
wineserver -k 2>/dev/null || true

echo "== e2e"
bash "$root/tests/e2e/run.sh" "$build/native" "$build/win32" 2>&1 | tee "$build/e2e.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
summary=$(grep -E '^e2e: [0-9]+ passed, [0-9]+ failed' "$build/e2e.log" | tail -n 1)
if [ -n "$summary" ]; then
  passed=$((passed + $(sed -E 's/e2e: ([0-9]+) passed.*/\1/' <<<"$summary")))
  failed=$((failed + $(sed -E 's/.*passed, ([0-9]+) failed.*/\1/' <<<"$summary")))
fi

echo
echo "all suites: $passed passed, $failed failed"
exit $status
