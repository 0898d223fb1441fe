# A product whose names carry accents, written by the vendor in UTF-8 as
# editors write them today: the wizard shows them in the ANSI code page, the
# files, shortcut and uninstall entry land under them (Wine names the host's
# files in UTF-8), and Run Program starts the program under its accented name.
sample=$out/sample/sample
product=$out/sample/accent-product
rm -rf "$product"
mkdir -p "$product/Données"
cp "$sample/product/SampleTool.exe" "$product/Outil Café.exe"
printf 'Résumé.\r\n' >"$product/Données/Résumé.txt"
printf 'Licence – Café Tool\r\n' >"$sample/licence-accents.txt"
printf '%s\n' "AppName=Café Tool" "TargetFolder=\\Café Tool" "ExeName=Outil Café.exe" "ExeShortCut=Café Tool" \
  "ShortcutName1=Résumé" "ShortcutPath1=Données\\Résumé.txt" "Splash=splash.jpg" "Icon=icon.jpg" \
  "About=about.rtf" "Licence=licence-accents.txt" "Product=../accent-product" >"$sample/accents.txt"
accented=$(pack "$sample/accents.txt" accents)
need "the UTF-8 manifest packs" test -f "$accented"

folder='C:\Program Files\Café Tool'
here=$(host_path "$folder")
fresh_installation "Café Tool" "$folder"
ansi() { printf '%s' "$1" | iconv -f UTF-8 -t CP1252; }  # TEXT: as the wizard holds it

act start_wizard accents "$accented"
check "title" wait_text labTitle "$(ansi 'Café Tool')"
check "plain-text licence" wait_text_has richLicense "$(ansi 'Licence – Café Tool')"
to_folder_page
check "proposed folder" wait_text labInstallTo "$(ansi "$folder")"
click btnGoInstall
need "Complete page after the run" wait_visible tabInstalled
shot 96-accented-complete
check "program under its accented name" cmp -s "$product/Outil Café.exe" "$here/Outil Café.exe"
check "file in an accented folder" cmp -s "$product/Données/Résumé.txt" "$here/Données/Résumé.txt"
check "Start-menu shortcut under its name" test -f "$(host_path "$common_programs\\Café Tool\\Résumé.lnk")"
check "uninstall entry under the product's name" key_there "$uninstall_key\\Café Tool"

click btnComplete
check "OK ends the wizard" wait_exit "$pid"
need "Run Program starts the accented program" wait_window "Sample Tool"
check "the program runs in the installer's current folder" wait_text_in "Sample Tool" "Working folder: C:\\Program Files"
click_button "Sample Tool" OK
check "the program ends" wait_window_gone "Sample Tool"
