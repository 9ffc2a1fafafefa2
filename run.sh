#!/usr/bin/env bash
# Installs what is missing, builds the three programs, lays out the user-data
# folder and starts the planner.
set -euo pipefail
VELMORA_ROOT="$(cd "$(dirname "$0")" && pwd)"
. "$VELMORA_ROOT/scripts_common.sh"

velmora_install_packages
velmora_build "$VELMORA_ROOT/build" --target velmora_programs

datadir="${XDG_DATA_HOME:-$HOME/.local/share}/Tarnwick/Velmora"
mkdir -p "$datadir/debug" "$datadir/database"

exec "$VELMORA_ROOT/build/bin/velmora_demo" "$@"
