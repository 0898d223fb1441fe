#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian's registry only.
# Safe to run again: packages already present are not fetched a second time, and
# the cross-built libjpeg-turbo is cached under the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

packages=(
  cmake ninja-build g++ pkg-config python3 libcli11-dev
  g++-mingw-w64-i686 libz-mingw-w64-dev
  wine wine32:i386 xvfb xdotool x11-utils imagemagick
  googletest libgtest-dev libbenchmark-dev zlib1g-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev
  liblnk-utils dpkg-dev nsis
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

# Source entries: libjpeg-turbo has no mingw package, so we build it from Debian's source.
src_list=/etc/apt/sources.list.d/varnel-deb-src.sources
if [ ! -f "$src_list" ]; then
  sudo_ tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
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
cross_build() {  # SOURCE_PACKAGE PREFIX LIBRARY CMAKE_ARGS...
  local package=$1 prefix=$2 library=$3
  shift 3
  [ -f "$prefix/lib/$library" ] && return 0
  local work=$build/deps/$package-src
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source --download-only -q "$package" >/dev/null 2>&1)
  tar -xzf "$(ls "$work"/"$package"_*.orig.tar.gz | head -n 1)" -C "$work"
  local srcdir
  srcdir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  cmake -S "$srcdir" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build" --target install -j2 >/dev/null
  rm -rf "$work"
  [ -f "$prefix/lib/$library" ] || { echo "setup: $package for mingw did not build" >&2; exit 1; }
}

cross_build libjpeg-turbo "$build/deps/jpeg-mingw" libjpeg.a \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cross_build benchmark "$build/deps/benchmark-mingw" libbenchmark.a \
  -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON

echo "setup: dependencies ready"
