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
; holds it); 4 another installer or uninstaller of the plug-in is running;
; 5 a path in the folder would be too long (silent only). With 1, 2, 4
; and 5 nothing is written.
; The uninstaller: 0 removed; 1 Cancel on its page; 3 the player holds the
; plug-in, and nothing was removed; 4 as the installer's.

Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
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
!define UNINSTALL_KEYS "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define PLAYER_UNINSTALL_KEY "${UNINSTALL_KEYS}\Winamp"
; The one entry of the releases up to 0.1, for the last install's folder;
; each player folder's install now has its own (ENTRY_KEY_OF).
!define SINGLE_UNINSTALL_KEY "${UNINSTALL_KEYS}\ZolmirakLyricsPlugin"
; The longest path an install writes, after the player's folder: its
; uninstaller's. Windows starts no program whose path reaches MAX_PATH.
!define LONGEST_TAIL "\Plugins\${UNINSTALLER}"
; Held open by the one installer or uninstaller of the user's that runs.
!define ONE_AT_A_TIME "$TEMP\zolmirak-lyrics-setup.lock"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
; The project's own words: Wine's message box cuts NSIS's Russian one.
!define MUI_ABORTWARNING_TEXT "$(AbortWarning)"
!define MUI_CUSTOMFUNCTION_ABORT onCancel
!define MUI_CUSTOMFUNCTION_UNABORT un.onCancel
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
; Once the files are written, or at any other end of a run that holds the
; lock: the next may begin, and the lock goes.
!macro LET_THE_NEXT_ONE_RUN
  StrCmp $R9 "" +4
  FileClose $R9
  StrCpy $R9 ""
  Delete "${ONE_AT_A_TIME}"
!macroend

; The key of a player folder's entry in the list of installed programs,
; into $R8: its name holds the folder, with slashes for the backslashes
; that a key's name cannot hold.
!macro ENTRY_KEY_OF FOLDER
  ${WordReplace} "${FOLDER}" "\" "/" "+" $R8
  StrCpy $R8 "${SINGLE_UNINSTALL_KEY} $R8"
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
  IfSilent 0 checked
  IfFileExists "$INSTDIR\winamp.exe" player_found
    !insertmacro LET_THE_NEXT_ONE_RUN
    SetErrorLevel 2
    Abort
player_found:
  Call folderFits
  IfErrors 0 checked
    !insertmacro LET_THE_NEXT_ONE_RUN
    SetErrorLevel 5
    Abort
checked:
FunctionEnd

; Cancel, or the window closed, on any page, once the user has said so.
Function onCancel
  !insertmacro LET_THE_NEXT_ONE_RUN
FunctionEnd

; Sets the error flag, and says why (in silent mode only the flag), where
; a path that the install writes would reach MAX_PATH (260) characters.
Function folderFits
  Push $0
  StrLen $0 "$INSTDIR${LONGEST_TAIL}"
  ClearErrors
  IntCmp $0 260 too_long fits too_long
too_long:
  MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderTooLong)" /SD IDOK
  SetErrors
fits:
  Pop $0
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
; 11 (the Russian words take the most); the page has room below, so the
; text grows to 130 and the box moves down by as much.
Function roomForTheFinishText
  System::Call "*(i, i, i, i) p.r0"
  System::Call "user32::GetWindowRect(p $mui.FinishPage.Text, p r0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.FinishPage, p r0, i 2)"
  System::Call "*$0(i .r1, i .r2, i .r3, i .r4)"
  IntOp $5 $4 - $2
  IntOp $6 $5 * 13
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
  Call folderFits
  IfErrors 0 +2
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

; A running uninstaller of the plug-in's holds its own file for a moment
; after it has handed its work to its copy, and a file that its copy
; removed meanwhile stays in the way until then: each step on that file
; is tried again, for up to 5 s, until it succeeds or the error flag stays.
!macro RETRY_ON_ERRORS LABEL
  StrCpy $R7 50
${LABEL}:
!macroend
!macro RETRY_END LABEL
  IfErrors 0 +5
  IntOp $R7 $R7 - 1
  IntCmp $R7 0 +3 +3
  Sleep 100
  Goto ${LABEL}
!macroend

Section "Plug-in"
  ; The uninstaller, which the folder page's space does not count otherwise:
  ; about 100 KB as NSIS writes it.
  AddSize 100
  SetOutPath "$INSTDIR\Plugins"
  StrCpy $0 "$INSTDIR\Plugins\${PLUGIN_FILE}"
  !insertmacro WAIT_WHILE_HELD "$(InUseInstall)" "$(CancelledInstall)"
  IfErrors fail
  ; The uninstaller first: an install that cannot write it writes nothing.
  !insertmacro RETRY_ON_ERRORS write_uninstaller
  ClearErrors
  WriteUninstaller "$INSTDIR\Plugins\${UNINSTALLER}"
  !insertmacro RETRY_END write_uninstaller
  IfErrors busy
  File "${PLUGIN_DLL}"
  IfErrors fail

  ; Each player folder has its own entry, which names it; an entry of the
  ; releases before, for this folder, gives way to it.
  !insertmacro ENTRY_KEY_OF $INSTDIR
  ReadRegStr $1 HKLM "${SINGLE_UNINSTALL_KEY}" "InstallLocation"
  StrCmp $1 "$INSTDIR\Plugins" 0 +2
    DeleteRegKey HKLM "${SINGLE_UNINSTALL_KEY}"
  WriteRegStr HKLM $R8 "DisplayName" "${PRODUCT} ($INSTDIR)"
  WriteRegStr HKLM $R8 "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM $R8 "DisplayIcon" "$INSTDIR\Plugins\${PLUGIN_FILE},0"
  WriteRegStr HKLM $R8 "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM $R8 "InstallLocation" "$INSTDIR\Plugins"
  WriteRegStr HKLM $R8 "UninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}"'
  WriteRegStr HKLM $R8 "QuietUninstallString" '"$INSTDIR\Plugins\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM $R8 "NoModify" 1
  WriteRegDWORD HKLM $R8 "NoRepair" 1
  ; In kilobytes, as the list of installed programs shows it: the two
  ; files' bytes, rounded up once.
  ${GetSize} "$INSTDIR\Plugins" "/M=${PLUGIN_FILE} /S=0B /G=0" $1 $2 $3
  ${GetSize} "$INSTDIR\Plugins" "/M=${UNINSTALLER} /S=0B /G=0" $4 $2 $3
  IntOp $1 $1 + $4
  IntOp $1 $1 + 1023
  IntOp $1 $1 / 1024
  WriteRegDWORD HKLM $R8 "EstimatedSize" $1
  !insertmacro LET_THE_NEXT_ONE_RUN
  Return
busy:
  MessageBox MB_OK|MB_ICONEXCLAMATION "$(AnotherRunning)" /SD IDOK
  !insertmacro LET_THE_NEXT_ONE_RUN
  SetErrorLevel 4
  Quit
fail:
  DetailPrint "$(CopyFailed)"
  ; A first install whose DLL could not be copied takes its uninstaller
  ; back; an upgrade keeps the old DLL, with a new uninstaller.
  IfFileExists "$INSTDIR\Plugins\${PLUGIN_FILE}" +2
    Delete "$INSTDIR\Plugins\${UNINSTALLER}"
  !insertmacro LET_THE_NEXT_ONE_RUN
  SetErrorLevel 3
  Quit
SectionEnd

; The uninstaller lives in the Plugins folder and takes away only the
; plug-in, itself and its folder's entry; the player's settings
; (winamp.ini) stay as they are. While the player holds the plug-in
; nothing at all is removed, so the user can close the player and run the
; uninstaller again.
Function un.onInit
  !insertmacro ONE_AT_A_TIME
FunctionEnd

Function un.onCancel
  !insertmacro LET_THE_NEXT_ONE_RUN
FunctionEnd

Section "Uninstall"
  StrCpy $0 "$INSTDIR\${PLUGIN_FILE}"
  !insertmacro WAIT_WHILE_HELD "$(InUseUninstall)" "$(CancelledUninstall)"
  IfErrors held
  ; Itself first, while the plug-in is still there to keep: a copy that
  ; cannot remove the uninstaller's file removes nothing. Run in place
  ; (_?=), the uninstaller is that file, which then stays.
  StrCmp $EXEPATH "$INSTDIR\${UNINSTALLER}" remove_plugin
  !insertmacro RETRY_ON_ERRORS remove_uninstaller
  ClearErrors
  Delete "$INSTDIR\${UNINSTALLER}"
  !insertmacro RETRY_END remove_uninstaller
  IfErrors busy
remove_plugin:
  ClearErrors
  Delete "$INSTDIR\${PLUGIN_FILE}"
  IfErrors 0 removed
    ; Held since the check: a copy puts the uninstaller back.
    IfFileExists "$INSTDIR\${UNINSTALLER}" held
    CopyFiles /SILENT "$EXEPATH" "$INSTDIR\${UNINSTALLER}"
    Goto held
removed:
  ${GetParent} $INSTDIR $1
  !insertmacro ENTRY_KEY_OF $1
  DeleteRegKey HKLM $R8
  ReadRegStr $1 HKLM "${SINGLE_UNINSTALL_KEY}" "InstallLocation"
  StrCmp $1 $INSTDIR 0 +2
    DeleteRegKey HKLM "${SINGLE_UNINSTALL_KEY}"
  !insertmacro LET_THE_NEXT_ONE_RUN
  Return
busy:
  MessageBox MB_OK|MB_ICONEXCLAMATION "$(AnotherRunning)" /SD IDOK
  !insertmacro LET_THE_NEXT_ONE_RUN
  SetErrorLevel 4
  Quit
held:
  DetailPrint "$(NothingRemoved)"
  !insertmacro LET_THE_NEXT_ONE_RUN
  SetErrorLevel 3
  Quit
SectionEnd
