; The per-user installer of Salvaro, built by scripts/windows-installer from the portable folder:
;   makensis -DVERSI=x.y.z -DNOMOR=<build> -DLABEL=<label> -DSUMBER=<folder Salvaro>
;            -DKELUARAN=<setup.exe> -DIKON=<.ico> -DSITUS=<address> [-DTANDATANGAN=<signer>] salvaro.nsi
; It needs no elevation: everything goes under the user's own profile and HKCU, which is also
; what lets the program update itself in place. /S installs and uninstalls silently; /DESKTOP
; adds the desktop shortcut in a silent installation; /D=<folder> picks the folder; /HAPUSDATA
; makes the uninstaller remove drafts, cache, settings and the stored session without asking.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestSupportedOS Win10
ManifestDPIAware true
ManifestDPIAwareness PerMonitorV2,System
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PENERBIT "Corvane"
!define KUNCI_UNINSTALL "Software\Microsoft\Windows\CurrentVersion\Uninstall\Salvaro"
; Where the program keeps drafts and cache (Qt's application-data folders) and its settings.
!define DATA_APLIKASI "Corvane\Salvaro"
!define KUNCI_PENGATURAN "Software\Corvane\Salvaro"

!ifdef TANDATANGAN
  !finalize '"${TANDATANGAN}" "%1"' = 0
  !uninstfinalize '"${TANDATANGAN}" "%1"' = 0
!endif

Name "Salvaro"
OutFile "${KELUARAN}"
InstallDir "$LOCALAPPDATA\Programs\Salvaro"
; An upgrade goes where the earlier version was installed.
InstallDirRegKey HKCU "${KUNCI_UNINSTALL}" "InstallLocation"
BrandingText "${PENERBIT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${IKON}"
!define MUI_UNICON "${IKON}"
!define MUI_ABORTWARNING

; The notice of the libraries it ships, not an agreement: the button only goes on.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_TOP "Salvaro memuat pustaka pihak ketiga berikut, masing-masing dengan lisensinya."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Teks lisensi lengkap dipasang di folder lisensi Salvaro. Pilih $(^NextBtn) untuk melanjutkan."
!insertmacro MUI_PAGE_LICENSE "${SUMBER}\lisensi\LISENSI.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\salvaro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Jalankan Salvaro"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Indonesian"

VIProductVersion "${VERSI}.${NOMOR}"
VIFileVersion "${VERSI}.${NOMOR}"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "ProductName" "Salvaro"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "ProductVersion" "${LABEL}"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "FileVersion" "${VERSI}.${NOMOR}"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "FileDescription" "Pemasang Salvaro ${LABEL}"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "CompanyName" "${PENERBIT}"
VIAddVersionKey /LANG=${LANG_INDONESIAN} "LegalCopyright" "${PENERBIT}"

; A running salvaro.exe cannot be opened for writing: that is how the installer and the
; uninstaller see that the copy in this folder still runs, and so not replace it under itself.
; A silent run gives a program that is just ending a few seconds, then fails with exit code 2.
!macro FUNGSI_TUNGGU_TUTUP un
Function ${un}tungguTutup
  StrCpy $R1 0
  ${DoWhile} ${FileExists} "$INSTDIR\salvaro.exe"
    ClearErrors
    FileOpen $R0 "$INSTDIR\salvaro.exe" a
    ${IfNot} ${Errors}
      FileClose $R0
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      IntOp $R1 $R1 + 1
      ${If} $R1 > 10
        SetErrorLevel 2
        Quit
      ${EndIf}
      Sleep 1000
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Salvaro sedang berjalan.$\r$\n$\r$\nTutup Salvaro terlebih dahulu (simpan pekerjaan Anda), lalu pilih Coba Lagi." IDRETRY lagi
        DetailPrint "Dibatalkan: Salvaro masih berjalan."
        Abort "Dibatalkan: Salvaro masih berjalan."
      lagi:
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro FUNGSI_TUNGGU_TUTUP ""
!insertmacro FUNGSI_TUNGGU_TUTUP "un."

; The program's own files, of this or an earlier version (the self-update may have added some):
; only where the folder holds salvaro.exe, so that a folder that is not ours loses nothing.
!macro HAPUS_PROGRAM
  ${If} ${FileExists} "$INSTDIR\salvaro.exe"
    Delete "$INSTDIR\salvaro.exe"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\*.dll"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\qml"
    RMDir /r "$INSTDIR\lisensi"
  ${EndIf}
!macroend

Section "Salvaro" SecProgram
  SectionIn RO
  Call tungguTutup
  ; The earlier version goes first: a plugin it had and this one dropped would still be loaded.
  !insertmacro HAPUS_PROGRAM
  SetOutPath "$INSTDIR"
  File /r "${SUMBER}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Salvaro.lnk" "$INSTDIR\salvaro.exe" "" "$INSTDIR\salvaro.exe" 0

  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "DisplayName" "Salvaro"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "DisplayVersion" "${LABEL}"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "Publisher" "${PENERBIT}"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "URLInfoAbout" "${SITUS}"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "DisplayIcon" "$INSTDIR\salvaro.exe,0"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KUNCI_UNINSTALL}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KUNCI_UNINSTALL}" "NoModify" 1
  WriteRegDWORD HKCU "${KUNCI_UNINSTALL}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KUNCI_UNINSTALL}" "EstimatedSize" $0
SectionEnd

Section /o "Pintasan di desktop" SecDesktop
  CreateShortcut "$DESKTOP\Salvaro.lnk" "$INSTDIR\salvaro.exe" "" "$INSTDIR\salvaro.exe" 0
SectionEnd

Section "-akhir"
  ; Unticked on an upgrade: the shortcut of the earlier installation goes too.
  ${IfNot} ${SectionIsSelected} ${SecDesktop}
    Delete "$DESKTOP\Salvaro.lnk"
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Program Salvaro dan pintasannya di menu Start."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "Pintasan Salvaro di desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ; An earlier installation with a desktop shortcut keeps it unless unticked.
  ${If} ${FileExists} "$DESKTOP\Salvaro.lnk"
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.tungguTutup
  !insertmacro HAPUS_PROGRAM
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Salvaro.lnk"
  Delete "$DESKTOP\Salvaro.lnk"
  DeleteRegKey HKCU "${KUNCI_UNINSTALL}"

  ; Drafts not yet sent live there: kept unless asked, and in a silent run unless /HAPUSDATA.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/HAPUSDATA" $R1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Hapus juga draf penjualan, cache dan pengaturan Salvaro di komputer ini?$\r$\n$\r$\nDraf yang belum terkirim ke Nexora akan hilang." /SD IDNO IDNO selesai
  ${EndIf}
    RMDir /r "$APPDATA\${DATA_APLIKASI}"
    RMDir "$APPDATA\Corvane"
    RMDir /r "$LOCALAPPDATA\${DATA_APLIKASI}"
    RMDir "$LOCALAPPDATA\Corvane"
    DeleteRegKey HKCU "${KUNCI_PENGATURAN}"
    DeleteRegKey /ifempty HKCU "Software\Corvane"
    ; The signed-in session is kept by Windows Credential Manager (generic, "Salvaro/<name>"),
    ; not in the folders above; its token must not outlive the program's data.
    System::Call 'advapi32::CredDeleteW(w "Salvaro/session", i 1, i 0) i .r0'
  selesai:
SectionEnd
