# The portable Windows folder "Salvaro/" and its archive salvaro-<label>-windows.zip: the program,
# the Qt plugins and QML modules it loads, the DLLs they link (SalvaroDeployWindows.cmake),
# fonts' and libraries' licences. The updater installs this archive over the user's folder.

# Packing needs salvaro.exe only, not every test suite of this build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS salvaro RUNTIME DESTINATION . COMPONENT program)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/fonts/ DESTINATION lisensi COMPONENT program
  FILES_MATCHING PATTERN "LICENSE*" PATTERN "OFL.txt")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/LISENSI.txt DESTINATION lisensi COMPONENT program)
foreach(teks LGPL-3 GPL-3 Apache-2.0)
  if(EXISTS /usr/share/common-licenses/${teks})
    install(FILES /usr/share/common-licenses/${teks} DESTINATION lisensi RENAME ${teks}.txt COMPONENT program)
  endif()
endforeach()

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
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackProyek.cmake")
include(CPack)
