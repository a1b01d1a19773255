#!/usr/bin/env bash
# Static WebAssembly libraries (emscripten, wasm32, no threads) for the web build, from Debian's
# own source packages, in a cache folder keyed by a hash of this script and tools/deps/common.sh:
# a machine that built them once skips the work. Prints the prefix on its last line.
#   tools/deps/web.sh
# Debian's emscripten has a frozen cache without its downloadable ports, so SDL2, libpng and
# FreeType are built here; GLM, stb and nlohmann-json are header-only Debian copies.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/common.sh"
PREFIX=$(deps_cache_dir web "$HERE/common.sh" "$HERE/web.sh")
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
# Only the prefix's own pkg-config files: the machine's own ones name x86-64 libraries.
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_PATH=

pkg_config_file() {  # pkg_config_file NAME VERSION LIBS
  mkdir -p "$PREFIX/lib/pkgconfig"
  printf '%s\n' "prefix=$PREFIX" "Name: $1" "Description: $1 (wasm32, static)" "Version: $2" \
    "Libs: -L\${prefix}/lib $3" "Cflags: -I\${prefix}/include" >"$PREFIX/lib/pkgconfig/$1.pc"
}

cmake_project() {  # cmake_project NAME SOURCE [cmake options...]
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$DEPS_WORK/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" "$@"
  cmake --build "$DEPS_WORK/build/$name" -j "$JOBS"
  cmake --install "$DEPS_WORK/build/$name"
}

build_sdl2() {  # nearly all of its time is the configure checks, each a full emcc link
  cmake_project sdl2 "$(deps_fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_zlib() {  # Debian's tarball lacks the win32/ folder its CMake names: the sources go in directly
  local src c version
  src=$(deps_fetch zlib)
  mkdir -p "$DEPS_WORK/build/zlib"
  # What its configure would write into zconf.h: <unistd.h> is there (off_t, lseek).
  sed 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' "$src/zconf.h.in" >"$src/zconf.h"
  for c in adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress uncompr gzclose gzlib \
    gzread gzwrite; do
    emcc -O2 -c "$src/$c.c" -o "$DEPS_WORK/build/zlib/$c.o"
  done
  rm -f "$DEPS_WORK/build/zlib/libz.a"
  emar rcs "$DEPS_WORK/build/zlib/libz.a" "$DEPS_WORK/build/zlib"/*.o
  install -D -m644 "$DEPS_WORK/build/zlib/libz.a" "$PREFIX/lib/libz.a"
  install -D -m644 "$src/zlib.h" "$PREFIX/include/zlib.h"
  install -D -m644 "$src/zconf.h" "$PREFIX/include/zconf.h"
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
  pkg_config_file zlib "$version" -lz
}
build_libpng() {
  cmake_project libpng "$(deps_fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}
build_libdeflate() {  # 1.14 has only a Makefile
  local src version
  src=$(deps_fetch libdeflate)
  make -C "$src" -j "$JOBS" CC=emcc AR=emar libdeflate.a
  install -D -m644 "$src/libdeflate.a" "$PREFIX/lib/libdeflate.a"
  install -D -m644 "$src/libdeflate.h" "$PREFIX/include/libdeflate.h"
  version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$src/libdeflate.h")
  pkg_config_file libdeflate "$version" -ldeflate
}
build_freetype() {
  cmake_project freetype "$(deps_fetch freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
build_qrencode() {
  cmake_project qrencode "$(deps_fetch qrencode)" -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON
}
build_gtest() {  # the unit tests of the platform-free folders run under node
  cmake_project gtest "$(deps_fetch googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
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
# SDL's configure is a long serial run of checks: it goes beside the rest, which need zlib first.
pids=()
deps_step sdl2 build_sdl2 & pids+=($!)
(for step in headers json zlib libpng freetype; do deps_step $step build_$step; done) & pids+=($!)
(for step in libdeflate qrencode gtest; do deps_step $step build_$step; done) & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed -ne 0 ]; then
  echo "deps: the web libraries are not complete; the work folder stays: $DEPS_WORK" >&2
  exit 1
fi
rm -rf "$DEPS_WORK"
touch "$PREFIX/.complete"
echo "deps: web libraries built in $(($(date +%s) - t0)) s" >&2
echo "$PREFIX"
