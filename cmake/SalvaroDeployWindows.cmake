# Fills the portable Windows folder beside salvaro.exe (run at install time, so cpack's ZIP gets
# it): the Qt plugins it loads, the QML modules the views import (qmlimportscanner), and every
# DLL that these and the program link, found by walking their import tables. Nothing else: a DLL
# no file imports is never copied.
#   DIR, SDK, CARI (DLL folders), OBJDUMP, STRIP, SCANNER, QML_SUMBER

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(qml_sdk "${SDK}/qt6/qml")
set(plugin_sdk "${SDK}/qt6/plugins")
set(akar "${DIR}")

# Plugins Qt loads by name, never by import: the window system, TLS for HTTPS, the logo's JPEG.
set(berkas_dll)
foreach(p platforms/qwindows.dll tls/qschannelbackend.dll imageformats/qjpeg.dll)
  get_filename_component(sub "${p}" DIRECTORY)
  file(COPY "${plugin_sdk}/${p}" DESTINATION "${akar}/plugins/${sub}")
  list(APPEND berkas_dll "${akar}/plugins/${p}")
endforeach()

execute_process(COMMAND "${SCANNER}" -rootPath "${QML_SUMBER}" -importPath "${qml_sdk}"
  OUTPUT_VARIABLE impor RESULT_VARIABLE hasil ERROR_QUIET)
if(NOT hasil EQUAL 0)
  message(FATAL_ERROR "qmlimportscanner gagal (${hasil})")
endif()
set(modul)
string(JSON jumlah LENGTH "${impor}")
math(EXPR akhir "${jumlah} - 1")
foreach(i RANGE ${akhir})
  string(JSON jalur ERROR_VARIABLE tanpa GET "${impor}" ${i} path)
  # QtQuick.Controls names every style as an optional import; the program sets its own style,
  # built on Basic, so the others (and the native style under them) are never loaded.
  if(jalur MATCHES "/QtQuick/Controls/([A-Za-z]+)(/|$)" AND NOT CMAKE_MATCH_1 MATCHES "^(Basic|impl)$")
    continue()
  endif()
  if(jalur MATCHES "/QtQuick/NativeStyle$")
    continue()
  endif()
  if(NOT tanpa AND jalur MATCHES "^${qml_sdk}/" AND EXISTS "${jalur}/qmldir")
    list(APPEND modul "${jalur}")
  endif()
endforeach()
# The file dialog's own QML (Windows' native dialog aside) imports the folder model, which no scan
# of our views can see.
list(APPEND modul "${qml_sdk}/Qt/labs/folderlistmodel")
list(REMOVE_DUPLICATES modul)

# A module's own files only: a subfolder with a qmldir is another module, copied when imported.
function(salin_modul sumber tujuan)
  file(GLOB isi LIST_DIRECTORIES true "${sumber}/*")
  foreach(f IN LISTS isi)
    get_filename_component(nama "${f}" NAME)
    if(IS_DIRECTORY "${f}")
      if(NOT EXISTS "${f}/qmldir")
        salin_modul("${f}" "${tujuan}/${nama}")
      endif()
    else()
      file(COPY "${f}" DESTINATION "${tujuan}")
      if(nama MATCHES "\\.dll$")
        list(APPEND berkas_dll "${tujuan}/${nama}")
      endif()
    endif()
  endforeach()
  set(berkas_dll ${berkas_dll} PARENT_SCOPE)
endfunction()
foreach(m IN LISTS modul)
  file(RELATIVE_PATH rel "${qml_sdk}" "${m}")
  salin_modul("${m}" "${akar}/qml/${rel}")
endforeach()

file(WRITE "${akar}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = qml\n")

# The import closure: the program, the plugins and the QML plugins, then what they import.
set(antre "${akar}/salvaro.exe" ${berkas_dll})
set(sudah)
while(antre)
  list(POP_FRONT antre f)
  execute_process(COMMAND "${OBJDUMP}" -p "${f}" OUTPUT_VARIABLE kepala RESULT_VARIABLE hasil)
  if(NOT hasil EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${f} gagal")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" nama_dll "${kepala}")
  foreach(n IN LISTS nama_dll)
    string(REGEX REPLACE "^DLL Name: " "" n "${n}")
    string(STRIP "${n}" n)
    string(TOLOWER "${n}" kunci)
    if(kunci IN_LIST sudah)
      continue()
    endif()
    list(APPEND sudah "${kunci}")
    # What none of these folders holds is Windows' own (kernel32, user32, ...).
    foreach(d IN LISTS CARI)
      if(EXISTS "${d}/${n}")
        file(COPY "${d}/${n}" DESTINATION "${akar}")
        # The MinGW runtime comes with its debugging symbols (libstdc++ alone is 23 MB).
        if(STRIP)
          execute_process(COMMAND "${STRIP}" --strip-unneeded "${akar}/${n}")
        endif()
        list(APPEND antre "${akar}/${n}")
        break()
      endif()
    endforeach()
  endforeach()
endwhile()
cmake_policy(POP)
