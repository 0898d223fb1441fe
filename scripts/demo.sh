#!/usr/bin/env bash
# Builds the sample product into build/demo/setup.exe, shows what it carries,
# verifies it, then installs and uninstalls it under Wine: by your clicks in a
# window on your display when there is one, otherwise by its own on a virtual
# display, with screenshots of the pages in build/win32/e2e/demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
out=$build/demo

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --no-sanitize
installer=$("$root/scripts/make-sample.sh" "$build/native" "$build/win32" "$out" | tail -n 1)
"$build/native/builder/varnel" list "$installer"
"$build/native/builder/varnel" verify "$installer"
bash "$root/tests/e2e/run.sh" "$build/native" "$build/win32" --demo
