# A keyboard alone installs and uninstalls the sample: Enter takes every
# step forward, from the Intro page to the Complete page's OK, and through
# the uninstaller's pages. (A click on the splash picture, which takes no
# focus, gives each new wizard the X server's keyboard under Xvfb.)
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
on_cleanup forget_installation "Sample Tool" "$folder"
forget_installation "Sample Tool" "$folder"

act start_wizard keyboard
click imgSplash
key Return
need "keyboard: Enter shows the License page" wait_visible tabLicense
key Return
need "keyboard: Enter shows the Folder page" wait_visible tabFolder
key Return
need "keyboard: Enter installs" wait_visible tabInstalled
check "keyboard: the uninstaller is written" test -f "$here/uninstall.exe"
key Return
check "keyboard: Enter on the Complete page ends the wizard" wait_exit "$pid"
need "keyboard: and starts the product" wait_window "Sample Tool"
click_button "Sample Tool" OK
act wait_window_gone "Sample Tool"

act start "$here/uninstall.exe" uninstall
need "keyboard: uninstall.exe opens on the Uninstall page" wait_visible tabUninstall
click imgSplash
key Return
need "keyboard: Enter uninstalls" wait_text labUninstall2 "Uninstall Complete."
key Return
check "keyboard: Enter on the last page ends the uninstaller" wait_exit "$pid"
check "keyboard: the uninstaller and its folder are gone" wait_gone_file "$here"
