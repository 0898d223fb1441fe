# A new version over the old one: the installed version's folder is
# proposed; the program of the product, still running, is named and the run
# goes on once it is closed; what version 2 no longer has goes, and its
# uninstall leaves nothing. The uninstaller asks while the program runs, and
# Cancel keeps everything. A silent run killed halfway is completed by the
# next one, which uninstalls to nothing.
sample=$out/sample/sample
folder='C:\Tools\Upgrade Tool'
here=$(host_path "$folder")
key="$uninstall_key\\Upgrade Tool"
fresh_installation "Upgrade Tool" "$folder"

pack_version() {  # VERSION FILE...: SampleTool.exe and the files named, packed; prints the installer
  local product=$out/sample/upgrade-$1 name
  rm -rf "$product"
  mkdir -p "$product"
  cp "$sample/product/SampleTool.exe" "$product/"
  for name in "${@:2}"; do printf '%s of version %s\r\n' "$name" "$1" >"$product/$name"; done
  printf '%s\n' "AppName=Upgrade Tool" "TargetFolder=\\Upgrade Tool" "ExeName=SampleTool.exe" \
    "ExeShortCut=Upgrade Tool" "Version=$1" "Splash=splash.jpg" "Icon=icon.jpg" "About=about.rtf" \
    "Licence=licence.txt" "Product=../upgrade-$1" >"$sample/upgrade-$1.txt"
  pack "$sample/upgrade-$1.txt" "upgrade-$1"
}
run_program() {  # from the installation folder, as a user does; sets program
  (cd "$here" && exec wine SampleTool.exe) >/dev/null 2>&1 &
  program=$!
  started+=("$program")
  wait_window "Sample Tool"
}
# Ended from outside: its box may lie under the installer's, out of the
# pointer's reach.
end_program() { kill "$program" && wait_exit "$program"; }
nothing_left() { [ ! -e "$here" ] && ! key_there "$key"; }

v1=$(pack_version 1.0 a.txt b.txt c.txt)
v2=$(pack_version 2.0 a.txt c.txt d.txt)
need "version 1 installs" test "$(exit_code_of "\"$(winepath -w "$v1")\" /S /D=$folder")" = 0
need "version 1's program runs" run_program

act start_wizard upgrade "$v2"
to_folder_page
check "upgrade: the installed version's folder is proposed" text_is labInstallTo "$folder"
click btnGoInstall
act wait_text_in Warning "Folder already exists"
click_button Warning "&Yes"
check "upgrade: the running program's file is asked about" \
  wait_text_in Warning "$folder\\SampleTool.exe is in use by"
shot 9-file-in-use
act end_program
click_button Warning "&Retry"
check "upgrade: Retry completes the run" wait_visible tabInstalled
click chkRunProgram && click btnComplete && act wait_exit "$pid"
check "upgrade: what version 2 no longer has is gone" not test -e "$here/b.txt"
check "upgrade: version 2's new file is there" test -f "$here/d.txt"
check "upgrade: a kept file has version 2's bytes" grep -q "version 2.0" "$here/a.txt"
check "upgrade: the entry shows version 2" test "$(registry_value "$key" DisplayVersion)" = 2.0

need "version 2's program runs" run_program
act start "$here/uninstall.exe" uninstall
act wait_visible tabUninstall
click btnUninstall
check "running: the uninstaller asks first" wait_text_in Warning "$folder\\SampleTool.exe is in use by"
click_button Warning Cancel
check "running: Cancel ends the uninstaller" wait_exit "$pid"
check "running: Cancel removes nothing" test -f "$here/a.txt"
check "running: the entry stays" key_there "$key"
act end_program

check "upgrade: the quiet uninstall ends with 0" test "$(exit_code_of "$(registry_value "$key" QuietUninstallString)")" = 0
check "upgrade: nothing is left" wait_until 30 nothing_left

# Killed while its second large file is written, then run again.
large=$(large_installer "Upgrade Tool" 200)
on_cleanup rm -f "$large"
cp "$large" "$(dirname "$(place_installer killed)")/large.exe"
(cd "$WINEPREFIX/drive_c/e2e/killed" && exec wine large.exe /S "/D=$folder") >/dev/null 2>&1 &
runner=$!
started+=("$runner")
need "killed: the run reaches its second file" wait_until 60 test -s "$here/two.bin"
pkill -9 -f 'killed\\large.exe'
act wait_exit "$runner"
check "killed: the log on disk lists the file being written" grep -q 'two.bin' "$here/Upgrade Tool.ilg"
check "killed: the next run completes" \
  test "$(exit_code_of '"C:\e2e\killed\large.exe" /S /D=C:\Tools\Upgrade Tool')" = 0
check "killed: every file whole" large_written "$here" 200
check "killed: the uninstall leaves nothing" \
  test "$(exit_code_of "$(registry_value "$key" QuietUninstallString)")" = 0
check "killed: nothing is left" wait_until 30 nothing_left
