# Shared by run.sh and test.sh: the Debian packages the build and the tests need.
# fonts-liberation2 gives metric twins of the faces the program names (Arial is
# Liberation Sans), so designed widths hold on every machine.
VELMORA_FONT_PACKAGES="fonts-dejavu-core fonts-liberation2"
VELMORA_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
 firebird3.0-server-core firebird3.0-server libfbclient2 firebird-dev firebird3.0-utils
 $VELMORA_FONT_PACKAGES fontconfig-config xdg-utils poppler-utils libssl-dev qt6-translations-l10n"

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

# Parallel compile jobs: one per core, but no more than the available memory
# holds (a compile job of this project peaks near 1 GB; 1.5 GB each leaves
# room for the linker and the desktop).
velmora_jobs() {
  local cores mem_kb by_mem
  cores=$(nproc 2>/dev/null || echo 1)
  mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  by_mem=$(( mem_kb / (1536 * 1024) ))
  [ "$by_mem" -lt 1 ] && by_mem=1
  [ "$by_mem" -lt "$cores" ] && cores=$by_mem
  echo "$cores"
}

# velmora_build BUILD_DIR [--target T...] [-- CMAKE_ARGS...]
# Without targets, everything (tests included) is built.
velmora_build() {
  local dir="$1"; shift
  local targets=() cmake_args=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --target) targets+=(--target "$2"); shift 2 ;;
      --) shift; cmake_args=("$@"); break ;;
      *) echo "velmora_build: unknown argument $1" >&2; return 2 ;;
    esac
  done
  cmake -S "$VELMORA_ROOT" -B "$dir" -G Ninja "${cmake_args[@]}" >/dev/null
  cmake --build "$dir" -j"$(velmora_jobs)" "${targets[@]}"
}

# velmora_pin_fonts DIR [PACKAGES]: a fontconfig of the project's own that sees
# only the font files of the font packages installed above (or of PACKAGES), so
# that the tests judge the fonts of a clean machine and not whatever else was
# installed by hand. It keeps the system's rules (aliases, hinting) and drops
# its font folders. Prints the configuration file's path.
velmora_pin_fonts() {
  local dir packages="${2:-$VELMORA_FONT_PACKAGES}" p f
  dir="$(realpath -m "$1")"   # fontconfig wants absolute folders
  rm -rf "$dir/files"
  mkdir -p "$dir/files" "$dir/cache"
  for p in $packages; do
    dpkg-query -L "$p" 2>/dev/null | grep -E '\.(ttf|otf|ttc|pfb)$' | while read -r f; do
      [ -f "$f" ] && ln -sf "$f" "$dir/files/"
    done
  done
  cat > "$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <reset-dirs/>
  <dir>$dir/files</dir>
  <cachedir>$dir/cache</cachedir>
</fontconfig>
CONF
  echo "$dir/fonts.conf"
}
