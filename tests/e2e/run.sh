#!/usr/bin/env bash
# End-to-end runs of the real StubInst under Wine, driven by real X mouse
# clicks and judged by what the windows show. Screenshots of every page
# reached go to WIN32_BUILD/e2e/screenshots.
#
#   run.sh NATIVE_BUILD WIN32_BUILD          the tests; exits non-zero on a failure
#   run.sh NATIVE_BUILD WIN32_BUILD --demo   opens the sample installer's wizard
#
# The demo's screenshots go to WIN32_BUILD/e2e/demo.
# Uses the caller's X display, or runs itself again through
# scripts/with-display.sh on a virtual one; uses its own Wine prefix under
# WIN32_BUILD/e2e and stops its wineserver when done. The last line of its
# output is the summary "e2e: N passed, M failed".
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: run.sh NATIVE_BUILD WIN32_BUILD [--demo]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || exec bash "$root/scripts/with-display.sh" bash "$0" "$@"
virtual=${VARNEL_VIRTUAL_DISPLAY:-}
native=$(cd "$1" && pwd) win32=$(cd "$2" && pwd) mode=${3:-test}
out=$win32/e2e
shots=$out/screenshots
[ "$mode" = --demo ] && shots=$out/demo
export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
readonly wizard_title="Varnel Installation System"
mkdir -p "$out" "$shots"
rm -f "$shots"/*.png

cleanup() {
  wineserver -k 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/r:"
  return 0
}
trap cleanup EXIT
setup_failed() {  # MESSAGE
  echo "e2e: $1" >&2
  echo "e2e: 0 passed, 1 failed"
  exit 1
}

i686-w64-mingw32-g++-posix -std=c++20 -O1 -static -I"$root/src" -o "$out/probe.exe" "$root/tests/e2e/probe.cpp" ||
  setup_failed "cannot build the probe"
installer=$(bash "$root/scripts/make-sample.sh" "$native" "$win32" "$out/sample" | tail -n 1)
[ -f "$installer" ] || setup_failed "no sample installer"
# The same product proposing a folder below the program files folder.
sed 's/^TargetFolder=.*/TargetFolder=Vendor\\Sample Tool/' "$out/sample/sample/manifest.txt" >"$out/sample/sample/folder.txt"
folder_installer=$out/sample/folder-setup.exe
"$native/builder/varnel" pack "$out/sample/sample/folder.txt" --stub "$win32/src/stub/StubInst.exe" \
  -o "$folder_installer" >/dev/null || setup_failed "cannot pack the folder sample"
wineboot -i >/dev/null 2>&1
# A drive without its medium. Wine learns its drives when the prefix's
# services start, so they start again.
ln -sfn /nonexistent-varnel-medium "$WINEPREFIX/dosdevices/r:"
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# --- helpers ---------------------------------------------------------------
# (Readers of probe output read it to its end: with pipefail, a grep -q that
# stops early fails the pipeline through the probe's broken pipe.)
probe() { wine "$out/probe.exe" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }

wait_for() {  # TITLE: until the window is visible
  for _ in $(seq 60); do
    [ "$(probe window "$1" | cut -d' ' -f5)" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}

wait_gone() {  # TITLE
  for _ in $(seq 40); do
    probe window "$1" >/dev/null || return 0
    sleep 0.25
  done
  return 1
}

wait_exit() {  # PID: until the installer's process has ended
  for _ in $(seq 60); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.25
  done
  return 1
}

click_at() {  # "x y w h visible": a real click in the middle
  local x y w h
  read -r x y w h _ <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
click() { click_at "$(probe control "$wizard_title" "$1")"; }               # NAME on the wizard
click_button() { click_at "$(probe child "$1" "$2")"; }                     # TITLE CAPTION

visible() { [ "$(probe control "$wizard_title" "$1" | cut -d' ' -f5)" = 1 ]; }

shot() {  # NAME: the wizard's area, or the whole screen when it is not shown
  local place x y w h v
  place=$(probe window "$wizard_title")
  read -r x y w h v <<<"$place"
  sleep 0.3
  if [ "${v:-0}" = 1 ]; then
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1.png"
  else
    import -window root "$shots/$1.png"
  fi
}

pixel() {  # X Y within the wizard -> "r,g,b"
  local x y
  read -r x y _ <<<"$(probe window "$wizard_title")"
  import -window root -crop "1x1+$((x + $1))+$((y + $2))" +repage -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

passes=0 failures=0
check() {  # NAME then a command
  local name=$1
  shift
  if "$@"; then
    echo "ok - $name"
    passes=$((passes + 1))
  else
    echo "not ok - $name"
    failures=$((failures + 1))
  fi
}
text_is() { [ "$(probe text "$wizard_title" "$1")" = "$2" ] || { echo "  $1: '$(probe text "$wizard_title" "$1")'" >&2; return 1; }; }
text_has() { probe text "$wizard_title" "$1" | grep -F "$2" >/dev/null; }
not_face() { [ "$(pixel "$1" "$2")" != "$(pixel 5 5)" ]; }

place_installer() {  # FOLDER (below C:\e2e) [INSTALLER] -> the host path of its copy of setup.exe
  local folder=$WINEPREFIX/drive_c/e2e/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "${2:-$installer}" "$folder/setup.exe"
  echo "$folder/setup.exe"
}

start() {  # HOST_PATH; sets pid. Started in its own folder, as from a file manager.
  (cd "$(dirname "$1")" && exec wine "$1") >/dev/null 2>&1 &
  pid=$!
}

# --- the demo ----------------------------------------------------------------
if [ "$mode" = --demo ]; then
  start "$(place_installer demo)"
  wait_for "$wizard_title" || { echo "demo: the wizard did not appear" >&2; exit 1; }
  shot demo-intro
  echo "screenshot: $shots/demo-intro.png"
  if [ -n "$virtual" ]; then
    click btnShowLicense && shot demo-license
    click btnAccept && shot demo-folder
    echo "screenshots: $shots"
  else
    wait "$pid"
  fi
  exit 0
fi

# --- a real package opens on the Intro page and walks forward ---------------------
start "$(place_installer install)"
check "wizard appears" wait_for "$wizard_title"
xdotool mousemove 0 0
shot 1-intro
check "window is 596 x 317" [ "$(probe window "$wizard_title" | cut -d' ' -f3,4)" = "596 317" ]
check "task-bar entry carries the application title" [ "$(probe owner "$wizard_title")" = "Installer" ]
check "intro page shown" visible tabIntro
check "other pages hidden" eval '! visible tabLicense && ! visible tabUninstall && ! visible tabFolder'
check "title" text_is labTitle "Sample Tool"
check "company" text_is labCompany "by Quorrin"
check "welcome" text_is labWelcome \
  "Welcome.  This program will install Sample Tool.  It is recommended that you exit all other programs before continuing."
check "branding" text_is Label11 "Varnel Installation System by Quorrin"
check "about text from RTF" text_has richAbout "Sample Tool 1.0"
check "about text without RTF codes" eval '! probe text "$wizard_title" richAbout | grep -F "rtf1" >/dev/null'
check "splash picture drawn" not_face 75 150
check "icon picture drawn" not_face 150 14
check "licence text loaded" text_has richLicense "SAMPLE TOOL LICENCE"
check "folder page texts" text_is Label4 \
  "The software will be installed to the folder shown below.  If you want to install the software to a different folder please click the 'Choose...' button."
check "blue arrow text" text_is Label1 "Click the blue arrow button to begin installation..."
check "choose caption" text_is btnChoose "Choose..."
check "installing texts" eval 'text_is Label5 "Installing..." && text_is labInstallingFile "Installing : "'
check "complete texts" eval 'text_is Label7 "Installation Complete." && text_is chkRunProgram "Run Program"'
check "uninstall branding" text_is Label2 "Varnel Installation System by Quorrin"

focus_is() { [ "$(probe focus "$wizard_title")" = "$1" ]; }
check "focus starts on the icon frame" focus_is panIcon
click richAbout
check "about text takes no focus" focus_is panIcon
read -r bx by bw bh _ <<<"$(probe control "$wizard_title" btnShowLicense)"
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2))
sleep 0.5
shot 2-intro-hover-next
click btnShowLicense
check "Next shows the License page" visible tabLicense
check "image buttons take no focus" focus_is panIcon
shot 3-license
click richLicense
check "licence text takes the focus" focus_is richLicense
click btnAccept
check "Accept shows the Folder page" visible tabFolder
shot 4-folder
click btnExit3
check "exit asks" wait_for "Confirm"
check "exit question" eval 'probe texts Confirm | grep -x "Exit Installer ?" >/dev/null'
shot 5-exit-confirmation
click_button Confirm "&No"
check "No closes the question" wait_gone "Confirm"
check "No stays on the Folder page" visible tabFolder
check "No keeps the installer running" kill -0 "$pid"
click btnExit3
wait_for "Confirm" && click_button Confirm "&Yes"
check "Yes ends the installer" wait_exit "$pid"

# --- the Folder page: the proposal, the chooser, folders and drives that fail ------
program_files=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /reg:32 2>/dev/null |
  tr -d '\r' | sed -n 's/.*REG_SZ *//p')
apps=$WINEPREFIX/drive_c/Apps
rm -rf "$apps"
mkdir -p "$apps/Gone"

row_click() {  # TEXT [CLICKS]: real clicks on the folder list's row with that text
  local x y w h v
  read -r x y w h v <<<"$(probe row "$wizard_title" "$1")"
  [ "${v:-0}" = 1 ] || { echo "  no row '$1' in view" >&2; return 1; }
  xdotool mousemove $((x + 40)) $((y + h / 2))
  sleep 0.3
  xdotool click --repeat "${2:-1}" --delay 120 1
  sleep 0.7
}
choose_drive() {  # LETTER: focus the drive selector (its list closed again) and type the letter
  click DriveComboBox1
  xdotool key Escape
  sleep 0.3
  xdotool key "$1"
  sleep 0.7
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
  for _ in $(seq 40); do
    probe texts Installer | grep -xF "$1" >/dev/null && return 0
    sleep 0.25
  done
  echo "  no error box; selector: '$(probe text "$wizard_title" DriveComboBox1)', focus: $(probe focus "$wizard_title")" >&2
  return 1
}
label_is() { text_is labInstallTo "$1"; }

start "$(place_installer folder "$folder_installer")"
check "folder: wizard appears" wait_for "$wizard_title"
xdotool mousemove 0 0
click btnShowLicense
click btnAccept
check "folder: proposal re-rooted in the program files folder" label_is "$program_files\\Sample Tool"
check "folder: chooser hidden at first" eval '! visible panChoose && visible btnChoose'
shot 8-folder-proposal
click btnChoose
check "folder: Choose... shows the chooser" visible panChoose
check "folder: the chooser lies over the Choose button" chooser_covers_choose
check "folder: the name box holds the proposed name" text_is edtFolder "Sample Tool"
check "folder: the drive selector shows the folder's drive" text_is DriveComboBox1 "C:"
check "folder: Choose... keeps the label" label_is "$program_files\\Sample Tool"
shot 9-folder-chooser
row_click 'C:\'
check "folder: a single click only marks a folder" label_is "$program_files\\Sample Tool"
xdotool key Return
sleep 0.7
check "folder: Enter opens the marked folder" label_is 'C:\Sample Tool'
row_click Apps 2
check "folder: a double-click opens a folder" label_is 'C:\Apps\Sample Tool'
click edtFolder
xdotool key End
xdotool type --delay 80 ' 2'
sleep 0.5
check "folder: typing changes the label" label_is 'C:\Apps\Sample Tool 2'
shot 10-folder-chosen
rm -rf "$apps/Gone"  # gone after the list showed it
row_click Gone 2
check "folder: a folder that cannot be opened shows the error box" \
  error_box_says 'Cannot open the folder "C:\Apps\Gone"'
shot 11-folder-error
click_button Installer OK
check "folder: the error box closes" wait_gone Installer
check "folder: the label stays after a failed folder" label_is 'C:\Apps\Sample Tool 2'
choose_drive z
check "folder: another drive opens its root" label_is 'Z:\Sample Tool 2'
check "folder: the drive selector shows it" text_is DriveComboBox1 "Z:"
choose_drive r
check "folder: a drive that is not ready shows the error box" error_box_says 'Cannot open the folder "R:\"'
click_button Installer OK
wait_gone Installer
check "folder: the label stays after a failed drive" label_is 'Z:\Sample Tool 2'
check "folder: the selector goes back to the list's drive" text_is DriveComboBox1 "Z:"
click edtFolder
xdotool key ctrl+a BackSpace
sleep 0.5
check "folder: an empty name leaves the drive's root" label_is 'Z:\'
check "folder: the chooser stays" visible panChoose
click btnExit3
wait_for "Confirm" && click_button Confirm "&Yes"
check "folder: Yes ends the installer" wait_exit "$pid"

# --- a damaged package shows its message and ends ------------------------------
damaged=$(place_installer damaged)
python3 - "$damaged" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[-50] ^= 0x01  # one changed byte after the start marker
open(path, "wb").write(data)
PY
start "$damaged"
check "damaged: error box" wait_for "Error"
check "damaged: checksum message" eval 'probe texts Error | grep -xF "Checksum error (damaged installer?)" >/dev/null'
check "damaged: wizard not shown" eval '[ "$(probe window "$wizard_title" | cut -d" " -f5)" != 1 ]'
shot 6-damaged
click_button Error "&Abort"
check "damaged: Abort ends the installer" wait_exit "$pid"

# --- a log beside the installer opens the Uninstall page --------------------------
uninstaller=$(place_installer uninstall)
printf 'C:\\Program Files\\Sample Tool\\SampleTool.exe\r\n' >"$(dirname "$uninstaller")/Sample Tool.ilg"
start "$uninstaller"
check "uninstall: wizard appears" wait_for "$wizard_title"
xdotool mousemove 0 0
check "uninstall: Uninstall page shown" visible tabUninstall
check "uninstall: Intro page hidden" eval '! visible tabIntro'
check "uninstall: question" text_is labUninstall "Are you sure you want to uninstall Sample Tool ?"
shot 7-uninstall
click btnCancel
check "uninstall: Exit ends without a question" wait_exit "$pid"

echo "screenshots: $shots"
echo "e2e: $passes passed, $failures failed"
[ "$failures" = 0 ]
