#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
# ./test.sh --sanitize builds apart with AddressSanitizer and UBSan and runs
# the same tests there.
set -euo pipefail
VELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$VELMORA_ROOT/scripts_common.sh"

build_dir="$VELMORA_ROOT/build"
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$VELMORA_ROOT/build-sanitize"
  cmake_args=(-DVELMORA_SANITIZE=ON)
  # The Firebird client library is not instrumented and keeps its caches to the
  # end of the process: leaks are not ours to judge.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

velmora_install_packages
# The tests see the fonts of a clean machine, whatever else is installed here
# (ctest run by hand in the build folder later uses them too).
FONTCONFIG_FILE="$(velmora_pin_fonts "$build_dir/fonts")"
export FONTCONFIG_FILE
# The look tests run once more with DejaVu alone, where nothing stands in for
# the faces the program names: its texts must fit in whatever font it gets.
velmora_pin_fonts "$build_dir/fonts-bare" fonts-dejavu-core >/dev/null
velmora_build "$build_dir" -- "${cmake_args[@]}"

export QT_QPA_PLATFORM=offscreen
# The test run's own Firebird lock folder: it neither waits on nor blocks the
# user's own programs (ctest gives each test the same one).
export FIREBIRD_LOCK="$build_dir/firebird-lock"
mkdir -p -m 700 "$FIREBIRD_LOCK"
cd "$build_dir"
ctest -j"$(nproc)" --output-on-failure --timeout 600

# The benchmark once, small: it must run to its end and every path must give
# its floor's result; its times are not judged here (exit 1 = over budget).
bench_rc=0
"$build_dir/tools/velmora_bench" --employees 50 --runs 1 || bench_rc=$?
if [ "$bench_rc" -ne 0 ] && [ "$bench_rc" -ne 1 ]; then
  echo "velmora_bench failed (exit $bench_rc)" >&2
  exit 1
fi
