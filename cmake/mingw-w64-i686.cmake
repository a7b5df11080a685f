# Cross compiling for 32-bit Windows (qelvanta-c-32.dll).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# SSE2 arithmetic instead of the x87 unit: floats are rounded to their own width at every step,
# as in the 64-bit builds, so results and float bit patterns agree across the builds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
