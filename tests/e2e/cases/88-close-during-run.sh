# Alt+F4 while large files are written: the same question as Exit during
# the run, the run goes on to its end behind a Yes, and only then does the
# program end: nothing is destroyed under the run.
megabytes=150
prepare_large "Closed Tool" $megabytes

act start_wizard closed "$installer"
to_folder_page
click btnGoInstall
need "closed: the Installing page shows" wait_visible tabInstalling
key alt+F4
need "closed: Alt+F4 asks during the run" wait_line Confirm "Exit Installer ?"
click_button Confirm "&Yes"
check "closed: the program ends after the run" wait_until 120 not running "$pid"
check "closed: every file written whole" large_written "$here" $megabytes
check "closed: the uninstaller written" test -f "$here/uninstall.exe"
check "closed: the log saved" test -f "$here/Closed Tool.ilg"
check "closed: the uninstall entry written" key_there "$uninstall_key\\Closed Tool"
