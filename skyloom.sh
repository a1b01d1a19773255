#!/usr/bin/env bash
# One entry point for players and developers on Debian:
#   ./skyloom.sh play [game options]   install what is missing, build, start the game
#   ./skyloom.sh test [--sanitize] [--werror]
#                                      install what is missing, build, run the whole test suite
#                                      (--werror: warnings fail the build, as in CI)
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

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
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
    dir=build options=(-DSKYLOOM_WERROR=OFF)
    for flag in "$@"; do
      case "$flag" in
        --sanitize)
          dir=build-sanitize options+=(-DSKYLOOM_SANITIZE=ON -DSKYLOOM_BENCH=OFF)
          export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
          export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
          export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
          ;;
        --werror) options+=(-DSKYLOOM_WERROR=ON) ;;
        *) echo "usage: $0 test [--sanitize] [--werror]" >&2; exit 2 ;;
      esac
    done
    build "$dir" "${options[@]}"
    # Rendering tests need a display: a virtual one keeps the run the same everywhere.
    export SDL_AUDIODRIVER=dummy
    cd "$dir"
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" --timeout 300
    ;;
  *)
    echo "usage: $0 play [game options] | test [--sanitize] [--werror] | test --web [--werror] | web | serve [PORT]" >&2
    exit 2
    ;;
esac
