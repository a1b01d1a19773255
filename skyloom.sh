#!/usr/bin/env bash
# One entry point for players and developers on Debian:
#   ./skyloom.sh play [game options]   install what is missing, build, start the game
#   ./skyloom.sh test [--sanitize] [--werror]
#                                      install what is missing, build, run the whole test suite
#                                      (--werror: warnings fail the build, as in CI)
#   ./skyloom.sh windows               cross-build the Windows game (MinGW-w64) and write its zip and,
#                                      with Debian's nsis, its installer into build-windows/
#   ./skyloom.sh test --windows [--werror]
#                                      the same build, then the whole test suite under wine
#   ./skyloom.sh web [--werror]        build the browser page: build-web/skyloom.html
#   ./skyloom.sh serve [PORT]          serve build-web/ on 127.0.0.1 and print the address
#   ./skyloom.sh test --web [--werror] the web build's tests: unit tests under node, then the page
#                                      in headless Chromium (tests/web/)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libglm-dev libstb-dev libfreetype-dev libpng-dev libdeflate-dev libcurl4-openssl-dev
  nlohmann-json3-dev libqrencode-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils xvfb xauth libgl1-mesa-dri glslang-tools clang libclang-rt-14-dev
  librsvg2-bin dpkg-dev file desktop-file-utils appstream)

# The Windows build's own: the cross compiler, wine to run its tests, and what packs the zip and
# the installer. Its libraries are built from Debian's source packages by tools/deps/windows.sh.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev mingw-w64-tools
  libz-mingw-w64-dev wine wine64 meson icoutils zip unzip nsis python3)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The web build, its dependency builds (tools/deps/web.sh) and its checks in headless Chromium.
web_packages=(emscripten binaryen nodejs node-acorn python3 python3-websockets chromium build-essential cmake
  ninja-build pkg-config libglm-dev libstb-dev xvfb xauth)

install_missing_web() {
  local missing=()
  for p in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_web() {  # build_web [cmake options...]: the page (and with tests on, the test programs)
  install_missing_web
  local prefix
  prefix=$(tools/deps/web.sh | tail -1)
  # emscripten's JavaScript optimizer needs acorn from Debian's node modules.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYLOOM_WEB_PREFIX="$prefix" \
    -DSKYLOOM_BENCH=OFF "$@" >/dev/null
  cmake --build build-web -j "$(nproc)"
}

build() {  # build <dir> [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# Everything Windows: the dependencies (cached), then the game and its tests in build-windows/.
build_windows() {  # build_windows [cmake options...]
  install_missing "${windows_packages[@]}"
  local prefix
  prefix=$(tools/deps/windows.sh | tail -1)
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build build-windows -j "$(nproc)"
}

# A wine prefix of the build's own, made once: no Mono or Gecko prompts, no desktop integration.
wine_ready() {
  export WINEPREFIX=${SKYLOOM_WINEPREFIX:-$PWD/build-windows/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.ready"
  fi
}

package_windows() {
  local version name stage
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
  name=skyloom-$version-windows-x86_64
  stage=build-windows/package/$name
  rm -rf build-windows/package "build-windows/$name.zip" "build-windows/$name-setup.exe"
  mkdir -p "$stage"
  x86_64-w64-mingw32-strip -o "$stage/skyloom.exe" build-windows/skyloom.exe
  cp -r build-windows/data "$stage/data"
  cp README.md "$stage/README.md"
  (cd build-windows/package && zip -qr "../$name.zip" "$name")
  echo "windows: build-windows/$name.zip"
  if command -v makensis >/dev/null; then
    # The uninstaller's list: each installed file, then each folder, deepest first.
    (cd "$stage" && {
      find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|\$|$$|g; s|.*|  Delete "$INSTDIR\\&"|'
      find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|\$|$$|g; s|.*|  RMDir "$INSTDIR\\&"|'
    }) >build-windows/package/uninstall.nsh
    makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DICON="$PWD/build-windows/packaging/skyloom.ico" \
      -DUNINSTALL_LIST="$PWD/build-windows/package/uninstall.nsh" \
      -DOUTFILE="$PWD/build-windows/$name-setup.exe" packaging/windows/skyloom.nsi >/dev/null
    echo "windows: build-windows/$name-setup.exe"
  fi
}

mode=${1:-play}
[ $# -gt 0 ] && shift
case "$mode" in
  play)
    install_missing
    build build
    exec ./build/skyloom "$@"
    ;;
  web)
    options=(-DSKYLOOM_TESTS=OFF -DSKYLOOM_WERROR=OFF)
    for flag in "$@"; do
      case "$flag" in
        --werror) options+=(-DSKYLOOM_WERROR=ON) ;;
        *) echo "usage: $0 web [--werror]" >&2; exit 2 ;;
      esac
    done
    build_web "${options[@]}"
    echo "The page: build-web/skyloom.html (./skyloom.sh serve shows it)"
    ;;
  serve)
    [ -f build-web/skyloom.html ] || { echo "no build-web/skyloom.html: run ./skyloom.sh web first" >&2; exit 1; }
    port=${1:-8000}
    echo "Skyloom: http://127.0.0.1:$port/skyloom.html (Ctrl+C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
    ;;
  test)
    if [ "${1:-}" = "--web" ]; then
      shift
      options=(-DSKYLOOM_TESTS=ON -DSKYLOOM_WERROR=OFF)
      for flag in "$@"; do
        case "$flag" in
          --werror) options+=(-DSKYLOOM_WERROR=ON) ;;
          *) echo "usage: $0 test --web [--werror]" >&2; exit 2 ;;
        esac
      done
      build_web "${options[@]}"
      (cd build-web && ctest --output-on-failure -j "$(nproc)" --timeout 300)
      # The page is held against the Linux build of the same tree.
      install_missing
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
      cmake --build build -j "$(nproc)" --target skyloom
      exec /usr/bin/python3 tests/web/page_test.py build-web build/skyloom
    fi
    install_missing
    dir=build options=(-DSKYLOOM_WERROR=OFF) windows=0
    for flag in "$@"; do
      case "$flag" in
        --windows) windows=1 ;;
        --sanitize)
          dir=build-sanitize options+=(-DSKYLOOM_SANITIZE=ON -DSKYLOOM_BENCH=OFF)
          # GCC 12's runtime misreads dynamic TLS blocks (Mesa's threads have them) and the leak
          # tracer can crash scanning the garbage range at exit; not intercepting avoids it.
          export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
          export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
          export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
          ;;
        --werror) options+=(-DSKYLOOM_WERROR=ON) ;;
        *) echo "usage: $0 test [--sanitize | --windows] [--werror]" >&2; exit 2 ;;
      esac
    done
    if [ $windows -eq 1 ]; then
      [ "$dir" = build ] || { echo "$0: --windows and --sanitize do not go together" >&2; exit 2; }
      build_windows "${options[@]}"
      wine_ready
      export SDL_AUDIODRIVER=dummy
      cd build-windows
      exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" --timeout 300
    fi
    build "$dir" "${options[@]}"
    # Rendering tests need a display: a virtual one keeps the run the same everywhere.
    export SDL_AUDIODRIVER=dummy
    cd "$dir"
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" --timeout 300
    ;;
  windows)
    build_windows
    package_windows
    ;;
  *)
    echo "usage: $0 play [game options] | test [--sanitize | --windows] [--werror] | test --web [--werror] | windows | web | serve [PORT]" >&2
    exit 2
    ;;
esac
