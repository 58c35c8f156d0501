#!/usr/bin/env bash
# ./run.sh dispatchsim | drivesim
# Installs what is missing, builds in Release and starts the program from the folder that holds
# its files.
set -euo pipefail
cd "$(dirname "$0")"
prog="${1:-}"
case "$prog" in
  dispatchsim|drivesim) ;;
  *) echo "usage: ./run.sh dispatchsim|drivesim" >&2; exit 2 ;;
esac
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "$prog: потрібен графічний сеанс, не задано ні DISPLAY, ні WAYLAND_DISPLAY /" \
       "a graphical session is needed: neither DISPLAY nor WAYLAND_DISPLAY is set" >&2
  exit 1
fi
tools/setup.sh
tools/configure.sh release >/dev/null
cmake --build --preset release --target "$prog" -j "$(nproc)"
cd "build/release/$prog"
exec "./$prog"
