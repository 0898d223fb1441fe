# A damaged package shows its message instead of the wizard, and ends.
flip_byte() {  # PATH: one changed byte after the start marker
  python3 - "$1" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[-50] ^= 0x01
open(path, "wb").write(data)
PY
}

damaged=$(place_installer damaged)
act flip_byte "$damaged"
act start "$damaged"
need "damaged: error box" wait_window "Error"
check "damaged: checksum message" wait_line Error "Checksum error (damaged installer?)"
check "damaged: wizard not shown" not window_shown "$wizard_title"
shot 6-damaged
click_button Error "&Abort"
check "damaged: Abort ends the installer" wait_exit "$pid"
