#!/usr/bin/env bash
# End-to-end runs of the real StubInst under Wine, driven by real X mouse
# clicks and judged by what the windows show. Screenshots of every page
# reached go to WIN32_BUILD/e2e/screenshots.
#
#   run.sh NATIVE_BUILD WIN32_BUILD          the tests; exits non-zero on a failure
#   run.sh NATIVE_BUILD WIN32_BUILD --demo   opens the sample installer's wizard
#
# The demo's screenshots go to WIN32_BUILD/e2e/demo.
# Uses the caller's X display, or starts Xvfb on a free one; uses its own Wine
# prefix under WIN32_BUILD/e2e and stops its wineserver when done.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: run.sh NATIVE_BUILD WIN32_BUILD [--demo]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd) win32=$(cd "$2" && pwd) mode=${3:-test}
out=$win32/e2e
shots=$out/screenshots
[ "$mode" = --demo ] && shots=$out/demo
export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
readonly wizard_title="Varnel Installation System"
mkdir -p "$out" "$shots"
rm -f "$shots"/*.png

xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT
virtual=""
if [ -z "${DISPLAY:-}" ]; then
  number=90
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
  export DISPLAY=":$number"
  virtual=1
fi

i686-w64-mingw32-g++-posix -std=c++20 -O1 -static -I"$root/src" -o "$out/probe.exe" "$root/tests/e2e/probe.cpp" ||
  { echo "e2e: cannot build the probe" >&2; exit 1; }
installer=$(bash "$root/scripts/make-sample.sh" "$native" "$win32" "$out/sample" | tail -n 1)
[ -f "$installer" ] || { echo "e2e: no sample installer" >&2; exit 1; }
wineboot -i >/dev/null 2>&1

# --- helpers ---------------------------------------------------------------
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

failures=0
check() {  # NAME then a command
  local name=$1
  shift
  if "$@"; then echo "ok - $name"; else echo "not ok - $name"; failures=$((failures + 1)); fi
}
text_is() { [ "$(probe text "$wizard_title" "$1")" = "$2" ] || { echo "  $1: '$(probe text "$wizard_title" "$1")'" >&2; return 1; }; }
text_has() { probe text "$wizard_title" "$1" | grep -qF "$2"; }
not_face() { [ "$(pixel "$1" "$2")" != "$(pixel 5 5)" ]; }

place_installer() {  # FOLDER (below C:\e2e) -> the host path of its copy of setup.exe
  local folder=$WINEPREFIX/drive_c/e2e/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$installer" "$folder/setup.exe"
  echo "$folder/setup.exe"
}

start() {  # HOST_PATH; sets pid
  wine "$1" >/dev/null 2>&1 &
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
check "intro page shown" visible tabIntro
check "other pages hidden" eval '! visible tabLicense && ! visible tabUninstall && ! visible tabFolder'
check "title" text_is labTitle "Sample Tool"
check "company" text_is labCompany "by Quorrin"
check "welcome" text_is labWelcome \
  "Welcome.  This program will install Sample Tool.  It is recommended that you exit all other programs before continuing."
check "branding" text_is Label11 "Varnel Installation System by Quorrin"
check "about text from RTF" text_has richAbout "Sample Tool 1.0"
check "about text without RTF codes" eval '! probe text "$wizard_title" richAbout | grep -qF "rtf1"'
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
check "exit question" eval 'probe texts Confirm | grep -qx "Exit Installer ?"'
shot 5-exit-confirmation
click_button Confirm "&No"
check "No closes the question" wait_gone "Confirm"
check "No stays on the Folder page" visible tabFolder
check "No keeps the installer running" kill -0 "$pid"
click btnExit3
wait_for "Confirm" && click_button Confirm "&Yes"
check "Yes ends the installer" wait_exit "$pid"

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
check "damaged: checksum message" eval 'probe texts Error | grep -qxF "Checksum error (damaged installer?)"'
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
[ "$failures" = 0 ] || { echo "e2e: $failures failed" >&2; exit 1; }
echo "e2e: all passed"
