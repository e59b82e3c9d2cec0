# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, linking the GCC runtime as DLLs
# (libgcc_s_seh-1.dll, libstdc++-6.dll, libwinpthread-1.dll): for Qt and the whole program,
# whose DLLs must share one C++ runtime.
set(MINGW_SHARED_RUNTIME ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
