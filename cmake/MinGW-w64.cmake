# Toolchain for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, so std::thread works), wine
# as the emulator that runs test programs. Libraries come only from the cross prefixes: the first
# entry of CMAKE_PREFIX_PATH (tools/deps/windows.sh) and the compiler's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SKYLOOM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKYLOOM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKYLOOM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SKYLOOM_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${SKYLOOM_MINGW_TRIPLET}-gcc-ar-posix)
set(CMAKE_RANLIB ${SKYLOOM_MINGW_TRIPLET}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${SKYLOOM_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# pkg-config must never hand the build machine's Linux libraries to the cross linker.
if(CMAKE_PREFIX_PATH)
  list(GET CMAKE_PREFIX_PATH 0 skyloom_cross_prefix)
  set(ENV{PKG_CONFIG_LIBDIR} "${skyloom_cross_prefix}/lib/pkgconfig:/usr/${SKYLOOM_MINGW_TRIPLET}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
