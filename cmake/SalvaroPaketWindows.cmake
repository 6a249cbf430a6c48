# The portable Windows folder "Salvaro/" and its archive salvaro-<label>-windows.zip: the program,
# the Qt plugins and QML modules it loads, the DLLs they link (SalvaroDeployWindows.cmake),
# fonts' and libraries' licences. The updater installs this archive over the user's folder.

# Packing needs salvaro.exe only, not every test suite of this build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS salvaro RUNTIME DESTINATION . COMPONENT program)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/fonts/ DESTINATION lisensi COMPONENT program
  FILES_MATCHING PATTERN "LICENSE*" PATTERN "OFL*")

# The licence texts of everything the folder ships. The notices come from the Debian packages the
# SDK was built from (their copyright files list every bundled part); a missing one stops the build
# rather than shipping without it.
set(SALVARO_KONTAK_SUMBER "${SALVARO_COMPANY_SITE}" CACHE STRING
  "Where the written offer of Qt's source sends requests (address or web page)")
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/lisensi/LISENSI.txt.in
  ${CMAKE_BINARY_DIR}/lisensi/LISENSI.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/lisensi/LISENSI.txt
  ${PROJECT_SOURCE_DIR}/packaging/windows/lisensi/qtbase-6.4.2-directwrite.patch
  DESTINATION lisensi COMPONENT program)
set(_lisensi
  LGPL-3.txt /usr/share/common-licenses/LGPL-3 base-files
  GPL-3.txt /usr/share/common-licenses/GPL-3 base-files
  Apache-2.0.txt /usr/share/common-licenses/Apache-2.0 base-files
  Qt-qtbase.txt /usr/share/doc/libqt6core6/copyright libqt6core6
  Qt-qtdeclarative.txt /usr/share/doc/libqt6qml6/copyright libqt6qml6
  QtKeychain.txt /usr/share/doc/libqt6keychain1/copyright libqt6keychain1
  QCoro.txt /usr/share/doc/qcoro-qt6-dev/copyright qcoro-qt6-dev
  nlohmann-json.txt /usr/share/doc/nlohmann-json3-dev/copyright nlohmann-json3-dev
  simdjson.txt /usr/share/doc/libsimdjson-dev/copyright libsimdjson-dev
  mingw-w64.txt /usr/share/doc/mingw-w64-x86-64-dev/copyright mingw-w64-x86-64-dev
  GCC-runtime.txt /usr/share/doc/gcc-mingw-w64-base/copyright gcc-mingw-w64-base)
while(_lisensi)
  list(POP_FRONT _lisensi _nama _sumber _paket)
  if(NOT EXISTS "${_sumber}")
    message(FATAL_ERROR "${_sumber} tidak ada (paket Debian ${_paket}): lisensi ${_nama} tidak dapat dikemas")
  endif()
  install(FILES "${_sumber}" DESTINATION lisensi RENAME "${_nama}" COMPONENT program)
endwhile()

include(${CMAKE_CURRENT_LIST_DIR}/SalvaroDllWindows.cmake)
find_program(SALVARO_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)
find_package(Qt6 REQUIRED COMPONENTS Qml)
get_target_property(_scanner Qt6::qmlimportscanner IMPORTED_LOCATION)
install(CODE "
  set(DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(SDK \"${SALVARO_WIN_SDK}\")
  set(CARI \"${SALVARO_WIN_DLL_DIRS}\")
  set(OBJDUMP \"${SALVARO_OBJDUMP}\")
  set(STRIP \"${CMAKE_STRIP}\")
  set(SCANNER \"${_scanner}\")
  set(QML_SUMBER \"${PROJECT_SOURCE_DIR}/src/ui/qml\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/SalvaroDeployWindows.cmake\")
" COMPONENT program)

set(CPACK_PACKAGE_NAME salvaro)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION "${SALVARO_LABEL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_GENERATOR "ZIP")
set(CPACK_COMPONENTS_ALL program)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_SALVARO_LABEL "${SALVARO_LABEL}")
set(CPACK_SALVARO_SISTEM windows)
set(CPACK_SALVARO_TANDATANGAN "${PROJECT_SOURCE_DIR}/scripts/sign-windows")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/SalvaroTandaTangan.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackProyek.cmake")
include(CPack)
