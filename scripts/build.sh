#!/usr/bin/env bash
# Configures and builds the trees under build/: native (core, varnel, unit
# tests, benchmarks), win32 (stub, Win32 tests) and, unless "--no-sanitize" is
# given, asan (the native suite with AddressSanitizer and UBSan) and fuzz (the
# package fuzzer, with clang).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

configure() {  # TREE CMAKE_ARGS...
  local tree=$1
  shift
  [ -f "$build/$tree/build.ninja" ] || cmake -S "$root" -B "$build/$tree" -G Ninja -Wno-dev "$@" >/dev/null
  cmake --build "$build/$tree" -j2
}

configure native -DCMAKE_BUILD_TYPE=Release
configure win32 -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DVARNEL_HOST_BUILD="$build/native"
if [ "${1:-}" != "--no-sanitize" ]; then
  configure asan -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON
  CC=clang CXX=clang++ configure fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON
fi
