# The demo, sourced by run.sh --demo: the sample installed and uninstalled
# again. On a virtual display it clicks its own way through every page and
# saves a screenshot of each; on yours, you click, and it reports what landed
# when the wizard ends. Either way it shows the files, the install log, the
# uninstall entry and the shortcuts, then what the uninstaller leaves; then
# the same once more without a click, as a deployment tool runs it.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
skipped_after= case_name=demo
forget_installation "Sample Tool" "$folder"

show_installation() {
  echo
  echo "== installed in $folder"
  (cd "$here" 2>/dev/null && find . -type f -printf '%10s  %P\n' | sort -k2) || echo "   (nothing)"
  echo "== install log"
  tr -d '\r' <"$here/Sample Tool.ilg" 2>/dev/null | sed 's/^/   /' || echo "   (none)"
  echo "== uninstall entry"
  wine reg query "$uninstall_key\\Sample Tool" 2>/dev/null | tr -d '\r' | sed -n 's/^ \{4\}/   /p' || echo "   (none)"
  echo "== shortcuts"
  local link
  while read -r link; do
    [ -n "$link" ] || continue
    echo "   $link"
    lnkinfo "$(host_path "$link")" 2>/dev/null |
      sed -n 's/^\t\(Local path\|Working directory\|Description\)\t*: /      \1: /p'
  done < <(tr -d '\r' <"$here/Sample Tool.ilg" 2>/dev/null | grep -i '\.lnk$')
}

show_removal() {
  echo
  echo "== after uninstalling"
  local what
  for what in "$folder" "$common_programs\\Sample Tool" "$common_desktop\\Sample Tool.lnk"; do
    if [ -e "$(host_path "$what")" ]; then echo "   still there: $what"; else echo "   gone: $what"; fi
  done
  if key_there "$uninstall_key\\Sample Tool"; then echo "   uninstall entry still there"; else echo "   uninstall entry gone"; fi
}

# Deployment without clicks: the installer silently, then the quiet uninstall
# command its entry names, each with the exit code a deployment tool reads.
show_silent_round_trip() {
  echo
  echo "== silent installation: setup.exe /S /D=$folder"
  place_installer silent >/dev/null
  echo "   exit code $(exit_code_of "\"C:\\e2e\\silent\\setup.exe\" /S /D=$folder")"
  show_installation
  local quiet
  quiet=$(registry_value "$uninstall_key\\Sample Tool" QuietUninstallString)
  echo
  echo "== quiet uninstall: $quiet"
  echo "   exit code $(exit_code_of "$quiet")"
  wait_until 35 not test -e "$here"  # the removal batch runs after the uninstaller
  show_removal
}

if [ -z "$virtual" ]; then
  start_wizard demo || { echo "demo: the wizard did not appear" >&2; exit 1; }
  echo "The installer's wizard is open on your display; install the sample, then close it."
  wait "$pid"
  show_installation
  [ -f "$here/uninstall.exe" ] || exit 0
  echo
  echo "Now its uninstaller: uninstall, then OK."
  start "$here/uninstall.exe" uninstall
  wait "$pid"
  wait_until 35 not test -e "$here"  # the removal batch runs after the uninstaller
  show_removal
  show_silent_round_trip
  exit 0
fi

# Each step is shown before it is taken; a step that does not come ends the demo.
step() { "$@" || { echo "demo: stopped at: $*" >&2; exit 1; }; }
step start_wizard demo
step shot demo-1-intro
step click btnShowLicense && step wait_visible tabLicense && step shot demo-2-licence
step click btnAccept && step wait_visible tabFolder && step shot demo-3-folder
step click btnChoose && step wait_visible panChoose && step shot demo-4-chooser
step click btnGoInstall && step wait_visible tabInstalled && step shot demo-5-complete
step click btnComplete && step wait_window "Sample Tool"
step shot demo-6-program-running
step click_button "Sample Tool" OK
# A program still running keeps its file: the uninstaller would have to leave it.
sample_running() { program_pid 'SampleTool\.exe' >/dev/null; }
step wait_until 15 not sample_running
show_installation
step start "$here/uninstall.exe" uninstall
step wait_visible tabUninstall && step shot demo-7-uninstall
step click btnUninstall && step wait_text labUninstall2 "Uninstall Complete." && step shot demo-8-uninstalled
step click btnUninstallExit && step wait_exit "$pid"
wait_until 35 not test -e "$here"  # the removal batch runs after the uninstaller
show_removal
show_silent_round_trip
echo
echo "screenshots: $shots"
