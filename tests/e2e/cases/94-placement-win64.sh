# 64-bit Windows, in a 64-bit prefix of its own: a product with
# Architecture=x64 goes into C:\Program Files with its entry in the 64-bit
# registry, and its quiet uninstall command removes both; the same product
# without the key goes where Windows puts 32-bit programs, C:\Program Files
# (x86) and the registry's WOW6432Node, and is removed from there.
need "64-bit Wine is installed (scripts/setup.sh)" test -x /usr/lib/wine/wine64
export WINEPREFIX=$out/wineprefix64 WINEARCH=win64
stop_prefix() { wineserver -k 2>/dev/null; return 0; }
on_cleanup stop_prefix
act wineboot -i >/dev/null 2>&1

entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sample Tool'
value_in_view() {  # 32|64 VALUE -> the entry's value as that registry view holds it
  wine reg query "$entry" /v "$2" "/reg:$1" 2>/dev/null | tr -d '\r' | sed -nE "s/^ +$2 +REG_[A-Z_]+ +//p"
}
forget() {
  rm -rf "$(host_path 'C:\Program Files\Sample Tool')" "$(host_path 'C:\Program Files (x86)\Sample Tool')"
  wine reg delete "$entry" /reg:64 /f >/dev/null 2>&1
  wine reg delete "$entry" /reg:32 /f >/dev/null 2>&1
  return 0
}
on_cleanup forget
forget

round_trip() {  # NAME INSTALLER FOLDER OWN_VIEW OTHER_VIEW
  local here
  here=$(host_path "$3")
  act place_installer "$1" "$2" >/dev/null
  check "$1: exit code 0" test "$(exit_code_of "\"C:\\e2e\\$1\\setup.exe\" /S")" = 0
  check "$1: the files are in $3" test -f "$here/SampleTool.exe"
  check "$1: the entry is in the $4-bit registry" test "$(value_in_view "$4" InstallLocation)" = "$3"
  check "$1: none in the $5-bit registry" test -z "$(value_in_view "$5" InstallLocation)"
  check "$1 uninstall: exit code 0" test "$(exit_code_of "$(value_in_view "$4" QuietUninstallString)")" = 0
  check "$1 uninstall: the entry goes" test -z "$(value_in_view "$4" DisplayName)"
  check "$1 uninstall: the folder goes within 30 s" wait_until 30 not test -e "$here"
}

sample=$out/sample/sample
printf 'Architecture=x64\n' | cat "$sample/manifest.txt" - >"$sample/x64.txt"
x64_setup=$(pack "$sample/x64.txt" x64)
need "x64: packed" test -n "$x64_setup"
round_trip x64 "$x64_setup" 'C:\Program Files\Sample Tool' 64 32
round_trip x86 "$installer" 'C:\Program Files (x86)\Sample Tool' 32 64
