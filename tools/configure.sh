#!/usr/bin/env bash
# tools/configure.sh <preset> [cmake options...]
# Configures build/<preset> from its preset. A cache that an older checkout made with another
# generator is removed first (the presets build with Ninja), so the build folder stays usable.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
cache="build/$preset/CMakeCache.txt"
if [[ -f "$cache" ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "build/$preset was made with another generator: configuring it afresh"
  rm -rf "$cache" "build/$preset/CMakeFiles"
fi
cmake --preset "$preset" "$@"
