#!/usr/bin/env bash
# varnel as scripts and people meet it on the command line: help and version
# on standard output, exit codes 0/1/2, one line naming the file for a failed
# command, progress on a terminal only, -q, and the stub found beside an
# installed varnel.
#   varnel_command_line_test.sh VARNEL
set -uo pipefail
varnel=$(realpath "$1")
[ -x "$varnel" ] || { echo "FAIL: no varnel at $1" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run EXPECTED_CODE COMMAND...: runs it with stdout in out, stderr in err.
run() {
  local expected=$1
  shift
  "$@" >out 2>err
  local code=$?
  [ "$code" -eq "$expected" ] || fail "$* exited $code, not $expected; stderr: $(cat err)"
}
lines() { grep -c '' "$1"; }

mkdir -p product/docs
printf 'MZ a stub that is not one\n' >stub.exe
printf 'program' >product/app.exe
printf 'read me' >product/docs/readme.txt
printf '{\\rtf1 About.}' >about.rtf
printf 'Licence.' >licence.txt
cat >manifest.txt <<'EOF'
AppName=Tool
TargetFolder=\Tool
ExeName=app.exe
ShortcutName1=Read me
ShortcutPath1=docs\readme.txt
About=about.rtf
Licence=licence.txt
Product=product
EOF

# Catches: help or version sent to stderr or ending non-zero, so `varnel --help | less` shows nothing.
for args in "--help" "pack --help" "list --help" "verify --help" "extract --help"; do
  # shellcheck disable=SC2086
  run 0 "$varnel" $args
  grep -q "Usage:" out || fail "varnel $args: no usage on stdout"
  [ ! -s err ] || fail "varnel $args wrote to stderr"
done
run 0 "$varnel" pack --help
grep -q -- "--stub" out || fail "pack --help does not mention --stub"
grep -q -- "--follow-links" out || fail "pack --help does not mention --follow-links"
run 0 "$varnel" --version
grep -qE '^varnel [0-9]+\.[0-9]+\.[0-9]+$' out || fail "--version printed: $(cat out)"

# Catches: a wrong command line taken for a failed command (exit 1) or
# answered without the usage, or with the usage on stdout where a pipe eats it.
for args in "" "frobnicate" "pack" "pack manifest.txt" "pack -o x.exe" "list" "list a b" "extract setup.exe" \
            "verify --colour setup.exe"; do
  # shellcheck disable=SC2086
  run 2 "$varnel" $args
  grep -q "Usage:" err || fail "varnel $args: no usage on stderr"
  [ ! -s out ] || fail "varnel $args wrote to stdout"
done

# Catches: a failed command that says nothing useful, says it over several
# lines, or names no file (and no line in a manifest).
{ cat manifest.txt; echo Colour=blue; } >bad.txt  # line 9
sed 's/^ExeName=.*/ExeName=missing.exe/' manifest.txt >noexe.txt
sed 's/^ShortcutPath1=.*/ShortcutPath1=docs\\missing.txt/' manifest.txt >nolink.txt
sed 's/^Licence=.*/Licence=empty.txt/' manifest.txt >emptylicence.txt
: >empty.txt
printf 'MZ an installer given as the stub d>a>t>a>s>t>a>r>t' >marked.exe
printf 'not an installer' >plain.exe
while IFS='|' read -r expected args; do
  # shellcheck disable=SC2086
  run 1 "$varnel" $args
  [ "$(lines err)" -eq 1 ] || fail "varnel $args: not one line: $(cat err)"
  grep -qF -- "$expected" err || fail "varnel $args: \"$expected\" not in: $(cat err)"
done <<'EOF'
missing.txt|pack missing.txt --stub stub.exe -o setup.exe
bad.txt:9: unknown key Colour|pack bad.txt --stub stub.exe -o setup.exe
noexe.txt:3: ExeName missing.exe is not a file|pack noexe.txt --stub stub.exe -o setup.exe
nolink.txt:5: shortcut target docs\missing.txt|pack nolink.txt --stub stub.exe -o setup.exe
empty.txt: is empty|pack emptylicence.txt --stub stub.exe -o setup.exe
marked.exe: the stub contains the start marker|pack manifest.txt --stub marked.exe -o setup.exe
nostub.exe|pack manifest.txt --stub nostub.exe -o setup.exe
no stub installed with varnel at|pack manifest.txt -o setup.exe
missing.exe|list missing.exe
plain.exe|verify plain.exe
missing.exe|extract missing.exe out
EOF
[ ! -e setup.exe ] || fail "a failed pack left setup.exe"

# Catches: --follow-links not reaching the packing, or a file outside the
# product packed through a link without it.
printf 'shared' >outside.txt
ln -s ../outside.txt product/shared.txt
run 1 "$varnel" pack manifest.txt --stub stub.exe -o setup.exe
grep -qF 'cannot package "shared.txt": it is a link to' err || fail "a link leading outside was packed: $(cat err)"
run 0 "$varnel" pack --follow-links manifest.txt --stub stub.exe -o setup.exe
run 0 "$varnel" list setup.exe
grep -qF 'file shared.txt ' out || fail "--follow-links did not pack the link: $(cat out)"
rm product/shared.txt setup.exe

# Catches: an installed varnel that cannot find its stub from another folder,
# or --stub no longer overriding it.
mkdir -p prefix/bin prefix/share/varnel elsewhere
cp "$varnel" prefix/bin/
cp stub.exe prefix/share/varnel/StubInst.exe
(cd elsewhere && "$work/prefix/bin/varnel" -q pack ../manifest.txt -o ../installed.exe) || fail "pack with the installed stub"
run 0 "$varnel" pack manifest.txt --stub stub.exe -o named.exe
cmp -s installed.exe named.exe || fail "the installed stub and --stub give different installers"
printf 'MZ another stub\n' >other.exe
run 0 "$work/prefix/bin/varnel" pack manifest.txt --stub other.exe -o other-setup.exe
head -c 16 other-setup.exe | grep -q "another stub" || fail "--stub did not override the installed stub"

# Catches: progress or chatter in a log, a summary on stderr, or -q not silencing it.
truncate -s 65M product/big.dat  # past the size below which no progress is shown
run 0 "$varnel" pack manifest.txt --stub stub.exe -o setup.exe
[ ! -s err ] || fail "pack into a log wrote to stderr: $(cat err)"
[ "$(lines out)" -eq 1 ] && grep -q "setup.exe" out || fail "pack into a log: not one line naming the installer: $(cat out)"
run 0 "$varnel" -q pack manifest.txt --stub stub.exe -o setup.exe
[ ! -s out ] && [ ! -s err ] || fail "pack -q printed something"
run 0 "$varnel" verify -q setup.exe
[ ! -s out ] && [ ! -s err ] || fail "verify -q printed something"

# Catches: no progress on a terminal, or progress that does not end at 100%.
script -qec "$varnel pack manifest.txt --stub stub.exe -o tty.exe" /dev/null >tty.log || fail "pack on a terminal"
grep -q "packing: 100% (3/3 files)" tty.log || fail "no progress on a terminal: $(cat -v tty.log)"
cmp -s tty.exe setup.exe || fail "packing on a terminal gave other bytes"

[ "$failures" -eq 0 ] && echo "varnel command line: all checks passed"
exit $((failures > 0))
