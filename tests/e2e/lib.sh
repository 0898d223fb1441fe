# Helpers of the end-to-end cases, sourced by run.sh: they read the wizard
# through probe.exe, act on it with real X input, wait for conditions with a
# bounded poll, and record results.
#
# run.sh sets out (the run's folder), shots (where screenshots go), installer
# (the sample setup.exe), results (one line per result: pass or fail) and
# WINEPREFIX before sourcing this.

readonly wizard_title="Varnel Installation System"
# How long a condition may take to come true, in seconds; a window appearing
# may take longer, the first program after a fresh wineserver starts slowly.
timeout=${E2E_TIMEOUT:-10}
window_timeout=${E2E_WINDOW_TIMEOUT:-30}

# The state of the case being run. Each case runs in a subshell of its own,
# so whatever it sets ends with it.
case_name=
skipped_after=  # the first failure the rest of the case relies on
started=()      # the processes the case started
cleanups=()     # commands undoing what it made, run when it ends
finished=

# --- reading the windows ---------------------------------------------------------
# (Readers of probe output read it to its end: with pipefail, a grep -q that
# stops early fails the pipeline through the probe's broken pipe.)
# A probe that hangs (a message it sends is never answered) is ended and
# counts as a look that saw nothing, so the wait around it goes on.
probe() { timeout 15 wine "$out/probe.exe" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }

not() { ! "$@"; }
shown_flag() { local place; place=$(probe "$@") && echo "${place##* }"; }  # PROBE_ARGS...: 1 or 0
window_shown() { [ "$(shown_flag window "$1")" = 1 ]; }                       # TITLE
window_there() { probe window "$1" >/dev/null; }                              # TITLE
visible() { [ "$(shown_flag control "$wizard_title" "$1")" = 1 ]; }           # NAME on the wizard
hidden() { [ "$(shown_flag control "$wizard_title" "$1")" = 0 ]; }            # NAME: there, but not shown
enabled() { [ "$(probe enabled "$wizard_title" "$1")" = 1 ]; }                # NAME
text_of() { probe text "$wizard_title" "$1"; }                                # NAME
text_is() { [ "$(text_of "$1")" = "$2" ]; }                                   # NAME TEXT
text_has() { text_of "$1" | grep -F -- "$2" >/dev/null; }                     # NAME TEXT
focus_is() { [ "$(probe focus "$wizard_title")" = "$1" ]; }                   # NAME
marked_is() { [ "$(probe marked "$wizard_title")" = "$1" ]; }                 # ROW: the folder list's marked row
shows_text() { probe texts "$1" | grep -F -- "$2" >/dev/null; }             # TITLE TEXT: within a child window's text
shows_line() { probe texts "$1" | grep -xF -- "$2" >/dev/null; }              # TITLE LINE: a child window's text
running() { kill -0 "$1" 2>/dev/null; }                                       # PID

# The Linux process of our prefix whose command line matches PATTERN; other
# people's Wine runs may run a program of the same name.
program_pid() {  # PATTERN
  local p
  for p in $(pgrep -f "$1"); do
    # Quiet first: a process that ends meanwhile makes the redirection fail.
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return 0; }
  done
  return 1
}

pixel() {  # X Y within the wizard -> "r,g,b"
  local x y
  read -r x y _ <<<"$(probe window "$wizard_title")"
  import -window root -crop "1x1+$((x + $1))+$((y + $2))" +repage -depth 8 txt:- | tail -n 1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# --- waiting -----------------------------------------------------------------------
microseconds() {  # SECONDS, whole or with a fraction
  local whole=${1%%.*} fraction
  fraction=${1#"$whole"} && fraction=${fraction#.}000000
  echo $((${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

wait_until() {  # SECONDS COMMAND...: polls the command until it succeeds; false when the time is up
  local deadline=$((${EPOCHREALTIME//[.,]/} + $(microseconds "$1")))
  shift
  until "$@"; do
    ((${EPOCHREALTIME//[.,]/} < deadline)) || return 1
    sleep 0.1
  done
}

# The waits below say what they saw last when the time is up.
wait_window() { wait_until "$window_timeout" window_shown "$1" || { echo "  no window '$1'" >&2; return 1; }; }
wait_window_gone() { wait_until "$timeout" not window_there "$1" || { echo "  window '$1' stays" >&2; return 1; }; }
wait_visible() { wait_until "$timeout" visible "$1" || { echo "  $1 not shown" >&2; return 1; }; }
wait_hidden() { wait_until "$timeout" hidden "$1" || { echo "  $1 shown or missing" >&2; return 1; }; }
wait_file() { wait_until "$timeout" test -e "$1" || { echo "  no file $1" >&2; return 1; }; }
wait_gone_file() { wait_until "$timeout" not test -e "$1" || { echo "  file $1 stays" >&2; return 1; }; }
wait_exit() { wait_until "$timeout" not running "$1" || { echo "  process $1 still runs" >&2; return 1; }; }
wait_text() {  # NAME TEXT
  wait_until "$timeout" text_is "$1" "$2" || { echo "  $1: '$(text_of "$1")', not '$2'" >&2; return 1; }
}
wait_text_has() {  # NAME TEXT
  wait_until "$timeout" text_has "$1" "$2" || { echo "  $1: '$(text_of "$1")', without '$2'" >&2; return 1; }
}
wait_focus() {  # NAME
  wait_until "$timeout" focus_is "$1" || { echo "  focus on $(probe focus "$wizard_title"), not $1" >&2; return 1; }
}
wait_marked() {  # ROW
  wait_until "$timeout" marked_is "$1" || { echo "  marked row: '$(probe marked "$wizard_title")', not '$1'" >&2; return 1; }
}
wait_line() {  # TITLE LINE: the window shows that text
  wait_until "$timeout" shows_line "$1" "$2" ||
    { echo "  '$1' shows: $(probe texts "$1" | paste -sd '|')" >&2; return 1; }
}

wait_text_in() {  # TITLE TEXT: a child window's text holds it, maybe among other lines
  wait_until "$timeout" shows_text "$1" "$2" ||
    { echo "  '$1' shows: $(probe texts "$1" | paste -sd '|')" >&2; return 1; }
}

# A result that shows as nothing happening has no change to poll for: give
# the input time to be handled first.
settle() { sleep 0.5; }

# --- results -----------------------------------------------------------------------
check() {  # NAME COMMAND...: one result; after a failure the case relies on, a failure without running
  local name=$1
  shift
  if [ -n "$skipped_after" ]; then
    echo "not ok - $name # skipped: $skipped_after failed"
  elif "$@"; then
    echo "ok - $name"
    echo pass >>"$results"
    return 0
  else
    echo "not ok - $name"
  fi
  echo fail >>"$results"
  return 1
}

need() {  # NAME COMMAND...: a result the rest of the case relies on
  check "$@" && return 0
  [ -n "$skipped_after" ] || skipped_after="'$1'"
  return 1
}

act() {  # COMMAND...: a step the rest of the case relies on; a failure of its own when it fails
  [ -z "$skipped_after" ] || return 1
  "$@" && return 0
  echo "not ok - $case_name: could not $*"
  echo fail >>"$results"
  skipped_after="'$*'"
  return 1
}

# --- acting: real X input ------------------------------------------------------------
shown_place() { place=$(probe "$@") && [ "${place##* }" = 1 ]; }  # PROBE_ARGS...: sets place when shown

pointer_to() {  # PROBE_ARGS...: waits for it to be shown, then moves the pointer to its middle
  local place x y w h
  wait_until "$timeout" shown_place "$@" || { echo "  not shown: $*" >&2; return 1; }
  read -r x y w h _ <<<"$place"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) && sleep 0.3  # the pointer given time to arrive
}
click_on() { pointer_to "$@" && xdotool click 1; }          # PROBE_ARGS...
click() { act click_on control "$wizard_title" "$1"; }      # NAME on the wizard
click_button() { act click_on child "$1" "$2"; }            # TITLE CAPTION: a button of a message box
hover() { act pointer_to control "$wizard_title" "$1" && sleep 0.3; }  # NAME, given time to be drawn so
key() { act xdotool key "$@"; }                   # KEY...: to the window with the focus
type_text() { act xdotool type --delay 80 "$1"; }  # TEXT

to_folder_page() { click btnShowLicense && click btnAccept && act wait_visible tabFolder; }
exit_with_yes() { click btnExit3 && click_button Confirm "&Yes"; }  # from the Folder page

shot() {  # NAME: the wizard's area, or the whole screen when it is not shown
  local x y w h v
  read -r x y w h v <<<"$(probe window "$wizard_title")"
  sleep 0.3  # drawing follows the change it shows
  if [ "${v:-0}" = 1 ]; then
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1.png"
  else
    import -window root "$shots/$1.png"
  fi
}

# --- installers -----------------------------------------------------------------------
place_installer() {  # FOLDER [INSTALLER]: a copy of setup.exe in C:\e2e\FOLDER; prints its host path
  local folder=$WINEPREFIX/drive_c/e2e/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "${2:-$installer}" "$folder/setup.exe" && echo "$folder/setup.exe"
}

pack() {  # MANIFEST NAME [STUB]: packs it onto the stub (the machine's); prints the installer's host path
  local made=$out/sample/$2-setup.exe
  "$native/builder/varnel" pack "$1" --stub "${3:-$win32/src/stub/StubInst.exe}" -o "$made" >/dev/null 2>&1 && echo "$made"
}

start() {  # HOST_PATH [ARGS...]; sets pid. Started in its own folder, as from a file manager.
  (cd "$(dirname "$1")" && exec wine "$@") >/dev/null 2>&1 &
  pid=$!
  started+=("$pid")
}

start_wizard() {  # FOLDER [INSTALLER]: starts a copy of the installer; true once its wizard shows
  local path
  path=$(place_installer "$@") || return 1
  start "$path"
  wait_window "$wizard_title"
}

# Runs a program as a deployment tool does and prints its exit code, all of
# it: the shell sees only the lowest byte of a Windows exit code.
exit_code_of() {  # COMMAND_LINE: the program quoted, then its arguments, as typed at a prompt
  local bat=$WINEPREFIX/drive_c/e2e-exit-code.bat
  printf '@echo off\r\nstart "" /wait %s\r\necho exit code %%errorlevel%%\r\n' "$1" >"$bat"
  wine cmd /c 'C:\e2e-exit-code.bat' 2>/dev/null | tr -d '\r' | sed -n 's/^exit code //p'
}

on_cleanup() { cleanups+=("$(printf '%q ' "$@")"); }  # COMMAND...: run when the case ends

# --- cases ------------------------------------------------------------------------------
# Whatever a case leaves behind is ended and removed before the next one
# starts: its processes, their windows and the files it made.
end_case() {
  local p i left=()
  [ -n "$finished" ] || { echo "not ok - $case_name: ended early"; echo fail >>"$results"; }
  for p in "${started[@]}"; do running "$p" && left+=("$p"); done
  if [ ${#left[@]} -gt 0 ]; then
    kill "${left[@]}" 2>/dev/null
    for p in "${left[@]}"; do
      wait_until 5 not running "$p" || { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; break; }
    done
  fi
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}"; done
  rm -rf "$WINEPREFIX/drive_c/e2e"
}

run_case() {  # FILE: in a subshell of its own, the pointer out of the way
  (
    case_name=$(basename "$1" .sh)
    echo "# $case_name"
    trap end_case EXIT
    xdotool mousemove 0 0
    . "$1"
    finished=1
  )
}

# --- installations ------------------------------------------------------------------------
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly common_desktop='C:\users\Public\Desktop'
readonly common_programs='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'

host_path() {  # WINDOWS_PATH on drive C: -> the path on this machine
  local rest=${1#[Cc]:}
  echo "$WINEPREFIX/drive_c${rest//\\//}"
}

registry_value() {  # KEY VALUE -> its data as reg query shows it; false when it is not there
  local line
  line=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -E "^ +$2 +REG_") || return 1
  sed -E "s/^ +$2 +REG_[A-Z_]+ +//" <<<"$line"
}
key_there() { wine reg query "$1" >/dev/null 2>&1; }  # KEY

# Removes whatever an installation of APP into FOLDER left: the folder, the
# shortcuts and the uninstall entry, so the next case starts without it.
forget_installation() {  # APP FOLDER (Windows path)
  rm -rf "$(host_path "$2")" "$(host_path "$common_programs\\$1")" "$(host_path "$common_desktop\\$1.lnk")"
  wine reg delete "$uninstall_key\\$1" /f >/dev/null 2>&1
  return 0
}

# An installation of APP into FOLDER that the case starts without, and that
# is removed again when the case ends.
fresh_installation() {  # APP FOLDER (Windows path)
  on_cleanup forget_installation "$1" "$2"
  forget_installation "$1" "$2"
}

# Through the wizard to the Complete page, installing into the proposed folder.
install_through_wizard() {  # FOLDER [INSTALLER]: as start_wizard
  start_wizard "$@" && to_folder_page && click btnGoInstall && act wait_visible tabInstalled
}

# A product of three files of zeros, large enough that the run is still
# writing when the case acts on it, packed for APP into \APP.
large_installer() {  # APP MEGABYTES: prints the installer's host path
  local sample=$out/sample/sample product=$out/sample/large-product name made
  rm -rf "$product"
  mkdir -p "$product"
  for name in one two three; do head -c "${2}M" /dev/zero >"$product/$name.bin"; done
  printf '%s\n' "AppName=$1" "TargetFolder=\\$1" "ExeName=one.bin" "About=about.rtf" \
    "Licence=licence.txt" "Product=../large-product" >"$sample/large.txt"
  made=$(pack "$sample/large.txt" "${1// /-}")
  rm -rf "$product"  # the installer holds it now
  echo "$made"
}

# Sets folder (C:\Program Files\APP), here (its host path) and installer
# for a large_installer of APP, nothing of an earlier installation left.
prepare_large() {  # APP MEGABYTES
  folder="C:\\Program Files\\$1"
  here=$(host_path "$folder")
  on_cleanup forget_installation "$1" "$folder"
  forget_installation "$1" "$folder"
  installer=$(large_installer "$1" "$2")
  on_cleanup rm -f "$installer"
}

large_written() {  # HOST_FOLDER MEGABYTES: every file of large_installer's product there, whole
  local name
  for name in one two three; do
    cmp -s -n $(($2 << 20)) "$1/$name.bin" /dev/zero &&
      [ "$(stat -c %s "$1/$name.bin")" = $(($2 << 20)) ] || { echo "  $name.bin incomplete" >&2; return 1; }
  done
}
