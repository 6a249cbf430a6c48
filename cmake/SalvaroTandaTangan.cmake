# Run by cpack before it packs the Windows folder (CPACK_PRE_BUILD_SCRIPTS): signs salvaro.exe
# when scripts/release was given a certificate (SALVARO_SIGN_CERT, see scripts/sign-windows). It
# runs after the files were stripped, which would have broken a signature made earlier.
if("$ENV{SALVARO_SIGN_CERT}" STREQUAL "")
  return()
endif()
file(GLOB_RECURSE _program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/salvaro.exe")
if(NOT _program)
  message(FATAL_ERROR "SalvaroTandaTangan: salvaro.exe tidak ada di ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND "${CPACK_SALVARO_TANDATANGAN}" ${_program} RESULT_VARIABLE _hasil)
if(NOT _hasil EQUAL 0)
  message(FATAL_ERROR "SalvaroTandaTangan: salvaro.exe tidak dapat ditandatangani")
endif()
