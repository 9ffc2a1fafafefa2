#!/usr/bin/env bash
# Installs what is missing, builds, lays out the user-data folder and starts
# the planner.
set -euo pipefail
VELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$VELMORA_ROOT/scripts_common.sh"

velmora_install_packages
velmora_build

datadir="${XDG_DATA_HOME:-$HOME/.local/share}/Tarnwick/Velmora"
mkdir -p "$datadir/debug" "$datadir/database"

if [ -x "$VELMORA_ROOT/build/bin/velmora_demo" ]; then
  exec "$VELMORA_ROOT/build/bin/velmora_demo" "$@"
else
  echo "Built; the planner program is not part of this build yet."
fi
