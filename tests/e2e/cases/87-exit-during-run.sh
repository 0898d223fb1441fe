# Exit confirmed while several large files are written: the question holds
# the run while it is open, then the run finishes every file and step, and
# the program ends without showing the Complete page.
megabytes=600
prepare_large "Large Tool" $megabytes

act start_wizard large "$installer"
to_folder_page
click btnGoInstall
need "large: the Installing page shows" wait_visible tabInstalling
click btnExit4
need "large: Exit asks during the run" wait_line Confirm "Exit Installer ?"
check "large: the file being written is named" wait_text_has labInstallingFile "Installing : "
shot 8-installing
written() { du -sb "$here" | cut -f1; }
held() {
  local before
  before=$(written) && sleep 1 && [ "$(written)" = "$before" ]
}
check "large: the open question holds the run" held
click_button Confirm "&Yes"
check "large: the program ends after the run" wait_until 120 not running "$pid"
check "large: every file written whole" large_written "$here" $megabytes
check "large: the uninstaller written" test -f "$here/uninstall.exe"
check "large: the log saved" test -f "$here/Large Tool.ilg"
check "large: the uninstall entry written" key_there "$uninstall_key\\Large Tool"
