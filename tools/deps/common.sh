# Shared by the per-target dependency scripts (sourced, not run): Debian's own source packages
# through a private apt state, timed build steps, and the cache folder a target's prefix lives in.
#
#   source tools/deps/common.sh
#   deps_init WORKDIR            logs, unpacked sources and step stamps go under WORKDIR
#   deps_fetch SRCPKG            unpacks the package's upstream tarball, prints the folder
#   deps_step NAME FUNCTION      runs FUNCTION once (a stamp marks it done), logged and timed
#   deps_cache_dir TARGET FILE.. the prefix folder for TARGET, keyed by a hash of the FILEs
#
# The private apt state holds deb-src twins of the machine's own apt sources, so nothing under
# /etc/apt changes and no archive address is written anywhere.

DEPS_HOST_JOBS=${JOBS:-$(nproc)}

deps_init() {
  DEPS_WORK=$1
  DEPS_APT=$DEPS_WORK/apt
  DEPS_APT_OPTIONS=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$DEPS_APT/parts"
    -o Dir::State::Lists="$DEPS_APT/lists" -o Dir::Cache="$DEPS_APT/cache" -o Debug::NoLocking=1)
  mkdir -p "$DEPS_WORK/src" "$DEPS_WORK/build" "$DEPS_WORK/logs"
}

deps_apt_ready() {
  [ -f "$DEPS_APT/ready" ] && return 0
  mkdir -p "$DEPS_APT/parts" "$DEPS_APT/lists/partial" "$DEPS_APT/cache/archives/partial"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$DEPS_APT/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >"$DEPS_APT/parts/$(basename "$f" .list).list" || true
  done
  if ! apt-get "${DEPS_APT_OPTIONS[@]}" update >"$DEPS_WORK/logs/apt-source-update.log" 2>&1; then
    echo "deps: apt-get update of the source lists failed (log: $DEPS_WORK/logs/apt-source-update.log)" >&2
    return 1
  fi
  touch "$DEPS_APT/ready"
}

deps_fetch() {
  local pkg=$1 tarball top
  deps_apt_ready
  # Only the upstream tarball is used: the builds need no Debian patch, and a missing .debian.tar
  # (some packages answer 404 for it) must not stop the download of the .orig one.
  if ! ls "$DEPS_WORK/src/${pkg}"_*.orig.tar.* >/dev/null 2>&1; then
    (cd "$DEPS_WORK/src" && apt-get "${DEPS_APT_OPTIONS[@]}" source --download-only "$pkg") \
      >"$DEPS_WORK/logs/source-$pkg.log" 2>&1 || true
  fi
  # A security update's sources may not be served (404) where its binaries are: then the
  # release's own version of the package.
  if ! ls "$DEPS_WORK/src/${pkg}"_*.orig.tar.* >/dev/null 2>&1; then
    local release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$release" ] && (cd "$DEPS_WORK/src" && apt-get "${DEPS_APT_OPTIONS[@]}" source --download-only \
      "$pkg/$release") >>"$DEPS_WORK/logs/source-$pkg.log" 2>&1 || true
  fi
  tarball=$(cd "$DEPS_WORK/src" && ls "${pkg}"_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1)
  if [ -z "$tarball" ]; then
    echo "deps: no source tarball for $pkg (log: $DEPS_WORK/logs/source-$pkg.log)" >&2
    return 1
  fi
  top=$(tar tf "$DEPS_WORK/src/$tarball" | head -1 | cut -d/ -f1)
  [ -d "$DEPS_WORK/src/$top" ] || tar xf "$DEPS_WORK/src/$tarball" -C "$DEPS_WORK/src"
  echo "$DEPS_WORK/src/$top"
}

deps_step() {
  local name=$1 fn=$2 t0 rc=0
  [ -f "$DEPS_WORK/build/$name.stamp" ] && return 0
  t0=$(date +%s)
  # A subshell of its own, waited for, so errexit holds inside the step: on the left of || it
  # would be off for the whole step and a failed command would go unnoticed. For the same reason
  # deps_step itself is never called on the left of || or &&.
  (set -e; "$fn") >"$DEPS_WORK/logs/$name.log" 2>&1 &
  wait $! || rc=$?
  if [ $rc -ne 0 ]; then
    echo "deps: $name failed (log: $DEPS_WORK/logs/$name.log)" >&2
    tail -20 "$DEPS_WORK/logs/$name.log" >&2
    return 1
  fi
  printf 'deps: %-10s %4d s\n' "$name" $(($(date +%s) - t0)) >&2
  touch "$DEPS_WORK/build/$name.stamp"
}

deps_cache_dir() {
  local target=$1 key
  shift
  key=$(cat "$@" | sha256sum | cut -c1-16)
  echo "${SKYLOOM_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyloom-deps}/$target-$key"
}
