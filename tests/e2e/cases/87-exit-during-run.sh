# Exit confirmed while several large files are written: the question holds
# the run while it is open, then the run finishes every file and step, and
# the program ends without showing the Complete page.
sample=$out/sample/sample
product=$out/sample/large-product
folder='C:\Program Files\Large Tool'
here=$(host_path "$folder")
megabytes=600
rm -rf "$product"
mkdir -p "$product"
for name in one two three; do head -c "${megabytes}M" /dev/zero >"$product/$name.bin"; done
on_cleanup rm -rf "$product"
on_cleanup forget_installation "Large Tool" "$folder"
forget_installation "Large Tool" "$folder"
printf '%s\n' "AppName=Large Tool" "TargetFolder=\\Large Tool" "ExeName=one.bin" "About=about.rtf" \
  "Licence=licence.txt" "Product=../large-product" >"$sample/large.txt"
installer=$(pack "$sample/large.txt" large)
rm -rf "$product"  # the installer holds it now

all_written() {
  local name
  for name in one two three; do
    cmp -s -n $((megabytes << 20)) "$here/$name.bin" /dev/zero &&
      [ "$(stat -c %s "$here/$name.bin")" = $((megabytes << 20)) ] || { echo "  $name.bin incomplete" >&2; return 1; }
  done
}

act start_wizard large "$installer"
to_folder_page
click btnGoInstall
need "large: the Installing page shows" wait_visible tabInstalling
click btnExit4
need "large: Exit asks during the run" wait_line Confirm "Exit Installer ?"
check "large: the file being written is named" wait_text_has labInstallingFile "Installing : "
shot 8-installing
written() { du -sb "$here" | cut -f1; }
held() {
  local before
  before=$(written) && sleep 1 && [ "$(written)" = "$before" ]
}
check "large: the open question holds the run" held
click_button Confirm "&Yes"
check "large: the program ends after the run" wait_until 120 not running "$pid"
check "large: every file written whole" all_written
check "large: the uninstaller written" test -f "$here/uninstall.exe"
check "large: the log saved" test -f "$here/Large Tool.ilg"
check "large: the uninstall entry written" key_there "$uninstall_key\\Large Tool"
