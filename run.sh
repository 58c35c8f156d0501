#!/usr/bin/env bash
# ./run.sh dispatchsim | drivesim
# Installs what is missing, builds in Release and starts the program from the
# folder that holds its files.
set -euo pipefail
cd "$(dirname "$0")"
prog="${1:-}"
case "$prog" in
  dispatchsim|drivesim) ;;
  *) echo "usage: ./run.sh dispatchsim|drivesim" >&2; exit 2 ;;
esac
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target "$prog" -j "$(nproc)"
cd "build/release/$prog"
exec "./$prog"
