; Setup program of Dunmere for the Windows releases the window runs on: the window and the
; command line under Program Files, a Start menu shortcut for the window, the README and the
; protocol reference, an uninstaller with its entry in the system's list of programs, and the
; programs' exceptions in Windows Firewall.
;
; makensis -DVERSION=1.5.0.0 -DSTAGE=DIR -DOUTFILE=FILE dunmere.nsi
;   STAGE holds dunmere.exe, dunmere-cli.exe, README.md and protocol.md.
;
; Switch: /NOFIREWALL adds no firewall exception, for administrators who manage the firewall
; themselves (with /S too).
;
; The ANSI stub (no "Unicode true"): the Unicode one needs the wide-character calls that
; Windows 95, 98 and ME lack.

!ifndef VERSION | STAGE | OUTFILE
  !error "define VERSION, STAGE and OUTFILE"
!endif

!include LogicLib.nsh
!include WinVer.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere"
; The adapters' replies come to this port as new inbound datagrams, which the firewall drops
; unless the program has an exception.
!define ADAPTER_PORT 13579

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

; The firewall's exceptions: a program's, for the local subnet only, where the release has a
; firewall (XP from Service Pack 2 and Server 2003 from Service Pack 1: netsh firewall; Vista on:
; netsh advfirewall, the rule for every profile, as XP's exceptions are: networks that Windows
; calls public are often the user's own LAN). The uninstall entry records which netsh added them
; (FirewallExceptions), in the folder it names, so that an install over an earlier one and the
; uninstaller remove exactly those. netsh is run from the system folder by its full path.

Function AddFirewallException ; program file name, rule name
  Exch $0
  Exch
  Exch $1
  ${If} $R9 == advfirewall
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="$0" dir=in action=allow program="$INSTDIR\$1" enable=yes protocol=UDP localport=${ADAPTER_PORT} remoteip=localsubnet'
  ${Else}
    nsExec::Exec '"$SYSDIR\netsh.exe" firewall add allowedprogram program="$INSTDIR\$1" name="$0" mode=ENABLE scope=SUBNET profile=ALL'
  ${EndIf}
  Pop $0 ; netsh's exit status: the setup goes on without the exception
  Pop $1
  Pop $0
FunctionEnd

!macro FIREWALL_REMOVAL UN
Function ${UN}RemoveFirewallException ; program file name, rule name
  Exch $0
  Exch
  Exch $1
  ${If} $R8 == advfirewall
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="$0" dir=in program="$R7\$1" protocol=UDP localport=${ADAPTER_PORT}'
  ${Else}
    nsExec::Exec '"$SYSDIR\netsh.exe" firewall delete allowedprogram program="$R7\$1" profile=ALL'
  ${EndIf}
  Pop $0
  Pop $1
  Pop $0
FunctionEnd

; Removes the exceptions that the uninstall entry records, and the record.
Function ${UN}RemoveFirewallExceptions
  ReadRegStr $R8 HKLM "${UNINSTALL_KEY}" "FirewallExceptions"
  ReadRegStr $R7 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R8 != ""
  ${AndIf} $R7 != ""
    DetailPrint "Removing the firewall exceptions of $R7"
    Push dunmere.exe
    Push Dunmere
    Call ${UN}RemoveFirewallException
    Push dunmere-cli.exe
    Push "Dunmere command line"
    Call ${UN}RemoveFirewallException
  ${EndIf}
  DeleteRegValue HKLM "${UNINSTALL_KEY}" "FirewallExceptions"
FunctionEnd
!macroend
!insertmacro FIREWALL_REMOVAL ""
!insertmacro FIREWALL_REMOVAL "un."

; Sets $R9 to the netsh context of the release's firewall, empty where it has none or
; /NOFIREWALL is given.
Function ChooseFirewall
  StrCpy $R9 ""
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOFIREWALL" $1
  ${IfNot} ${Errors}
    DetailPrint "/NOFIREWALL: no firewall exception"
    Return
  ${EndIf}
  ${If} ${AtLeastWinVista}
    StrCpy $R9 advfirewall
  ${ElseIf} ${IsWinXP}
  ${AndIf} ${AtLeastServicePack} 2
    StrCpy $R9 firewall
  ${ElseIf} ${IsWin2003}
  ${AndIf} ${AtLeastServicePack} 1
    StrCpy $R9 firewall
  ${EndIf}
FunctionEnd

Section "Dunmere"
  ; The shortcut and the uninstall entry are the machine's, for every user.
  SetShellVarContext all
  ; An earlier install's exceptions go first: this one may be elsewhere, or have none.
  Call RemoveFirewallExceptions
  Call ChooseFirewall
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

  ${If} $R9 != ""
    DetailPrint "Windows Firewall: exceptions for dunmere.exe and dunmere-cli.exe, local subnet"
    Push dunmere.exe
    Push Dunmere
    Call AddFirewallException
    Push dunmere-cli.exe
    Push "Dunmere command line"
    Call AddFirewallException
    WriteRegStr HKLM "${UNINSTALL_KEY}" "FirewallExceptions" $R9
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.RemoveFirewallExceptions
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
