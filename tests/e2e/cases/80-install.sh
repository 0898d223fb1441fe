# A whole installation of the sample, judged from outside: the files are the
# package's own bytes, uninstall.exe is the installer's leading bytes and
# starts as the uninstaller, the log lists what was written, the shortcuts
# point at the installed files, the uninstall entry names the uninstaller,
# and OK with Run Program starts the product.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
on_cleanup forget_installation "Sample Tool" "$folder"
forget_installation "Sample Tool" "$folder"

act start_wizard install
to_folder_page
need "proposed folder" wait_text labInstallTo "$folder"
click btnGoInstall
need "Complete page after the run" wait_visible tabInstalled
check "Installing page hidden" hidden tabInstalling
check "Run Program offered" wait_text chkRunProgram "Run Program"
shot 8-complete

expected=$out/expected-product
rm -rf "$expected"
"$native/builder/varnel" extract "$installer" "$expected" >/dev/null
same_product() { diff -r -x uninstall.exe -x "Sample Tool.ilg" "$expected" "$here"; }
check "product files are the package's bytes" same_product
prefix_size=$("$native/builder/varnel" list "$installer" | sed -n 's/^UninstallerSize: //p')
uninstaller_is_prefix() {
  [ "$(stat -c %s "$here/uninstall.exe")" = "$prefix_size" ] && cmp -s -n "$prefix_size" "$installer" "$here/uninstall.exe"
}
check "uninstall.exe is the installer's leading bytes" uninstaller_is_prefix

log_is_exact() {
  diff <(printf '%s\r\n' \
    "$folder\\SampleTool.exe" \
    "$folder\\docs\\readme.txt" \
    "$folder\\uninstall.exe" \
    "$folder\\Sample Tool.ilg" \
    "$common_desktop\\Sample Tool.lnk" \
    "$common_programs\\Sample Tool\\Sample Tool.lnk" \
    "$common_programs\\Sample Tool\\Sample Tool Read Me.lnk") "$here/Sample Tool.ilg"
}
check "install log lists what was written, in order" log_is_exact

shortcut_is() {  # WINDOWS_PATH TARGET WORKING_FOLDER DESCRIPTION
  local info
  info=$(lnkinfo "$(host_path "$1")" 2>/dev/null) || { echo "  no shortcut $1" >&2; return 1; }
  grep -qxF "	Local path			: $2" <<<"$info" &&
    grep -qxF "	Working directory		: $3" <<<"$info" &&
    grep -qxF "	Description			: $4" <<<"$info" || { echo "$info" >&2; return 1; }
}
check "desktop shortcut" shortcut_is "$common_desktop\\Sample Tool.lnk" \
  "$folder\\SampleTool.exe" "$folder\\" "Sample Tool"
check "Start-menu shortcut to the program" shortcut_is "$common_programs\\Sample Tool\\Sample Tool.lnk" \
  "$folder\\SampleTool.exe" "$folder\\" "Sample Tool"
check "Start-menu shortcut to the read-me" shortcut_is "$common_programs\\Sample Tool\\Sample Tool Read Me.lnk" \
  "$folder\\docs\\readme.txt" "$folder\\docs\\" "Sample Tool Read Me"

value_is() {  # VALUE DATA
  local data
  data=$(registry_value "$uninstall_key\\Sample Tool" "$1")
  [ "$data" = "$2" ] || { echo "  $1: '$data', not '$2'" >&2; return 1; }
}
check "entry: DisplayName" value_is DisplayName "Sample Tool"
check "entry: UninstallString quoted" value_is UninstallString "\"$folder\\uninstall.exe\" uninstall"
check "entry: DisplayIcon" value_is DisplayIcon "$folder\\SampleTool.exe"
check "entry: InstallLocation" value_is InstallLocation "$folder"
check "entry: NoModify" value_is NoModify 0x1

click btnComplete
check "OK ends the wizard" wait_exit "$pid"
need "Run Program starts the product" wait_window "Sample Tool"
check "the product says it runs" wait_text_in "Sample Tool" "Sample Tool is installed and running."
# Started without a folder of its own, it inherits the installer's current
# folder: the proposal's base folder, which exists.
check "the product runs in the installer's current folder" wait_text_in "Sample Tool" "Working folder: ${folder%\\*}"
click_button "Sample Tool" OK
check "the product ends" wait_window_gone "Sample Tool"

# The installed uninstall.exe, started as from the uninstall entry, opens on
# the Uninstall page.
act start "$here/uninstall.exe" uninstall
need "uninstall.exe opens its wizard" wait_window "$wizard_title"
check "uninstall.exe opens on the Uninstall page" wait_visible tabUninstall
check "uninstall question" wait_text labUninstall "Are you sure you want to uninstall Sample Tool ?"
click btnCancel
check "Exit on the Uninstall page ends it" wait_exit "$pid"
check "Exit removes nothing" same_product
check "Exit keeps the uninstall entry" key_there "$uninstall_key\\Sample Tool"
