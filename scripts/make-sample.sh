#!/usr/bin/env bash
# Builds the sample product's installer: NATIVE_BUILD and WIN32_BUILD are the
# two build trees, the result is OUTPUT/setup.exe (the product's files are
# gathered in OUTPUT/sample first).
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: make-sample.sh NATIVE_BUILD WIN32_BUILD OUTPUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
native=$1 win32=$2 out=$3

staging=$out/sample
rm -rf "$staging"
mkdir -p "$staging"
cp -r "$root/sample/manifest.txt" "$root/sample/about.rtf" "$root/sample/licence.txt" "$root/sample/product" "$staging/"
cp "$win32/sample/SampleTool.exe" "$staging/product/"
"$native/sample/sample_pictures" "$staging"
"$native/builder/varnel" pack "$staging/manifest.txt" --stub "$win32/src/stub/StubInst.exe" -o "$out/setup.exe"
echo "$out/setup.exe"
