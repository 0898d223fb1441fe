# A splash stored in inks, as print tools write it (Adobe's inverted YCCK),
# is drawn in its colour on the Intro page.
pack_cmyk_splash() {
  local sample=$out/sample/sample
  "$native/sample/sample_pictures" --cmyk "$sample/splash-cmyk.jpg" &&
    sed 's/^Splash=.*/Splash=splash-cmyk.jpg/' "$sample/manifest.txt" >"$sample/cmyk.txt" &&
    pack "$sample/cmyk.txt" cmyk >/dev/null
}
splash_near() {  # R G B: the splash's middle within a few steps of that colour
  local r g b
  IFS=, read -r r g b <<<"$(pixel 75 150)"
  [[ $r$g$b =~ ^[0-9]+$ ]] && ((${r} - $1 <= 6 && $1 - ${r} <= 6 && ${g} - $2 <= 6 && $2 - ${g} <= 6 &&
    ${b} - $3 <= 6 && $3 - ${b} <= 6))
}
splash_is() {  # R G B
  wait_until "$timeout" splash_near "$@" || { echo "  splash shows $(pixel 75 150), not $1,$2,$3" >&2; return 1; }
}

act pack_cmyk_splash
need "cmyk: wizard appears" start_wizard cmyk "$out/sample/cmyk-setup.exe"
check "cmyk: intro page shown" wait_visible tabIntro
check "cmyk: splash drawn in its orange" splash_is 255 102 0
shot 1-cmyk-splash
