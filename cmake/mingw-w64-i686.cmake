# Cross compiling for 32-bit Windows (qelvanta-c-32.dll).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
