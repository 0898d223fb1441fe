# Round trips: the sample installed, then uninstalled by its own
# uninstall.exe. Without files of the user's, everything goes: files,
# shortcuts, the Start-menu folder, the uninstall entry, and after OK the
# uninstaller, its folder and the removal batch. A file of the user's stays
# with its folder, and the page says so.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
temp=$(host_path 'C:\users')  # the users' temporary folders lie below
on_cleanup forget_installation "Sample Tool" "$folder"

install_sample() {
  forget_installation "Sample Tool" "$folder"
  install_through_wizard "$1" && click chkRunProgram && click btnComplete && act wait_exit "$pid"
}
no_batch_left() { [ -z "$(find "$temp" -iname 'varnel-remove-*.bat')" ]; }
nothing_logged_left() {
  local path
  for path in "$here/SampleTool.exe" "$here/docs" "$(host_path "$common_desktop\\Sample Tool.lnk")" \
    "$(host_path "$common_programs\\Sample Tool")"; do
    [ ! -e "$path" ] || { echo "  still there: $path" >&2; return 1; }
  done
}
uninstall() {  # -> on the Uninstalled page, finished
  act start "$here/uninstall.exe" uninstall && act wait_visible tabUninstall && click btnUninstall &&
    act wait_text labUninstall2 "Uninstall Complete."
}

install_sample plain
uninstall
check "uninstall: the logged files, shortcuts and Start-menu folder are gone" nothing_logged_left
check "uninstall: the uninstall entry is gone" not key_there "$uninstall_key\\Sample Tool"
check "uninstall: no leftover message" text_is labTraces ""
check "uninstall: OK enabled at the end" enabled btnUninstallExit
check "uninstall: the desktop stays" test -d "$(host_path "$common_desktop")"
check "uninstall: the programs folder stays" test -d "$(host_path "$common_programs")"
shot 9-uninstalled
click btnUninstallExit
check "uninstall: OK ends the uninstaller" wait_exit "$pid"
check "uninstall: the batch removes the uninstaller and its folder" wait_gone_file "$here"
check "uninstall: the batch removes itself" wait_until "$timeout" no_batch_left

install_sample kept
printf 'my notes\r\n' >"$here/notes.txt"
uninstall
check "kept: the user's file is reported" wait_text labTraces \
  "Some files created after the original installation are still in the application folder."
shot 9-uninstalled-leftovers
check "kept: the logged files are gone" nothing_logged_left
click btnUninstallExit
check "kept: the uninstaller is removed" wait_gone_file "$here/uninstall.exe"
check "kept: the user's file stays" test -f "$here/notes.txt"
check "kept: the batch removes itself" wait_until "$timeout" no_batch_left
