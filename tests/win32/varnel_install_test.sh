#!/usr/bin/env bash
# varnel as a vendor installs it: both trees installed to prefixes, then the
# sample packed without naming the stub by the Linux build from two prefixes
# and folders and by varnel.exe under Wine, with either separator in the
# manifest. Every installer must be the sample installer's very bytes, and
# varnel.exe must list, verify and extract as the Linux build does.
#   varnel_install_test.sh NATIVE_BUILD WIN32_BUILD SAMPLE_OUTPUT
# SAMPLE_OUTPUT is make-sample.sh's: the staged sample in sample/, its installer setup.exe.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath "$1") win32=$(realpath "$2") sample=$(realpath "$3")
wine_run=$root/scripts/wine-run.sh
expected=$sample/setup.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
same() {  # INSTALLER WHAT
  cmp -s "$1" "$expected" || fail "$2 differs from the sample installer"
}

for tree in a:"$native" b:"$native" w:"$win32"; do
  cmake --install "${tree#*:}" --prefix "$work/${tree%%:*}" >/dev/null || fail "cmake --install ${tree#*:}"
done
# Catches: the native tree installing another tree's stub, which packs other bytes.
for stub in StubInst StubInstUser; do
  for tree in a w; do
    cmp -s "$work/$tree/share/varnel/$stub.exe" "$win32/src/stub/$stub.exe" ||
      fail "prefix $tree holds another $stub.exe than $win32 built (the native tree's VARNEL_STUB and VARNEL_USER_STUB name them)"
  done
done

# The sample in two folders of different names and depths.
mkdir -p "$work/one" "$work/two/deeper"
cp -r "$sample/sample" "$work/one/"
cp -r "$sample/sample" "$work/two/deeper/"

# Catches: an installer that records where it was made (folder, prefix,
# working folder), or an installed varnel that cannot find its stub.
(cd "$work/one/sample" && "$work/a/bin/varnel" -q pack manifest.txt -o "$work/a.exe") || fail "pack from prefix a"
(cd "$work" && b/bin/varnel -q pack two/deeper/sample/manifest.txt -o b.exe) || fail "pack from prefix b"
same "$work/a.exe" "packed from prefix a"
same "$work/b.exe" "packed from prefix b"

# Catches: varnel.exe packing other bytes than the Linux build (zlib, sorting,
# line ends, path separators), or not finding the stub installed beside it.
(cd "$work/two/deeper/sample" && "$wine_run" "$work/w/bin/varnel.exe" -q pack manifest.txt -o "$work/w.exe") ||
  fail "varnel.exe pack"
same "$work/w.exe" "varnel.exe's installer"

# Catches: varnel.exe reading installers differently from the Linux build.
"$native/builder/varnel" list "$expected" >"$work/list-linux" || fail "varnel list"
"$wine_run" "$work/w/bin/varnel.exe" list "$expected" | tr -d '\r' >"$work/list-windows" || fail "varnel.exe list"
cmp -s "$work/list-linux" "$work/list-windows" || fail "varnel.exe lists otherwise: $(diff "$work/list-linux" "$work/list-windows")"
"$wine_run" "$work/w/bin/varnel.exe" -q verify "$expected" || fail "varnel.exe verify"
"$wine_run" "$work/w/bin/varnel.exe" -q extract "$expected" "$work/extracted" || fail "varnel.exe extract"
diff -r "$sample/sample/product" "$work/extracted" >/dev/null || fail "varnel.exe extracted other files than the product's"
cp "$expected" "$work/damaged.exe"
offset=$(($(stat -c %s "$expected") - 1000))
byte=$(od -An -tu1 -j "$offset" -N1 "$expected")
printf "\\x$(printf %02x $((byte ^ 0xFF)))" | dd of="$work/damaged.exe" bs=1 seek="$offset" conv=notrunc 2>/dev/null
"$wine_run" "$work/w/bin/varnel.exe" verify "$work/damaged.exe" >/dev/null 2>&1 && fail "varnel.exe verify passed a damaged installer"

# Catches: a manifest that works with one separator only, on either build.
cd "$work/one/sample" || exit 1
mkdir texts && mv about.rtf texts/
for sep in '/' '\'; do
  escaped=${sep//\\/\\\\}  # sed reads "\" in a replacement as an escape
  sed -e "s|^About=.*|About=texts${escaped}about.rtf|" -e "s|^ShortcutPath1=docs.readme.txt|ShortcutPath1=docs${escaped}readme.txt|" \
    manifest.txt >"manifest-sep.txt"
  grep -qF "docs${sep}readme" manifest-sep.txt || fail "the sample's manifest has no ShortcutPath1 to vary"
  "$work/a/bin/varnel" -q pack manifest-sep.txt -o "$work/sep-linux.exe" || fail "pack with '$sep'"
  same "$work/sep-linux.exe" "packed with '$sep' in the manifest"
  "$wine_run" "$work/w/bin/varnel.exe" -q pack manifest-sep.txt -o "$work/sep-windows.exe" || fail "varnel.exe pack with '$sep'"
  same "$work/sep-windows.exe" "varnel.exe's installer with '$sep' in the manifest"
done

[ "$failures" -eq 0 ] && echo "varnel installed and varnel.exe: the sample installer's bytes every time"
exit $((failures > 0))
