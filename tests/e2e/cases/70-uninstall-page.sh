# The uninstaller opens on the Uninstall page: a program named uninstall.exe
# beside an install log that names it as the log's uninstaller.
folder=$WINEPREFIX/drive_c/e2e/uninstall
mkdir -p "$folder"
cp "$installer" "$folder/uninstall.exe"
printf 'C:\\e2e\\uninstall\\SampleTool.exe\r\nC:\\e2e\\uninstall\\uninstall.exe\r\n' >"$folder/Sample Tool.ilg"
act start "$folder/uninstall.exe"
need "uninstall: wizard appears" wait_window "$wizard_title"
check "uninstall: Uninstall page shown" wait_visible tabUninstall
check "uninstall: Intro page hidden" hidden tabIntro
check "uninstall: question" wait_text labUninstall "Are you sure you want to uninstall Sample Tool ?"
shot 7-uninstall
click btnCancel
check "uninstall: Exit ends without a question" wait_exit "$pid"
