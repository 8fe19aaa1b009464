; Setup program of Dunmere for the Windows releases the window runs on: the window and the
; command line under Program Files, a Start menu shortcut for the window, the README and the
; protocol reference, and an uninstaller with its entry in the system's list of programs.
;
; makensis -DVERSION=1.5.0.0 -DSTAGE=DIR -DOUTFILE=FILE dunmere.nsi
;   STAGE holds dunmere.exe, dunmere-cli.exe, README.md and protocol.md.
;
; The ANSI stub (no "Unicode true"): the Unicode one needs the wide-character calls that
; Windows 95, 98 and ME lack.

!ifndef VERSION | STAGE | OUTFILE
  !error "define VERSION, STAGE and OUTFILE"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere"

Name "Dunmere"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Dunmere"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Dunmere"
VIAddVersionKey "FileDescription" "Dunmere Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Dunmere developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Dunmere"
  ; The shortcut and the uninstall entry are the machine's, for every user.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\dunmere.exe"
  File "${STAGE}\dunmere-cli.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\protocol.md"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Dunmere.lnk" "$INSTDIR\dunmere.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Dunmere"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Dunmere developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dunmere.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Dunmere.lnk"
  Delete "$INSTDIR\dunmere.exe"
  Delete "$INSTDIR\dunmere-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\protocol.md"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: what the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
