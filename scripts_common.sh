# Shared by run.sh and test.sh: the Debian packages the build and the tests need.
VELMORA_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
 firebird3.0-server-core firebird3.0-server libfbclient2 firebird-dev firebird3.0-utils
 fonts-dejavu-core xdg-utils poppler-utils libssl-dev qt6-translations-l10n"

velmora_install_packages() {
  local missing=""
  for p in $VELMORA_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# velmora_build [BUILD_DIR [CMAKE_ARGS...]]
velmora_build() {
  local dir="${1:-$VELMORA_ROOT/build}"
  [ $# -gt 0 ] && shift
  cmake -S "$VELMORA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
