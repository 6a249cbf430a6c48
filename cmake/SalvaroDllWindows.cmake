# The folders a Windows process of this build finds its DLLs in: the SDK's Qt and libraries and
# the MinGW runtime (C++ library and threads). Sets SALVARO_WIN_DLL_DIRS.
include_guard(GLOBAL)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE _stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE _pthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_stdcxx_dir "${_stdcxx}" DIRECTORY)
get_filename_component(_pthread_dir "${_pthread}" DIRECTORY)
set(SALVARO_WIN_DLL_DIRS "${SALVARO_WIN_SDK}/qt6/bin" "${SALVARO_WIN_SDK}/deps/bin" "${_stdcxx_dir}" "${_pthread_dir}")
