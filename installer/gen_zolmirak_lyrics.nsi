; Installs the plug-in into the Plugins folder of the player's own folder and
; registers an uninstaller that removes the plug-in's files and nothing else.
;
;   makensis -DPLUGIN_DLL=path/to/gen_zolmirak_lyrics.dll -DOUTFILE=setup.exe gen_zolmirak_lyrics.nsi
;
; Silent use: setup.exe /S [/D=C:\path\to\Winamp]

Unicode true
!include "FileFunc.nsh"
SetCompressor /SOLID lzma
; No file times in the installer, so the same sources give the same bytes.
SetDateSave off
RequestExecutionLevel admin

!ifndef PLUGIN_DLL
  !error "PLUGIN_DLL must name the plug-in DLL to install"
!endif
!ifndef OUTFILE
  !define OUTFILE "gen_zolmirak_lyrics-setup.exe"
!endif

!define PRODUCT "Zolmirak Lyrics Plugin"
!define VERSION "0.1"
!define PLUGIN_FILE "gen_zolmirak_lyrics.dll"
!define UNINSTALLER "uninstall-zolmirak-lyrics.exe"
!define PLAYER_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZolmirakLyricsPlugin"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Zolmirak Lyrics developers"

DirText "Setup will install ${PRODUCT} into the Plugins folder of the Winamp folder below. To use another Winamp, choose its folder." "Winamp folder"

Page directory "" "" checkPlayerFolder
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The player's folder is where its own uninstaller lives: the folder of the
; program in its UninstallString, which may stand in quotes.
Function .onInit
  ; /D= on the command line wins over every guess.
  StrCmp $INSTDIR "" 0 check
  ReadRegStr $0 HKLM "${PLAYER_UNINSTALL_KEY}" "UninstallString"
  StrCmp $0 "" 0 found
  ReadRegStr $0 HKCU "${PLAYER_UNINSTALL_KEY}" "UninstallString"
  StrCmp $0 "" 0 found
  StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
  Goto check
found:
  StrCpy $1 $0 1
  StrCmp $1 '"' 0 unquoted
  StrCpy $0 $0 "" 1
  StrCpy $2 0
inquotes:
  StrCpy $1 $0 1 $2
  StrCmp $1 "" endquote
  StrCmp $1 '"' endquote
  IntOp $2 $2 + 1
  Goto inquotes
endquote:
  StrCpy $0 $0 $2
unquoted:
  ${GetParent} $0 $INSTDIR
check:
  ; A silent install has no folder page to say so: it stops here, having
  ; written nothing.
  IfSilent 0 +4
  IfFileExists "$INSTDIR\winamp.exe" +3
    SetErrorLevel 2
    Abort
FunctionEnd

Function checkPlayerFolder
  IfFileExists "$INSTDIR\winamp.exe" +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "There is no winamp.exe in$\r$\n$INSTDIR$\r$\n$\r$\nChoose the folder that Winamp is installed in."
    Abort
FunctionEnd

Section "Plug-in"
  SetOutPath "$INSTDIR\Plugins"
  ; A running player holds the plug-in open.
retry:
  ClearErrors
  IfFileExists "$INSTDIR\Plugins\${PLUGIN_FILE}" 0 copy
  FileOpen $0 "$INSTDIR\Plugins\${PLUGIN_FILE}" a
  IfErrors 0 +3
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Winamp is running and is using the plug-in.$\r$\n$\r$\nClose Winamp, then press Retry." /SD IDCANCEL IDRETRY retry
    Goto fail
  FileClose $0
copy:
  ClearErrors
  File "${PLUGIN_DLL}"
  IfErrors fail

  WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Zolmirak Lyrics developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\Plugins"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  Return
fail:
  DetailPrint "The plug-in could not be copied into $INSTDIR\Plugins."
  SetErrorLevel 3
  Quit
SectionEnd

; The uninstaller lives in the Plugins folder and takes away only the
; plug-in and itself; the player's settings (winamp.ini) stay as they are.
Section "Uninstall"
  Delete "$INSTDIR\${PLUGIN_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
