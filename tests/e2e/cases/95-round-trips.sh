# Round trips of a product with several folders and numbered shortcuts: once
# in a plain folder, once in a folder whose name holds "%" and an accented
# letter, which the removal batch must name as they are, and once in a folder
# named with a letter the console's code page lacks ("™"), which the batch
# names by its short name. Afterwards the machine is as it was before the
# installation.
sample=$out/sample/sample
product=$out/sample/kit-product
rm -rf "$product"
mkdir -p "$product/bin" "$product/docs/manual" "$product/data/maps/north" "$product/data/empty"
cp "$sample/product/SampleTool.exe" "$product/bin/"
printf 'A guide.\r\n' >"$product/docs/manual/guide.txt"
printf 'North.\r\n' >"$product/data/maps/north/map.txt"
: >"$product/data/empty/none.dat"

pack_kit() {  # NAME FOLDER_NAME (UTF-8, as manifests are written) -> the installer's host path
  printf '%s\n' "AppName=Kit Tool" "TargetFolder=\\$2" "ExeName=bin\\SampleTool.exe" "ExeShortCut=Kit Tool" \
    "ShortcutName1=Kit Guide" "ShortcutPath1=docs\\manual\\guide.txt" \
    "ShortcutName2=Kit Map" "ShortcutPath2=data\\maps\\north\\map.txt" \
    "Splash=splash.jpg" "Icon=icon.jpg" "About=about.rtf" "Licence=licence.txt" \
    "Product=../kit-product" >"$sample/$1.txt" && pack "$sample/$1.txt" "$1"
}

round_trip() {  # NAME FOLDER_NAME: Wine names the host's files in UTF-8 too
  local installer here expected
  installer=$(pack_kit "$1" "$2") || { check "$1: packed" false; return; }
  here=$(dirname "$(host_path 'C:\Program Files\x')")/$2
  expected=$out/expected-$1
  on_cleanup forget_installation "Kit Tool" "C:\\Program Files\\$2"
  forget_installation "Kit Tool" "C:\\Program Files\\$2"
  rm -rf "$expected"
  "$native/builder/varnel" extract "$installer" "$expected" >/dev/null

  install_through_wizard "$1" "$installer"
  check "$1: every file byte-exact" diff -r -x uninstall.exe -x "Kit Tool.ilg" "$expected" "$here"
  check "$1: numbered shortcuts made" test -f "$(host_path "$common_programs\\Kit Tool\\Kit Map.lnk")"
  check "$1: the log lists 4 files, uninstaller, log and 4 shortcuts" \
    test "$(grep -c . "$here/Kit Tool.ilg" 2>/dev/null)" = 10
  click chkRunProgram && click btnComplete && act wait_exit "$pid"

  act start "$here/uninstall.exe" uninstall && act wait_visible tabUninstall && click btnUninstall
  check "$1: uninstall completes" wait_text labUninstall2 "Uninstall Complete."
  check "$1: nothing left to report" text_is labTraces ""
  click btnUninstallExit
  check "$1: the uninstaller ends" wait_exit "$pid"
  check "$1: the folder goes, uninstaller included" wait_gone_file "$here"
  check "$1: the Start-menu folder goes" not test -e "$(host_path "$common_programs\\Kit Tool")"
  check "$1: the desktop shortcut goes" not test -e "$(host_path "$common_desktop\\Kit Tool.lnk")"
  check "$1: the uninstall entry goes" not key_there "$uninstall_key\\Kit Tool"
}

round_trip kit "Kit Tool"
round_trip odd "Kit 100% Café"
round_trip mark "Kit™ Tool"
