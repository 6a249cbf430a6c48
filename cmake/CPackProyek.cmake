# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE).

if(CPACK_GENERATOR STREQUAL "ZIP")
  # The portable folder: one top folder "Salvaro" holding the program, the archive named after
  # the version. The updater unwraps that single folder when it installs.
  set(CPACK_PACKAGING_INSTALL_PREFIX "/Salvaro")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL program)
  set(CPACK_PACKAGE_FILE_NAME "salvaro-${CPACK_SALVARO_LABEL}-${CPACK_SALVARO_SISTEM}")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_SALVARO_PREFIX_PAKET}")

  # Every QML module the views import, from the Debian package that owns its qmldir: the
  # program links none of them, so dpkg-shlibdeps cannot see them.
  execute_process(
    COMMAND "${CPACK_SALVARO_QMLIMPORTSCANNER}" -rootPath "${CPACK_SALVARO_QML_SUMBER}"
            -importPath "${CPACK_SALVARO_QML_SISTEM}"
    OUTPUT_VARIABLE impor ERROR_QUIET RESULT_VARIABLE hasil)
  if(NOT hasil EQUAL 0)
    message(FATAL_ERROR "qmlimportscanner gagal (${hasil})")
  endif()
  set(qmldir)
  string(JSON jumlah LENGTH "${impor}")
  math(EXPR akhir "${jumlah} - 1")
  foreach(i RANGE ${akhir})
    string(JSON jalur ERROR_VARIABLE tanpa GET "${impor}" ${i} path)
    string(FIND "${jalur}" "${CPACK_SALVARO_QML_SISTEM}/" awal)
    if(NOT tanpa AND awal EQUAL 0 AND EXISTS "${jalur}/qmldir")
      list(APPEND qmldir "${jalur}/qmldir")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qmldir)
  if(NOT qmldir)
    message(FATAL_ERROR "tidak ada modul QML sistem yang ditemukan di ${CPACK_SALVARO_QML_SUMBER}")
  endif()
  execute_process(COMMAND dpkg-query -S ${qmldir}
    OUTPUT_VARIABLE pemilik RESULT_VARIABLE hasil)
  if(NOT hasil EQUAL 0)
    message(FATAL_ERROR "dpkg-query tidak menemukan paket modul QML")
  endif()
  string(REGEX MATCHALL "(^|\n)[^:\n]+" paket "${pemilik}")
  list(TRANSFORM paket STRIP)
  list(REMOVE_DUPLICATES paket)
  list(SORT paket)
  list(JOIN paket ", " modul)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${modul}")
  message(STATUS "Modul QML: ${modul}")
endif()
