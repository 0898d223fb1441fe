# Where the package's Scope and Architecture put a product, in the 32-bit
# prefix. A product for one user, on the stub that asks for no administrator,
# installs silently into the user's own programs folder, with the user's own
# shortcuts and its entry below HKCU, and its quiet uninstall command removes
# it all again, leaving the user's shell folders. A 64-bit product stops on
# this 32-bit Windows with its box, or silently with exit code 1633, before
# anything is written.
sample=$out/sample/sample
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sample Tool'
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
local_app_data=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
desktop=$(registry_value "$shell_folders" Desktop)
programs=$(registry_value "$shell_folders" Programs)
folder="$local_app_data\\Programs\\Sample Tool"
here=$(host_path "$folder")
forget_user_installation() {
  rm -rf "$here" "$(host_path "$programs\\Sample Tool")" "$(host_path "$desktop\\Sample Tool.lnk")"
  wine reg delete "$user_key" /f >/dev/null 2>&1
  return 0
}
on_cleanup forget_user_installation
forget_user_installation
fresh_installation "Sample Tool" 'C:\x64 Tool'

printf 'Scope=user\n' | cat "$sample/manifest.txt" - >"$sample/user.txt"
user_setup=$(pack "$sample/user.txt" user "$win32/src/stub/StubInstUser.exe")
need "user: packed onto the user's stub" test -n "$user_setup"
act place_installer user "$user_setup" >/dev/null
check "user: exit code 0" test "$(exit_code_of '"C:\e2e\user\setup.exe" /S')" = 0
check "user: the files are in the user's programs folder" test -f "$here/SampleTool.exe"
check "user: the desktop shortcut is the user's" test -f "$(host_path "$desktop\\Sample Tool.lnk")"
check "user: the Start-menu shortcuts are the user's" \
  test -f "$(host_path "$programs\\Sample Tool\\Sample Tool Read Me.lnk")"
check "user: nothing on the common desktop" test ! -e "$(host_path "$common_desktop\\Sample Tool.lnk")"
check "user: the entry is the user's" test "$(registry_value "$user_key" InstallLocation)" = "$folder"
check "user: no entry for the machine" not key_there "$uninstall_key\\Sample Tool"
quiet=$(registry_value "$user_key" QuietUninstallString)
check "user uninstall: exit code 0" test "$(exit_code_of "$quiet")" = 0
check "user uninstall: the entry goes" not key_there "$user_key"
check "user uninstall: the shortcuts go" test ! -e "$(host_path "$desktop\\Sample Tool.lnk")" -a \
  ! -e "$(host_path "$programs\\Sample Tool")"
check "user uninstall: the folder goes within 30 s" wait_until 30 not test -e "$here"
check "user uninstall: the user's shell folders stay" test -d "$(host_path "$desktop")" -a -d "$(host_path "$programs")"

printf 'Architecture=x64\n' | cat "$sample/manifest.txt" - >"$sample/x64.txt"
x64_setup=$(pack "$sample/x64.txt" x64)
need "x64: packed" test -n "$x64_setup"
x64_path=$(place_installer x64 "$x64_setup")
act start "$x64_path"
need "x64 on 32-bit Windows: the box says why" wait_line Error "This product needs a 64-bit version of Windows."
check "x64 on 32-bit Windows: no wizard" not window_shown "$wizard_title"
click_button Error OK
check "x64 on 32-bit Windows: the program ends" wait_exit "$pid"
check "x64 on 32-bit Windows, silently: exit code 1633" \
  test "$(exit_code_of '"C:\e2e\x64\setup.exe" /S /D=C:\x64 Tool')" = 1633
check "x64 on 32-bit Windows: nothing written" test ! -e "$(host_path 'C:\x64 Tool')"
check "x64 on 32-bit Windows: no entry" not key_there "$uninstall_key\\Sample Tool"
