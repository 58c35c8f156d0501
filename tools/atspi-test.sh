#!/usr/bin/env bash
# What a screen reader hears of both programs, through the real accessibility bus: an X server
# (Xvfb) and a D-Bus session of their own, in which the accessibility bus and its registry start
# on demand; tools/atspi-test.py starts the programs of the build given (default build/release)
# and reads them with pyatspi. Bounded in time: the whole run is stopped after two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[[ -x "$build/dispatchsim/dispatchsim" && -x "$build/drivesim/drivesim" ]] ||
  { echo "atspi-test: build the programs in $build first" >&2; exit 1; }
shift || true
# Without the bus, the X server or the reader's library there is nothing to test: status 77,
# which CTest reports as skipped (CI runs this script itself and so fails instead).
for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null ||
    { echo "atspi-test: $tool is not installed (tools/setup.sh)" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "atspi-test: python3-pyatspi is not installed (tools/setup.sh)" >&2; exit 77; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || { cat "$work/xvfb.log" >&2; exit 1; }

# The session's own settings and runtime folders, so that nothing of the user's is read or
# written; the buses' chatter goes to a log shown only on failure.
mkdir -m 700 "$work/runtime" "$work/home"
status=0
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
  DISPLAY=":$(head -1 "$work/display")" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  NO_AT_BRIDGE=0 timeout -k 5 120 \
  dbus-run-session -- /usr/bin/python3 tools/atspi-test.py "$build" "$@" 2>"$work/bus.log" ||
  status=$?
if ((status != 0)); then
  echo "== the buses and the programs said:" >&2
  grep -v 'Failed to set fd limit' "$work/bus.log" >&2 || true
fi
exit "$status"
