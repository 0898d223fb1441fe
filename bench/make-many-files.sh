#!/usr/bin/env bash
# make-many-files.sh OUTDIR
#
# Makes, deterministically (a fixed seed), the product of many small files:
#   OUTDIR/many  100,000 text files of 100 to 140 bytes (about 12 MB in all),
#                200 to a folder, in 500 folders two levels deep
# It stands for a large SDK or game, where the cost per file, not per byte,
# decides how long packing, listing and installing take. Prints the count,
# the bytes and a fingerprint, as make-payloads.sh does, so two machines can
# tell whether they made the same files. Needs awk only.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out=$1/many
rm -rf "${out:?}"
mkdir -p "$out"
for ((group = 0; group < 25; group++)); do
  for ((folder = 0; folder < 20; folder++)); do
    mkdir -p "$out/$(printf 'g%02d/f%03d' "$group" $((group * 20 + folder)))"
  done
done
# MINSTD (48271 modulo 2^31 - 1) stays exact in awk's doubles.
LC_ALL=C awk -v out="$out" 'BEGIN {
  seed = 20261213
  split("alpha beta gamma delta module header source table index value entry block folder", words, " ")
  for (n = 0; n < 100000; n++) {
    folder = int(n / 200)
    file = sprintf("%s/g%02d/f%03d/item%05d.txt", out, int(folder / 20), folder, n)
    seed = (seed * 48271) % 2147483647
    length_wanted = 100 + seed % 41
    text = sprintf("item %d\r\n", n)
    while (length(text) < length_wanted) {
      seed = (seed * 48271) % 2147483647
      text = text words[1 + seed % 13] " "
    }
    printf "%s", substr(text, 1, length_wanted) > file
    close(file)
  }
}'
n=$(find "$out" -type f | wc -l)
bytes=$(find "$out" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
fp=$(cd "$out" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
printf 'many files=%d bytes=%d fingerprint=%s\n' "$n" "$bytes" "$fp"
