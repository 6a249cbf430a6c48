# The archive's address and size in version.json, as scripts/release forms them from the update folder:
#   cmake -DSKRIP=<SalvaroManifest.cmake> -DKERJA=<scratch folder> -P manifest_url.cmake
# Each case: the archive's name, the folder address given, and the address version.json must hold.
set(kasus
  "salvaro-1.4.0+12-windows.zip|https://h.example/salvaro/windows|https://h.example/salvaro/windows/salvaro-1.4.0%2B12-windows.zip"
  "salvaro-1.4.0-linux.zip|https://h.example/salvaro/|https://h.example/salvaro/salvaro-1.4.0-linux.zip"
  "salvaro 1.4.0~rc_1.zip|https://h.example/a|https://h.example/a/salvaro%201.4.0~rc_1.zip"
  "salvaro-1.4.0+12-é.zip|https://h.example/a|https://h.example/a/salvaro-1.4.0%2B12-%C3%A9.zip")
file(REMOVE_RECURSE "${KERJA}")
foreach(k IN LISTS kasus)
  string(REPLACE "|" ";" k "${k}")
  list(GET k 0 nama)
  list(GET k 1 folder)
  list(GET k 2 harap)
  file(WRITE "${KERJA}/${nama}" "arsip")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DZIP=${KERJA}/${nama}" -DVERSI=1.4.0 -DBUILD=12
    "-DURL_FOLDER=${folder}" "-DKELUARAN=${KERJA}/version.json" -P "${SKRIP}"
    RESULT_VARIABLE hasil OUTPUT_QUIET)
  if(NOT hasil EQUAL 0)
    message(FATAL_ERROR "${nama}: SalvaroManifest gagal (${hasil})")
  endif()
  file(READ "${KERJA}/version.json" json)
  string(JSON url GET "${json}" url)
  if(NOT url STREQUAL harap)
    message(FATAL_ERROR "${nama}: url ${url}, diharapkan ${harap}")
  endif()
  # A number, not a text: the program resumes only against a size it can read as one.
  string(JSON jenis TYPE "${json}" ukuran)
  string(JSON ukuran GET "${json}" ukuran)
  if(NOT jenis STREQUAL "NUMBER" OR NOT ukuran EQUAL 5)
    message(FATAL_ERROR "${nama}: ukuran ${ukuran} (${jenis}), diharapkan 5")
  endif()
endforeach()
