# The Folder page of a package proposing a folder below the program files
# folder: the proposal, the chooser over the Choose button, opening folders
# with the mouse and the keyboard, typing the name, and a folder and a drive
# that cannot be opened.
pack_below_program_files() {  # -> the host path of the installer
  local sample=$out/sample/sample
  sed 's/^TargetFolder=.*/TargetFolder=Vendor\\Sample Tool/' "$sample/manifest.txt" >"$sample/folder.txt" &&
    "$native/builder/varnel" pack "$sample/folder.txt" --stub "$win32/src/stub/StubInst.exe" \
      -o "$out/sample/folder-setup.exe" >/dev/null
}
row_click() {  # ROW [CLICKS]: real clicks on the folder list's row with that text
  local place x y h
  wait_until "$timeout" shown_place row "$wizard_title" "$1" || { echo "  no row '$1' in view" >&2; return 1; }
  read -r x y _ h _ <<<"$place"
  xdotool mousemove $((x + 40)) $((y + h / 2)) && sleep 0.3 && xdotool click --repeat "${2:-1}" --delay 120 1
}
choose_drive() {  # LETTER: focus the drive selector (its list closed again) and type the letter
  click DriveComboBox1 && act wait_focus DriveComboBox1 && key Escape "$1"
}
chooser_covers_choose() {
  local x y w h at
  read -r x y w h _ <<<"$(probe control "$wizard_title" btnChoose)"
  at=$(probe hit "$wizard_title" $((x + w / 2)) $((y + h / 2)))
  case $at in panChoose | DriveComboBox1 | DirectoryListBox1 | edtFolder) return 0 ;; esac
  echo "  at the Choose button: $at" >&2
  return 1
}
error_box_says() {  # TEXT: the general error box comes up with it
  wait_line Installer "$1" && return 0
  echo "  selector: '$(text_of DriveComboBox1)', focus: $(probe focus "$wizard_title")" >&2
  return 1
}
label_is() { wait_text labInstallTo "$1"; }
type_name() { click edtFolder && act wait_focus edtFolder && key "$@"; }  # KEY...: into the name box

program_files=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /reg:32 2>/dev/null |
  tr -d '\r' | sed -n 's/.*REG_SZ *//p')
apps=$WINEPREFIX/drive_c/Apps
rm -rf "$apps"
mkdir -p "$apps/Gone"
on_cleanup rm -rf "$apps"

act pack_below_program_files
need "folder: wizard appears" start_wizard folder "$out/sample/folder-setup.exe"
to_folder_page
check "folder: proposal re-rooted in the program files folder" label_is "$program_files\\Sample Tool"
check "folder: chooser hidden at first" eval 'hidden panChoose && visible btnChoose'
shot 8-folder-proposal
click btnChoose
need "folder: Choose... shows the chooser" wait_visible panChoose
check "folder: the chooser lies over the Choose button" chooser_covers_choose
check "folder: the name box holds the proposed name" wait_text edtFolder "Sample Tool"
check "folder: the drive selector shows the folder's drive" wait_text DriveComboBox1 "C:"
check "folder: Choose... keeps the label" label_is "$program_files\\Sample Tool"
shot 9-folder-chooser
act row_click 'C:\' && act wait_marked 'C:\'
check "folder: a single click only marks a folder" label_is "$program_files\\Sample Tool"
key Return
need "folder: Enter opens the marked folder" label_is 'C:\Sample Tool'
act row_click Apps 2
need "folder: a double-click opens a folder" label_is 'C:\Apps\Sample Tool'
type_name End && type_text ' 2'
need "folder: typing changes the label" label_is 'C:\Apps\Sample Tool 2'
shot 10-folder-chosen
rm -rf "$apps/Gone"  # gone after the list showed it
act row_click Gone 2
need "folder: a folder that cannot be opened shows the error box" \
  error_box_says 'Cannot open the folder "C:\Apps\Gone"'
shot 11-folder-error
click_button Installer OK
need "folder: the error box closes" wait_window_gone Installer
check "folder: the label stays after a failed folder" label_is 'C:\Apps\Sample Tool 2'
choose_drive z
need "folder: another drive opens its root" label_is 'Z:\Sample Tool 2'
check "folder: the drive selector shows it" wait_text DriveComboBox1 "Z:"
choose_drive r
need "folder: a drive that is not ready shows the error box" error_box_says 'Cannot open the folder "R:\"'
click_button Installer OK
act wait_window_gone Installer
check "folder: the label stays after a failed drive" label_is 'Z:\Sample Tool 2'
check "folder: the selector goes back to the list's drive" wait_text DriveComboBox1 "Z:"
type_name ctrl+a BackSpace
check "folder: an empty name leaves the drive's root" label_is 'Z:\'
check "folder: the chooser stays" visible panChoose
exit_with_yes
check "folder: Yes ends the installer" wait_exit "$pid"
