#!/usr/bin/env bash
# Static 64-bit Windows libraries for the MinGW-w64 build, from Debian's own source packages, in a
# cache folder keyed by a hash of this script, tools/deps/common.sh and the toolchain file: a
# machine that built them once skips the work. Prints the prefix on its last line.
#   tools/deps/windows.sh
# zlib comes from libz-mingw-w64-dev; the header-only GLM and stb from the installed Debian packages.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
source "$HERE/common.sh"
TOOLCHAIN=$ROOT/cmake/MinGW-w64.cmake
HOST=x86_64-w64-mingw32
PREFIX=$(deps_cache_dir windows "$HERE/common.sh" "$HERE/windows.sh" "$TOOLCHAIN")
JOBS=$DEPS_HOST_JOBS

mkdir -p "$(dirname "$PREFIX")"
# Two runs at once (CI and a developer) build once; the second waits and takes the result.
exec 9>"$PREFIX.lock"
flock 9
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi
rm -rf "$PREFIX"
deps_init "$PREFIX.work"
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:/usr/$HOST/lib/pkgconfig PKG_CONFIG_PATH=

cmake_project() {  # cmake_project NAME SOURCE [cmake options...]
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$DEPS_WORK/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$HOST/include "$@"
  cmake --build "$DEPS_WORK/build/$name" -j "$JOBS"
  cmake --install "$DEPS_WORK/build/$name"
}

build_sdl2() {
  cmake_project sdl2 "$(deps_fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_libpng() {
  cmake_project libpng "$(deps_fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF
}
build_libdeflate() {  # 1.14 has only a Makefile; its MinGW static library is libdeflatestatic.lib
  local src version
  src=$(deps_fetch libdeflate)
  make -C "$src" -j "$JOBS" CC=$HOST-gcc-posix AR=$HOST-gcc-ar-posix libdeflatestatic.lib
  install -D -m644 "$src/libdeflatestatic.lib" "$PREFIX/lib/libdeflate.a"
  install -D -m644 "$src/libdeflate.h" "$PREFIX/include/libdeflate.h"
  version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$src/libdeflate.h")
  mkdir -p "$PREFIX/lib/pkgconfig"
  printf '%s\n' "prefix=$PREFIX" "Name: libdeflate" "Description: DEFLATE, zlib and gzip" \
    "Version: $version" 'Libs: -L${prefix}/lib -ldeflate' 'Cflags: -I${prefix}/include' \
    >"$PREFIX/lib/pkgconfig/libdeflate.pc"
}
build_freetype() {
  cmake_project freetype "$(deps_fetch freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
build_qrencode() {
  cmake_project qrencode "$(deps_fetch qrencode)" -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON
}
build_epoxy() {  # meson; WGL only, Windows has no EGL or GLX
  local src
  src=$(deps_fetch libepoxy)
  printf '%s\n' "[binaries]" "c = '$HOST-gcc-posix'" "cpp = '$HOST-g++-posix'" "ar = '$HOST-gcc-ar-posix'" \
    "strip = '$HOST-strip'" "windres = '$HOST-windres'" "pkgconfig = 'pkg-config'" "exe_wrapper = 'wine'" \
    "[host_machine]" "system = 'windows'" "cpu_family = 'x86_64'" "cpu = 'x86_64'" "endian = 'little'" \
    >"$DEPS_WORK/build/mingw.ini"
  rm -rf "$DEPS_WORK/build/epoxy"
  meson setup "$DEPS_WORK/build/epoxy" "$src" --cross-file "$DEPS_WORK/build/mingw.ini" --prefix "$PREFIX" \
    --libdir lib --buildtype release -Ddefault_library=static -Dtests=false -Degl=no -Dglx=no -Dx11=false
  ninja -C "$DEPS_WORK/build/epoxy" -j "$JOBS" install
}
build_curl() {  # Schannel: Windows' own TLS and certificate store, no OpenSSL to build
  cmake_project curl "$(deps_fetch curl)" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DBUILD_CURL_EXE=OFF \
    -DBUILD_TESTING=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_ZLIB=ON -DENABLE_MANUAL=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_CA_PATH=none -DCURL_CA_BUNDLE=none
  # curl 7.88's libcurl.pc lacks CURL_STATICLIB: without it every call links to __imp_ names.
  sed -i 's|^Cflags: .*|Cflags: -I${includedir} -DCURL_STATICLIB|' "$PREFIX/lib/pkgconfig/libcurl.pc"
}
build_gtest() {
  cmake_project gtest "$(deps_fetch googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}
build_benchmark() {
  cmake_project benchmark "$(deps_fetch benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON
}
build_json() {
  cmake_project json "$(deps_fetch nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_headers() {  # the same text on every system, so the installed Debian copies serve
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  cp -r /usr/include/glm /usr/include/stb "$PREFIX/include/"
  cp -r /usr/share/cmake/glm "$PREFIX/share/cmake/"  # its config finds include/ relative to itself
}

t0=$(date +%s)
mkdir -p "$PREFIX"
deps_apt_ready
# SDL's, curl's and epoxy's configure steps are long serial runs of compiler checks: they go side
# by side with the rest, each building with every core.
pids=()
deps_step sdl2 build_sdl2 & pids+=($!)
deps_step curl build_curl & pids+=($!)
deps_step epoxy build_epoxy & pids+=($!)
(for step in headers json libpng libdeflate freetype qrencode gtest benchmark; do
  deps_step $step build_$step
done) & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed -ne 0 ]; then
  echo "deps: the Windows libraries are not complete; the work folder stays: $DEPS_WORK" >&2
  exit 1
fi
rm -rf "$DEPS_WORK"
touch "$PREFIX/.complete"
echo "deps: Windows libraries built in $(($(date +%s) - t0)) s" >&2
echo "$PREFIX"
