# Writes the update manifest version.json for one release archive.
#   cmake -DZIP=<archive> -DVERSI=<x.y.z> -DBUILD=<n> (-DURL=<address of the archive> |
#         -DURL_FOLDER=<address of the folder holding it>)
#         [-DCATATAN=<text> | -DCATATAN_BERKAS=<file>] -DKELUARAN=<version.json> -P SalvaroManifest.cmake
# The checksum and the size are taken from the archive itself, so the manifest cannot disagree
# with it; the size lets a download that broke off be resumed at the next start.

# The archive's name as one path segment: everything but RFC 3986's unreserved characters
# percent-encoded, since some static hosts read a "+" (as in 1.4.0+12) as a space.
function(segmen_url keluar teks)
  set(hasil "")
  string(LENGTH "${teks}" n)
  if(n GREATER 0)
    math(EXPR akhir "${n} - 1")
    foreach(i RANGE ${akhir})
      string(SUBSTRING "${teks}" ${i} 1 c)
      if(c MATCHES "^[A-Za-z0-9._~-]$")
        string(APPEND hasil "${c}")
      else()
        string(HEX "${c}" hex)
        string(TOUPPER "${hex}" hex)
        string(REGEX REPLACE "(..)" "%\\1" hex "${hex}")
        string(APPEND hasil "${hex}")
      endif()
    endforeach()
  endif()
  set(${keluar} "${hasil}" PARENT_SCOPE)
endfunction()

if(DEFINED URL_FOLDER AND NOT "${URL_FOLDER}" STREQUAL "" AND DEFINED ZIP)
  get_filename_component(nama "${ZIP}" NAME)
  segmen_url(nama "${nama}")
  string(REGEX REPLACE "/+$" "" URL_FOLDER "${URL_FOLDER}")
  set(URL "${URL_FOLDER}/${nama}")
endif()

foreach(wajib ZIP VERSI BUILD URL KELUARAN)
  if(NOT DEFINED ${wajib} OR "${${wajib}}" STREQUAL "")
    message(FATAL_ERROR "SalvaroManifest: ${wajib} belum diberikan")
  endif()
endforeach()
if(NOT EXISTS "${ZIP}")
  message(FATAL_ERROR "SalvaroManifest: arsip ${ZIP} tidak ada")
endif()
if(NOT VERSI MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "SalvaroManifest: versi '${VERSI}' bukan angka bertitik")
endif()
if(NOT BUILD MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SalvaroManifest: build '${BUILD}' bukan bilangan bulat")
endif()
if(NOT URL MATCHES "^https?://[^/]+/")
  message(FATAL_ERROR "SalvaroManifest: URL '${URL}' bukan alamat HTTP(S) yang lengkap")
endif()
if(DEFINED CATATAN_BERKAS)
  file(READ "${CATATAN_BERKAS}" CATATAN)
  string(STRIP "${CATATAN}" CATATAN)
endif()

# A JSON string literal of any text.
function(teks_json keluar teks)
  string(REPLACE "\\" "\\\\" teks "${teks}")
  string(REPLACE "\"" "\\\"" teks "${teks}")
  string(REPLACE "\n" "\\n" teks "${teks}")
  string(REPLACE "\r" "\\r" teks "${teks}")
  string(REPLACE "\t" "\\t" teks "${teks}")
  set(${keluar} "\"${teks}\"" PARENT_SCOPE)
endfunction()

file(SHA256 "${ZIP}" sha)
file(SIZE "${ZIP}" ukuran)
teks_json(j_versi "${VERSI}")
teks_json(j_url "${URL}")
teks_json(j_catatan "${CATATAN}")
math(EXPR build "${BUILD}")
file(WRITE "${KELUARAN}" "{
  \"versi\": ${j_versi},
  \"build\": ${build},
  \"url\": ${j_url},
  \"sha256\": \"${sha}\",
  \"ukuran\": ${ukuran},
  \"catatan\": ${j_catatan}
}
")
message(STATUS "version.json: ${VERSI} build ${build}, ${ukuran} bytes, sha256 ${sha}")
