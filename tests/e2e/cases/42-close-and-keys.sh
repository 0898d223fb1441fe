# Without the mouse: Enter walks from the Intro page to the Folder page, Esc
# and Alt+F4 ask the exit question as the Exit button does; No keeps the
# page, Yes ends the installer.
act start_wizard keys
# A click on the picture, which takes no focus, gives the wizard the X
# server's keyboard, which a new window does not always have under Xvfb.
click imgSplash
check "keys: focus stays on the icon frame" wait_focus panIcon
key Return
need "keys: Enter on the Intro page shows the License page" wait_visible tabLicense
key Return
need "keys: Enter on the License page shows the Folder page" wait_visible tabFolder
key Escape
need "keys: Esc asks" wait_line Confirm "Exit Installer ?"
click_button Confirm "&No"
need "keys: No closes the question" wait_window_gone Confirm
key alt+F4
need "keys: Alt+F4 asks" wait_line Confirm "Exit Installer ?"
click_button Confirm "&No"
need "keys: No closes the Alt+F4 question" wait_window_gone Confirm
check "keys: No stays on the Folder page" visible tabFolder
check "keys: No keeps the installer running" running "$pid"
key alt+F4
need "keys: Alt+F4 asks again" wait_line Confirm "Exit Installer ?"
click_button Confirm "&Yes"
check "keys: Yes ends the installer" wait_exit "$pid"
