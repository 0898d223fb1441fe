# An install log beside the installer makes it an uninstaller: it opens on
# the Uninstall page.
uninstaller=$(place_installer uninstall)
printf 'C:\\Program Files\\Sample Tool\\SampleTool.exe\r\n' >"$(dirname "$uninstaller")/Sample Tool.ilg"
act start "$uninstaller"
need "uninstall: wizard appears" wait_window "$wizard_title"
check "uninstall: Uninstall page shown" wait_visible tabUninstall
check "uninstall: Intro page hidden" hidden tabIntro
check "uninstall: question" wait_text labUninstall "Are you sure you want to uninstall Sample Tool ?"
shot 7-uninstall
click btnCancel
check "uninstall: Exit ends without a question" wait_exit "$pid"
