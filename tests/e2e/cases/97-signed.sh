# A signed installer, as every vendor ships one: the sample signed with a
# throw-away certificate made here verifies both with osslsigncode and with
# varnel, starts, installs, and writes an uninstall.exe that is a well-formed
# unsigned program (no certificate entry in its header) and uninstalls it.
folder='C:\Program Files\Sample Tool'
here=$(host_path "$folder")
on_cleanup forget_installation "Sample Tool" "$folder"
forget_installation "Sample Tool" "$folder"

keys=$out/signing
signed=$out/sample/signed-setup.exe
sign_sample() {
  rm -rf "$keys" "$signed" && mkdir -p "$keys" &&
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Varnel test signer" \
      -keyout "$keys/key.pem" -out "$keys/cert.pem" >/dev/null 2>&1 &&
    osslsigncode sign -certs "$keys/cert.pem" -key "$keys/key.pem" -n "Sample Tool" \
      -in "$installer" -out "$signed" >/dev/null
}
need "the sample is signed" sign_sample
signature_verifies() { osslsigncode verify -CAfile "$keys/cert.pem" -in "$signed" >/dev/null 2>&1; }
check "osslsigncode verifies the signature" signature_verifies
varnel_sees_signature() { "$native/builder/varnel" verify "$signed" | grep -F "checksum balanced; signed: " >/dev/null; }
check "varnel verify passes and sees the signature" varnel_sees_signature

install_through_wizard signed "$signed"
click chkRunProgram
click btnComplete
check "the signed installer finishes" wait_exit "$pid"

# The header: PE signature, optional header's checksum and security entry
# (data directory 4) at their PE32 places behind e_lfanew.
le32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }  # FILE OFFSET
pe_at() { le32 "$1" 60; }
unsigned_header() {
  local file=$here/uninstall.exe pe
  pe=$(pe_at "$file")
  [ "$(od -An -c -j"$pe" -N2 "$file" | tr -d ' ')" = PE ] &&
    [ "$(le32 "$file" $((pe + 24 + 96 + 32)))" = 0 ] && [ "$(le32 "$file" $((pe + 28 + 96 + 32)))" = 0 ] &&
    [ "$(le32 "$file" $((pe + 24 + 64)))" = 0 ]
}
check "uninstall.exe's header names no certificate table" unsigned_header
# Apart from those two fields, the uninstaller is the installer's leading part.
only_header_differs() {
  local file=$here/uninstall.exe pe size at
  pe=$(pe_at "$signed") size=$(stat -c %s "$file")
  [ "$size" = "$("$native/builder/varnel" list "$signed" | sed -n 's/^UninstallerSize: //p')" ] || return 1
  while read -r at _; do
    at=$((at - 1))
    ((at >= pe + 88 && at < pe + 92 || at >= pe + 152 && at < pe + 160)) || { echo "  byte $at differs" >&2; return 1; }
  done < <(cmp -l -n "$size" "$signed" "$file")
}
check "uninstall.exe is otherwise the installer's leading bytes" only_header_differs
# It fails verification, saying why; the failure alone would fail the pipe.
says_unsigned() {
  local said
  said=$(osslsigncode verify -in "$here/uninstall.exe" 2>&1)
  grep -F "No signature found" <<<"$said" >/dev/null
}
check "osslsigncode finds no signature in uninstall.exe" says_unsigned

act start "$here/uninstall.exe" uninstall
need "uninstall.exe opens on the Uninstall page" wait_visible tabUninstall
click btnUninstall
check "the uninstall completes" wait_text labUninstall2 "Uninstall Complete."
check "the product's files are gone" not test -e "$here/SampleTool.exe"
click btnUninstallExit
check "the uninstaller and its folder are removed" wait_gone_file "$here"
