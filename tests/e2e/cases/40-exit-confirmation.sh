# Exit asks first: No goes back to where the user was, Yes ends the installer.
act start_wizard exit
to_folder_page
click btnExit3
need "exit asks" wait_window Confirm
check "exit question" wait_line Confirm "Exit Installer ?"
shot 5-exit-confirmation
click_button Confirm "&No"
need "No closes the question" wait_window_gone Confirm
check "No stays on the Folder page" visible tabFolder
check "No keeps the installer running" running "$pid"
exit_with_yes
check "Yes ends the installer" wait_exit "$pid"
