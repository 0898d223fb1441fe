# Deployment without clicks: a silent installation into a folder with blanks
# shows no window and ends with 0, its entry tells version, publisher and the
# quiet uninstall command, and that command removes everything. Failures end
# with their codes, silently: a damaged installer, a folder that cannot be
# written (told in the diagnostic log), an unknown switch, a second run.
folder='C:\Silent Tool'
here=$(host_path "$folder")
key="$uninstall_key\\Sample Tool"
fresh_installation "Sample Tool" "$folder"
setup=$(place_installer silent)
# Looked for all the time the installation runs.
windows_seen=$out/silent-windows
rm -f "$windows_seen"
exit_code_of '"C:\e2e\silent\setup.exe" /S /D=C:\Silent Tool' >"$out/silent-code" &
runner=$!
while running "$runner"; do window_there "$wizard_title" && echo seen >>"$windows_seen"; sleep 0.2; done
code=$(cat "$out/silent-code")
check "silent: exit code 0" test "$code" = 0
check "silent: no window shown" test ! -e "$windows_seen"
check "silent: the files landed" test -f "$here/SampleTool.exe"
check "silent: the program was not started" not pgrep -f SampleTool.exe
check "silent: DisplayVersion" test "$(registry_value "$key" DisplayVersion)" = 1.0.0
check "silent: Publisher" test "$(registry_value "$key" Publisher)" = "Varnel Sample Vendor"
check "silent: InstallDate" test "$(registry_value "$key" InstallDate)" = "$(date +%Y%m%d)"
quiet=$(registry_value "$key" QuietUninstallString)
check "silent: QuietUninstallString" test "$quiet" = "\"$folder\\uninstall.exe\" /S"

code=$(exit_code_of "$quiet")
check "quiet uninstall: exit code 0" test "$code" = 0
check "quiet uninstall: the entry goes" not key_there "$key"
check "quiet uninstall: the folder goes within 30 s" wait_until 30 not test -e "$here"
check "quiet uninstall: the Start-menu folder goes" not test -e "$(host_path "$common_programs\\Sample Tool")"

cp "$installer" "$out/damaged.exe" && truncate -s -100 "$out/damaged.exe" && cp "$out/damaged.exe" "$(dirname "$setup")/damaged.exe"
check "damaged: exit code 1620" test "$(exit_code_of '"C:\e2e\silent\damaged.exe" /S')" = 1620
check "damaged: no box shown" not window_there Error

printf 'in the way\r\n' >"$(host_path 'C:\blocker')"
on_cleanup rm -f "$(host_path 'C:\blocker')"
code=$(exit_code_of '"C:\e2e\silent\setup.exe" /S /LOG=C:\e2e\silent\setup.log /D=C:\blocker\Tool')
check "unwritable: exit code 1603" test "$code" = 1603
check "unwritable: the message is in the log" grep -q 'Error: Cannot create file' "$(dirname "$setup")/setup.log"
check "unwritable: the log ends with the code" grep -q 'Exit code: 1603' "$(dirname "$setup")/setup.log"

check "unknown switch: exit code 1639" test "$(exit_code_of '"C:\e2e\silent\setup.exe" /S /Q')" = 1639

act start "$setup"
need "second: the first installer shows" wait_window "$wizard_title"
check "second: exit code 1618" test "$(exit_code_of '"C:\e2e\silent\setup.exe" /S /D=C:\Silent Tool')" = 1618
check "second: nothing installed" not test -e "$here"
