#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private prefix, quietly.
# Used as the cross-compiling emulator, so ctest runs Win32 test binaries through it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix} WINEARCH=${WINEARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
