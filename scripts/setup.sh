#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian's registry only.
# Safe to run again: packages already present are not fetched a second time, and
# the cross-built libjpeg-turbo is cached under the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

packages=(
  cmake ninja-build g++ pkg-config python3 libcli11-dev
  g++-mingw-w64-i686
  wine wine32:i386 wine64 xvfb xdotool x11-utils imagemagick procps
  googletest libgtest-dev libbenchmark-dev zlib1g-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev
  liblnk-utils dpkg-dev libdeflate-dev nsis
  openssl osslsigncode
)

sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo_ dpkg --add-architecture i386
fi

# Source entries: libjpeg-turbo has no mingw package, so we build it from
# Debian's source. They are derived from the machine's own binary entries for
# its release, in either of apt's two formats: the same URIs and keys, so a
# mirror or proxy keeps working. One "URI KEYRING" line each.
release_entries() {  # CODENAME
  {
    [ -f /etc/apt/sources.list ] && awk -v c="$1" '
      $1 == "deb" {
        i = 2; key = "-"
        if ($i ~ /^\[/) {
          for (; i <= NF; i++) { if ($i ~ /signed-by=/) { key = $i; sub(/.*signed-by=/, "", key); sub(/\]$/, "", key) } if ($i ~ /\]$/) break }
          i++
        }
        if ($(i + 1) == c) print $i, key
      }' /etc/apt/sources.list
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v c="$1" '
        function flush() { if (deb && suite) for (k = 1; k <= n; k++) print u[k], key; deb = 0; suite = 0; n = 0; key = "-" }
        BEGIN { key = "-" }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        tolower($1) == "types:" { for (k = 2; k <= NF; k++) if ($k == "deb") deb = 1 }
        tolower($1) == "suites:" { for (k = 2; k <= NF; k++) if ($k == c) suite = 1 }
        tolower($1) == "uris:" { for (k = 2; k <= NF; k++) u[++n] = $k }
        tolower($1) == "signed-by:" && NF == 2 { key = $2 }
        END { flush() }' "$f"
    done
  } | sort -u
}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
wanted_src=$(release_entries "$codename" | while read -r uri key; do
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "$uri" "$codename"
  [ "$key" = - ] || printf 'Signed-By: %s\n' "$key"
  echo
done)
[ -n "$wanted_src" ] || { echo "setup: apt has no entry for this release ($codename) to take source packages from" >&2; exit 1; }
src_list=/etc/apt/sources.list.d/varnel-deb-src.sources
if [ "$(cat "$src_list" 2>/dev/null)" != "$wanted_src" ]; then
  printf '%s\n' "$wanted_src" | sudo_ tee "$src_list" >/dev/null
  fresh_lists=1
fi

todo=$(missing)
if [ -n "$todo" ] || [ -n "${fresh_lists:-}" ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_ apt-get update -q
  todo=$(missing)
  if [ -n "$todo" ]; then
    # shellcheck disable=SC2086
    sudo_ apt-get install -y -q --no-install-recommends $todo
  fi
fi

# Libraries Debian does not package for mingw, built from Debian's own source
# packages as static i686 libraries and cached under the build folder.
unpack_source() {  # SOURCE_PACKAGE WORK -> prints the unpacked source folder
  rm -rf "$2" && mkdir -p "$2"
  (cd "$2" && apt-get source --download-only -q "$1" >/dev/null 2>&1)
  tar -xf "$(ls "$2"/"$1"_*.orig.tar.* | grep -v '\.asc$' | head -n 1)" -C "$2"
  find "$2" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

cross_build() {  # SOURCE_PACKAGE PREFIX LIBRARY CMAKE_ARGS...
  local package=$1 prefix=$2 library=$3
  shift 3
  # Built again when its arguments change, not only when it is missing.
  local stamp=$prefix/varnel-built-with
  [ -f "$prefix/lib/$library" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$*" ] && return 0
  rm -rf "$prefix"
  local work=$build/deps/$package-src srcdir
  srcdir=$(unpack_source "$package" "$work")
  cmake -S "$srcdir" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build" --target install -j2 >/dev/null
  rm -rf "$work"
  [ -f "$prefix/lib/$library" ] || { echo "setup: $package for mingw did not build" >&2; exit 1; }
  printf '%s' "$*" >"$stamp"
}

# libdeflate's Debian source builds with its own Makefile, which knows mingw
# by the compiler's target and names the static library libdeflatestatic.lib.
cross_build_libdeflate() {  # PREFIX
  local prefix=$1
  [ -f "$prefix/lib/libdeflate.a" ] && return 0
  local work=$build/deps/libdeflate-src srcdir
  srcdir=$(unpack_source libdeflate "$work")
  make -C "$srcdir" -j2 CC=i686-w64-mingw32-gcc AR=i686-w64-mingw32-ar CFLAGS=-O2 libdeflatestatic.lib >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$srcdir/libdeflate.h" "$prefix/include/"
  cp "$srcdir/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
  rm -rf "$work"
}

# zlib goes into every stub, which inflates zlib streams only: it is built
# without gzip (and the CRC-32 that brings), its functions in sections of
# their own, without unwind tables. Its CMake file makes a DLL as well, from a
# resource file Debian's source lacks, so only the static library is built.
cross_build_zlib() {  # PREFIX
  local prefix=$1 flags="-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -DNO_GZIP"
  local stamp=$prefix/varnel-built-with
  [ -f "$prefix/lib/libz.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$flags" ] && return 0
  rm -rf "$prefix"
  local work=$build/deps/zlib-src srcdir
  srcdir=$(unpack_source zlib "$work")
  cmake -S "$srcdir" -B "$work/build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS=$flags" >/dev/null
  cmake --build "$work/build" --target zlibstatic -j2 >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/build/libzlibstatic.a" "$prefix/lib/libz.a"
  cp "$srcdir/zlib.h" "$work/build/zconf.h" "$prefix/include/"
  rm -rf "$work"
  printf '%s' "$flags" >"$stamp"
}

cross_build_zlib "$build/deps/zlib-mingw"
# libjpeg goes into every stub: built for size, its functions in sections of
# their own for the linker to drop, without unwind tables (its errors leave
# it by longjmp, never by an exception), without reading JPEGMEM from the
# environment, which would bring in the whole scanf family, and with the C
# runtime's own printf for its few messages instead of mingw's full one.
cross_build libjpeg-turbo "$build/deps/jpeg-mingw" libjpeg.a \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" \
  "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -DNO_GETENV -D__USE_MINGW_ANSI_STDIO=0"
cross_build benchmark "$build/deps/benchmark-mingw" libbenchmark.a \
  -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON

cross_build_libdeflate "$build/deps/deflate-mingw"

echo "setup: dependencies ready"
