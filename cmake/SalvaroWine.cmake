# Runs the Windows test executables under Wine: CTest's cross-compiling emulator is a wrapper
# that gives each test the SDK's DLLs, Qt's settings for Wine, and a broker to the Linux simulator.
find_program(SALVARO_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(SALVARO_WINESERVER NAMES wineserver PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(SALVARO_WINEBOOT NAMES wineboot wineboot-stable NO_CMAKE_FIND_ROOT_PATH)
set(SALVARO_WIN_SDK "" CACHE PATH "Unpacked Windows SDK (qt6/, deps/)")
set(SALVARO_SIM_LINUX "" CACHE FILEPATH "The Linux nexora-sim the Windows suites talk to")

# The folders Windows searches for the DLLs: Qt, the libraries, the MinGW runtime.
include(${CMAKE_CURRENT_LIST_DIR}/SalvaroDllWindows.cmake)
set(_winpath "")
foreach(d IN LISTS SALVARO_WIN_DLL_DIRS)
  get_filename_component(d "${d}" REALPATH)
  string(REPLACE "/" "\\\\" d "Z:${d}")
  list(APPEND _winpath "${d}")
endforeach()
list(JOIN _winpath "\\;" SALVARO_WINEPATH)
set(SALVARO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")

configure_file(${PROJECT_SOURCE_DIR}/tests/windows/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# One fresh prefix per CTest run, made before the first Windows test, with a server (and Wine's
# background programs) that lasts until the last: tests share it, as a user's programs share theirs.
add_test(NAME wine_prefix_baru COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SALVARO_WINE_PREFIX}
  WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  bash -c "rm -rf \"$WINEPREFIX\" && mkdir -p \"$WINEPREFIX\" && ${SALVARO_WINEBOOT} -i >/dev/null 2>&1; ${SALVARO_WINESERVER} -w; test -f \"$WINEPREFIX/system.reg\" && { ${SALVARO_WINESERVER} -p </dev/null >/dev/null 2>&1; ${SALVARO_WINEBOOT} </dev/null >/dev/null 2>&1; }")
set_tests_properties(wine_prefix_baru PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
add_test(NAME wine_prefix_selesai COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SALVARO_WINE_PREFIX}
  bash -c "${SALVARO_WINESERVER} -k 2>/dev/null; true")
set_tests_properties(wine_prefix_selesai PROPERTIES FIXTURES_CLEANUP wine)
set(SALVARO_WINE_FIXTURE wine)
