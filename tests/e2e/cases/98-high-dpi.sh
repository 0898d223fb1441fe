# At 144 DPI (150%) the wizard lays itself out at 1.5 times its size: the
# window, its fonts, pictures and button images. A screenshot of each page
# shows it; nothing may be clipped. The prefix's DPI goes back to 96 after.
dpi_key='HKCU\Control Panel\Desktop'
set_dpi() { wine reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
on_cleanup set_dpi 96
act set_dpi 144

size_is() {  # WIDTH HEIGHT: the wizard's size on the screen
  local width height
  read -r _ _ width height _ <<<"$(probe window "$wizard_title")"
  [ "$width $height" = "$1 $2" ] || { echo "  wizard is ${width}x$height, not $1x$2" >&2; return 1; }
}

act start_wizard dpi
check "dpi: the wizard is 1.5 times its size" size_is 894 476
shot dpi-1-intro
click btnShowLicense
need "dpi: Next shows the License page" wait_visible tabLicense
shot dpi-2-license
click btnAccept
need "dpi: Accept shows the Folder page" wait_visible tabFolder
click btnChoose
need "dpi: the chooser opens" wait_visible panChoose
shot dpi-3-folder-chooser
click btnExit3
need "dpi: Exit asks" wait_window Confirm
shot dpi-4-exit-confirmation
click_button Confirm "&Yes"
check "dpi: Yes ends the installer" wait_exit "$pid"
