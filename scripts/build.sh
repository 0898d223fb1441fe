#!/usr/bin/env bash
# Configures and builds the trees under build/: native (core, varnel, unit
# tests, benchmarks), win32 (stub, Win32 tests) and, unless "--no-sanitize" is
# given, asan (the native suite with AddressSanitizer and UBSan) and fuzz (the
# package fuzzer, with clang).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

# A tree is configured afresh whenever the arguments or compilers it was
# configured with differ from these (kept in a stamp file in the tree): cmake
# keeps cached options, so a changed or dropped one would go unnoticed.
configure() {  # TREE CMAKE_ARGS...
  local tree=$build/$1
  shift
  local stamp=$tree/varnel-configured-with
  local wanted
  wanted=$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "$@")
  if [ ! -f "$tree/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
    rm -f "$stamp"
    cmake --fresh -S "$root" -B "$tree" -G Ninja -Wno-dev "$@" >/dev/null
    printf '%s\n' "$wanted" >"$stamp"
  fi
  cmake --build "$tree" -j2
}

configure native -DCMAKE_BUILD_TYPE=Release
configure win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DVARNEL_HOST_BUILD="$build/native"
if [ "${1:-}" != "--no-sanitize" ]; then
  configure asan -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON
  CC=clang CXX=clang++ configure fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON
fi
