# A product whose files all lie in sub-folders, the first of them one level
# down: the uninstall prunes every folder the installation made, shows no
# leftover note, and the installation folder goes.
sample=$out/sample/sample
product=$out/sample/nested-product
rm -rf "$product"
mkdir -p "$product/bin" "$product/doc/html"
cp "$sample/product/SampleTool.exe" "$product/bin/"
printf '<p>Help</p>\r\n' >"$product/doc/html/index.htm"
printf '%s\n' "AppName=Nested Tool" "TargetFolder=\\Nested Tool" "ExeName=bin\\SampleTool.exe" \
  "ExeShortCut=Nested Tool" "Splash=splash.jpg" "Icon=icon.jpg" "About=about.rtf" "Licence=licence.txt" \
  "Product=../nested-product" >"$sample/nested.txt"
nested=$(pack "$sample/nested.txt" nested)
need "nested: packed" test -f "$nested"
folder='C:\Program Files\Nested Tool'
here=$(host_path "$folder")
fresh_installation "Nested Tool" "$folder"

install_through_wizard nested "$nested" && click chkRunProgram && click btnComplete && act wait_exit "$pid"
check "nested: the files landed" test -f "$here/doc/html/index.htm"
act start "$here/uninstall.exe" uninstall && act wait_visible tabUninstall && click btnUninstall
check "nested: uninstall completes" wait_text labUninstall2 "Uninstall Complete."
check "nested: no leftover note" text_is labTraces ""
check "nested: the emptied sub-folders go" not test -e "$here/doc"
click btnUninstallExit
check "nested: the uninstaller ends" wait_exit "$pid"
check "nested: the installation folder goes" wait_gone_file "$here"
