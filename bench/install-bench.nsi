; The NSIS installer install-bench.sh measures ours against. It does what a
; Varnel installation does that costs time: the product's files, an
; uninstaller, a desktop and a Start-menu shortcut and an uninstall entry.
; Deflate, NSIS's default and the method our packages use, one stream per
; file (not solid), so both read and inflate the same kind of data.
;
;   makensis -DNAME=... -DPRODUCT=/host/folder -DEXE=win\path -DOUTFILE=... install-bench.nsi
;
; Run silently: setup.exe /S /D=C:\folder (the folder last, unquoted).

Unicode true
SetCompressor zlib
Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${NAME}"
RequestExecutionLevel admin
SilentInstall silent

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Section
  SetOutPath "$INSTDIR"
  File /r "${PRODUCT}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$DESKTOP\${NAME}.lnk" "$INSTDIR\${EXE}"
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortCut "$SMPROGRAMS\${NAME}\${NAME}.lnk" "$INSTDIR\${EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
SectionEnd

Section Uninstall
  Delete "$DESKTOP\${NAME}.lnk"
  RMDir /r "$SMPROGRAMS\${NAME}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
