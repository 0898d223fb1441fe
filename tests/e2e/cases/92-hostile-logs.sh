# An install log is a file anyone may have written. One dropped beside a
# downloaded installer leaves it an installer; lines added to a real
# installation's log outside its folder, or climbing out of it, are not
# removed, and a line made to break out of the removal batch's quotes runs
# nothing. The installation itself still goes.
victim=$(host_path 'C:\victim')
pwned=$(host_path 'C:\pwned.txt')
inject='C:\x" & echo pwned > C:\pwned.txt & "uninstall.exe'
rm -rf "$victim" "$pwned"
mkdir -p "$victim"
printf 'keep\r\n' >"$victim/important.txt"
on_cleanup rm -rf "$victim" "$pwned"

# Planted beside a downloaded installer, naming the installer's folder.
downloads=$(dirname "$(place_installer downloads)")
printf '%s\r\n' 'C:\victim\important.txt' "$inject" 'C:\e2e\downloads\uninstall.exe' \
  'C:\e2e\downloads\Sample Tool.ilg' >"$downloads/Sample Tool.ilg"
act start "$downloads/setup.exe"
need "planted: wizard appears" wait_window "$wizard_title"
check "planted: the installer opens on the Intro page" wait_visible tabIntro
check "planted: no Uninstall page" hidden tabUninstall
click btnExit
click_button Confirm "&Yes"
check "planted: Exit ends" wait_exit "$pid"
check "planted: the listed file stays" test -f "$victim/important.txt"

# Added to a real installation's log, before its own lines.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
fresh_installation "Sample Tool" "$folder"
install_through_wizard tampered && click chkRunProgram && click btnComplete && act wait_exit "$pid"
log="$here/Sample Tool.ilg"
need "tampered: installed with a log" test -f "$log"
printf 'outside\r\n' >"$(host_path 'C:\Program Files')/varnel-outside.txt"
on_cleanup rm -f "$(host_path 'C:\Program Files')/varnel-outside.txt"
{ printf '%s\r\n' 'C:\victim\important.txt' "$folder\\..\\varnel-outside.txt" "$inject"; cat "$log"; } >"$log.new" &&
  mv "$log.new" "$log"
act start "$here/uninstall.exe" uninstall && act wait_visible tabUninstall && click btnUninstall
check "tampered: uninstall completes" wait_text labUninstall2 "Uninstall Complete."
check "tampered: nothing to report" text_is labTraces ""
click btnUninstallExit
check "tampered: the uninstaller ends" wait_exit "$pid"
check "tampered: the installation folder goes" wait_gone_file "$here"
check "tampered: a file outside the folder stays" test -f "$victim/important.txt"
check "tampered: a file reached by a step up stays" test -f "$(host_path 'C:\Program Files')/varnel-outside.txt"
check "tampered: the injected command never ran" not test -e "$pwned"
