; The Windows installer: the unpacked zip's files under Program Files, a Start-menu entry with the
; game's icon, and an uninstaller listed in Apps & features.
;   makensis -DVERSION=x.y.z -DSTAGE=<unpacked zip folder> -DICON=<skyloom.ico> -DOUTFILE=<setup.exe>
;            -DUNINSTALL_LIST=<Delete and RMDir lines of the folder's files> skyloom.nsi
; The game is 64-bit only, so is its installer: a 32-bit one needs a WoW64 layer (wine64 alone has none)
; and would write its registry keys into the 32-bit view.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"

Name "Skyloom ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Skyloom"
InstallDirRegKey HKLM "Software\Skyloom" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Skyloom"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Skyloom"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Skyloom.lnk" "$INSTDIR\skyloom.exe" "" "$INSTDIR\skyloom.exe" 0
  WriteRegStr HKLM "Software\Skyloom" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Skyloom"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\skyloom.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Skyloom"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Skyloom.lnk"
  ; Only what the installer put there, file by file: a folder chosen for the game may hold other
  ; things, and the player's data lives in %APPDATA%\Skyloom and stays.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Skyloom"
SectionEnd
