# Shared part of the mingw-w64 toolchain files: Debian's POSIX-thread cross compilers (so
# std::thread and std::mutex work), the cross-built dependencies of scripts/build-windows.sh,
# static runtimes so a host needs only the DLL, and Wine to run what is built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QEL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QEL_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QEL_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

if(NOT QEL_WINDOWS_PREFIX)
  if(DEFINED ENV{QEL_WINDOWS_PREFIX})
    set(QEL_WINDOWS_PREFIX $ENV{QEL_WINDOWS_PREFIX})
  else()
    get_filename_component(QEL_WINDOWS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/${QEL_MINGW_TRIPLET} ABSOLUTE)
  endif()
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QEL_MINGW_TRIPLET QEL_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${QEL_WINDOWS_PREFIX} /usr/${QEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: Debian's zlib also ships an import library.
set(ZLIB_LIBRARY /usr/${QEL_MINGW_TRIPLET}/lib/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR /usr/${QEL_MINGW_TRIPLET}/include CACHE PATH "")
set(ENV{PKG_CONFIG_LIBDIR} ${QEL_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
