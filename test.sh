#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
set -euo pipefail
VELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$VELMORA_ROOT/scripts_common.sh"

velmora_install_packages
velmora_build

export QT_QPA_PLATFORM=offscreen
cd "$VELMORA_ROOT/build"
ctest -j"$(nproc)" --output-on-failure --timeout 600
