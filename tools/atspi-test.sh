#!/usr/bin/env bash
# What a screen reader hears of both programs, through the real accessibility bus: a D-Bus session
# of its own, in which the accessibility bus and its registry start on demand, and in it
# tools/atspi-test.py, which starts an X server (Xvfb) and the programs of the build given
# (default build/release) and reads them with pyatspi. Bounded in time: the whole run is stopped after two minutes.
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
trap 'rm -rf "$work"' EXIT

# A D-Bus session of its own, and the session's settings and runtime folders, so that nothing of
# the user's is read or written; the test starts its own X server. The buses' chatter goes to a
# log shown only on failure.
mkdir -m 700 "$work/runtime" "$work/home"
status=0
env -u WAYLAND_DISPLAY -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" timeout -k 5 120 \
  dbus-run-session -- /usr/bin/python3 tools/atspi-test.py "$build" "$@" 2>"$work/bus.log" ||
  status=$?
if ((status != 0)); then
  echo "== the X server, the buses and the programs said:" >&2
  grep -v 'Failed to set fd limit' "$work/bus.log" >&2 || true
fi
exit "$status"
