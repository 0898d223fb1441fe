# An existing folder asks first: No writes nothing and stays on the Folder
# page, Yes installs. A file that cannot be created, and a disk that fills
# up, stop the run with the system's message on the Installing page, whose
# exit button still ends the installer.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
on_cleanup forget_installation "Sample Tool" "$folder"

# The question's two sentences are one text, broken by a carriage return.
warning_asks() {
  wait_text_in Warning "Folder already exists, existing files may be overwritten." &&
    wait_text_in Warning "Are you sure you want to install the software here?"
}
folder_untouched() { [ -z "$(ls -A "$here")" ]; }
end_from_installing_page() {
  click_button Installer OK && act wait_window_gone Installer
  check "$1: the Installing page stays" visible tabInstalling
  click btnExit4 && click_button Confirm "&Yes"
  check "$1: its exit ends the installer" wait_exit "$pid"
}

forget_installation "Sample Tool" "$folder"
mkdir -p "$here"
act start_wizard exists
to_folder_page
click btnGoInstall
need "exists: the warning asks" warning_asks
shot 8-folder-exists
click_button Warning "&No"
check "exists: No stays on the Folder page" wait_visible tabFolder
check "exists: No writes nothing" folder_untouched
click btnGoInstall
act warning_asks
click_button Warning "&Yes"
check "exists: Yes installs" wait_visible tabInstalled
check "exists: the product is there" test -f "$here/SampleTool.exe"
click chkRunProgram && click btnComplete && act wait_exit "$pid"

forget_installation "Sample Tool" "$folder"
mkdir -p "$here/SampleTool.exe"  # a folder where the program goes
act start_wizard refused
to_folder_page
click btnGoInstall
act warning_asks
click_button Warning "&Yes"
need "refused: the error names the file" wait_text_in Installer "Cannot create file \"$folder\\SampleTool.exe\". "
shot 8-cannot-create
# The log on disk lists what the run may have written: the one file it tried.
check "refused: the log lists the file tried and nothing more" \
  test "$(tr -d '\r' <"$here/Sample Tool.ilg" 2>/dev/null)" = "$folder\SampleTool.exe"
end_from_installing_page refused

forget_installation "Sample Tool" "$folder"
mkdir -p "$here"
if mount -t tmpfs -o size=64k tmpfs "$here" 2>/dev/null; then
  on_cleanup umount "$here"
  act start_wizard full
  to_folder_page
  click btnGoInstall
  act warning_asks
  click_button Warning "&Yes"
  need "full disk: the error box says so" wait_line Installer "Stream write error."
  check "full disk: no uninstaller written" not test -e "$here/uninstall.exe"
  end_from_installing_page "full disk"
else
  echo "# full disk: skipped, no tmpfs can be mounted here"
fi
