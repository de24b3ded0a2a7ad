; Installs the plug-in into the Plugins folder of the player's own folder and
; registers an uninstaller that removes the plug-in's files and nothing else.
; English and Russian; the language follows the user's interface language.
;
;   makensis -DPLUGIN_DLL=path/to/gen_zolmirak_lyrics.dll -DOUTFILE=setup.exe \
;            -DVERSION=0.1 -DVERSION_NUMBERS=0.1.0.0 [-DSIGN_COMMAND=...] gen_zolmirak_lyrics.nsi
;
; Silent use: setup.exe /S [/D=C:\path\to\Winamp]
; Exit codes: 0 installed; 1 Cancel on one of its pages; 2 no winamp.exe in
; the folder (silent only); 3 the plug-in could not be copied (the player
; holds it); 4 another installer or uninstaller of the plug-in is running.
; The uninstaller: 0 removed; 1 Cancel on its page; 3 the player holds the
; plug-in, and nothing was removed; 4 as the installer's.

Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
SetCompressor /SOLID lzma
; No file times in the installer, so the same sources give the same bytes.
SetDateSave off
RequestExecutionLevel admin

!ifndef PLUGIN_DLL
  !error "PLUGIN_DLL must name the plug-in DLL to install"
!endif
!ifndef VERSION
  !error "VERSION must give the plug-in's version, as 0.1"
!endif
!ifndef VERSION_NUMBERS
  !error "VERSION_NUMBERS must give the plug-in's version in four numbers, as 0.1.0.0"
!endif
!ifndef OUTFILE
  !define OUTFILE "gen_zolmirak_lyrics-${VERSION}-setup.exe"
!endif
; A release signs the uninstaller as it is written into the installer, and
; the installer itself; %1 is the file to sign.
!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
  !finalize '${SIGN_COMMAND} "%1"' = 0
!endif

!define PRODUCT "Zolmirak Lyrics Plugin"
!define PUBLISHER "The Zolmirak Lyrics developers"
; As LICENSE states it, and the DLL's version resource.
!define COPYRIGHT "Copyright (c) 2026 ${PUBLISHER}. MIT License."
; The name the player lists the plug-in under: the description in its record.
!define PLAYER_LIST_NAME "Zolmirak Lyrics Plugin v0.1"
!define PLUGIN_FILE "gen_zolmirak_lyrics.dll"
!define UNINSTALLER "uninstall-zolmirak-lyrics.exe"
!define PLAYER_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZolmirakLyricsPlugin"
; Held open by the one installer or uninstaller of the user's that runs.
!define ONE_AT_A_TIME "$TEMP\zolmirak-lyrics-setup.lock"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
; The plug-in's own icon, on the installer and the uninstaller alike.
!define MUI_ICON "${__FILEDIR__}\..\gen_zolmirak_lyrics\resources\tray.ico"
!define MUI_UNICON "${__FILEDIR__}\..\gen_zolmirak_lyrics\resources\tray.ico"
!define MUI_PAGE_HEADER_TEXT "$(DirectoryTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(DirectorySubtitle)"
; Says so when no player was found, and the folder shown is only a guess.
Var directoryTop
!define MUI_DIRECTORYPAGE_TEXT_TOP "$directoryTop"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(DirectoryDestination)"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE checkPlayerFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION startPlayer
!define MUI_FINISHPAGE_RUN_TEXT "$(FinishRun)"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW roomForTheFinishText
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every other interface language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"
!include /CHARSET=UTF8 "${__FILEDIR__}\messages.nsh"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
!macro VERSION_KEYS LANGUAGE DESCRIPTION
  VIAddVersionKey /LANG=${LANGUAGE} "ProductName" "${PRODUCT}"
  VIAddVersionKey /LANG=${LANGUAGE} "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANGUAGE} "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=${LANGUAGE} "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANGUAGE} "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANGUAGE} "LegalCopyright" "${COPYRIGHT}"
!macroend
!insertmacro VERSION_KEYS ${LANG_ENGLISH} "${SETUP_DESCRIPTION_ENGLISH}"
!insertmacro VERSION_KEYS ${LANG_RUSSIAN} "${SETUP_DESCRIPTION_RUSSIAN}"

; Two at once would clash on the plug-in's file, and the one that found it
; open would say that a player holds it. A file that one of them holds open
; for writing cannot be opened so by another until it is closed, or its
; process ends however it ends. No plug-in of NSIS's: several installers
; starting at once could clash on the folder they are unpacked into.
!macro ONE_AT_A_TIME
  ClearErrors
  FileOpen $R9 "${ONE_AT_A_TIME}" w
  IfErrors 0 +4
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(AnotherRunning)" /SD IDOK
    SetErrorLevel 4
    Abort
!macroend
; Once the files are written: the next may begin, and the lock goes.
!macro LET_THE_NEXT_ONE_RUN
  FileClose $R9
  Delete "${ONE_AT_A_TIME}"
!macroend

; The player's folder is where its own uninstaller lives: the folder of the
; program in its UninstallString, which may stand in quotes.
Function .onInit
  !insertmacro ONE_AT_A_TIME
  StrCpy $directoryTop "$(DirectoryTop)"
  ; /D= on the command line wins over every guess.
  StrCmp $INSTDIR "" 0 check
  ReadRegStr $0 HKLM "${PLAYER_UNINSTALL_KEY}" "UninstallString"
  StrCmp $0 "" 0 found
  ReadRegStr $0 HKCU "${PLAYER_UNINSTALL_KEY}" "UninstallString"
  StrCmp $0 "" 0 found
  StrCpy $INSTDIR "$PROGRAMFILES\Winamp"
  StrCpy $directoryTop "$(DirectoryTopNoPlayer)"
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

; Through Explorer, so that the player runs with the user's own rights and
; not with those the installer was given.
; It starts in its own folder, as its own shortcut starts it.
Function startPlayer
  SetOutPath "$INSTDIR"
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\winamp.exe"'
FunctionEnd

; The finish page keeps only 60 dialog units for its text above the check
; box, too little for the steps and where the icon goes on Windows 10 and
; 11; the page has room below, so the text grows to 110 and the box moves
; down by as much.
Function roomForTheFinishText
  System::Call "*(i, i, i, i) p.r0"
  System::Call "user32::GetWindowRect(p $mui.FinishPage.Text, p r0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.FinishPage, p r0, i 2)"
  System::Call "*$0(i .r1, i .r2, i .r3, i .r4)"
  IntOp $5 $4 - $2
  IntOp $6 $5 * 11
  IntOp $6 $6 / 6
  IntOp $7 $3 - $1
  ; SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
  System::Call "user32::SetWindowPos(p $mui.FinishPage.Text, p 0, i 0, i 0, i r7, i r6, i 0x16)"
  IntOp $6 $6 - $5
  System::Call "user32::GetWindowRect(p $mui.FinishPage.Run, p r0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.FinishPage, p r0, i 2)"
  System::Call "*$0(i .r1, i .r2, i .r3, i .r4)"
  IntOp $2 $2 + $6
  ; SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
  System::Call "user32::SetWindowPos(p $mui.FinishPage.Run, p 0, i r1, i r2, i 0, i 0, i 0x15)"
  System::Free $0
FunctionEnd

Function checkPlayerFolder
  IfFileExists "$INSTDIR\winamp.exe" +3
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoPlayer)"
    Abort
FunctionEnd

; Leaves the error flag set while the player holds the file at $0: a loaded
; module cannot be opened for writing. The user may close the player and
; retry; on Cancel a second message says that nothing was done and how to
; finish the job. Silent mode takes Cancel and shows neither.
; Its labels are the section's own: one use in each section.
!macro WAIT_WHILE_HELD MESSAGE CANCELLED
held_retry:
  ClearErrors
  IfFileExists $0 0 held_done
  FileOpen $1 $0 a
  IfErrors 0 held_free
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDCANCEL IDRETRY held_retry
    MessageBox MB_OK|MB_ICONINFORMATION "${CANCELLED}" /SD IDOK
    SetErrors
    Goto held_done
held_free:
  FileClose $1
held_done:
!macroend

Section "Plug-in"
  ; The uninstaller, which the folder page's space does not count otherwise:
  ; about 100 KB as NSIS writes it.
  AddSize 100
  SetOutPath "$INSTDIR\Plugins"
  StrCpy $0 "$INSTDIR\Plugins\${PLUGIN_FILE}"
  !insertmacro WAIT_WHILE_HELD "$(InUseInstall)" "$(CancelledInstall)"
  IfErrors fail
  File "${PLUGIN_DLL}"
  IfErrors fail

  WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Plugins\${PLUGIN_FILE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\Plugins"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as the list of installed programs shows it: the two
  ; files' bytes, rounded up once.
  ${GetSize} "$INSTDIR\Plugins" "/M=${PLUGIN_FILE} /S=0B /G=0" $1 $2 $3
  ${GetSize} "$INSTDIR\Plugins" "/M=${UNINSTALLER} /S=0B /G=0" $4 $2 $3
  IntOp $1 $1 + $4
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
  !insertmacro LET_THE_NEXT_ONE_RUN
  Return
fail:
  DetailPrint "$(CopyFailed)"
  SetErrorLevel 3
  Quit
SectionEnd

; The uninstaller lives in the Plugins folder and takes away only the
; plug-in and itself; the player's settings (winamp.ini) stay as they are.
; While the player holds the plug-in nothing at all is removed, so the
; user can close the player and run the uninstaller again. The list of
; installed programs has one entry, the last install's: an uninstaller in
; another player's folder leaves it to that install.
Function un.onInit
  !insertmacro ONE_AT_A_TIME
FunctionEnd

Section "Uninstall"
  StrCpy $0 "$INSTDIR\${PLUGIN_FILE}"
  !insertmacro WAIT_WHILE_HELD "$(InUseUninstall)" "$(CancelledUninstall)"
  IfErrors held
  Delete "$INSTDIR\${PLUGIN_FILE}"
  IfErrors held
  Delete "$INSTDIR\${UNINSTALLER}"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $1 $INSTDIR 0 +2
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro LET_THE_NEXT_ONE_RUN
  Return
held:
  DetailPrint "$(NothingRemoved)"
  SetErrorLevel 3
  Quit
SectionEnd
