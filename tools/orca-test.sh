#!/usr/bin/env bash
# What a real screen reader (Orca) says of both programs: a D-Bus session of its own, in which
# the accessibility bus and its registry start on demand, and in it tools/orca-test.py, which
# starts an X server (Xvfb), Orca with no speech (what it would say is read from its debug log)
# and the programs of the build given (default build/release), and drives them with xdotool.
# Bounded in time: the whole run is stopped after four minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[[ -x "$build/dispatchsim/dispatchsim" && -x "$build/drivesim/drivesim" ]] ||
  { echo "orca-test: build the programs in $build first" >&2; exit 1; }
shift || true
# Without the reader, the bus or the X server there is nothing to test: status 77, which CTest
# reports as skipped (CI runs this script itself and so fails instead).
for tool in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher /usr/bin/orca \
  /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1; do
  [[ -e "$tool" ]] || command -v "$tool" >/dev/null ||
    { echo "orca-test: $tool is not installed (tools/setup.sh)" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "orca-test: python3-pyatspi is not installed (tools/setup.sh)" >&2; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A D-Bus session of its own, and the session's settings and runtime folders, so that nothing of
# the user's is read or written (Orca's settings included); the test starts its own X server.
# The buses' chatter goes to a log shown only on failure.
mkdir -m 700 "$work/runtime" "$work/home" "$work/tmp"
status=0
env -u WAYLAND_DISPLAY -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" ${ORCA_TEST_LOGS:+ORCA_TEST_LOGS="$ORCA_TEST_LOGS"} timeout -k 5 240 \
  dbus-run-session -- /usr/bin/python3 tools/orca-test.py "$build" "$@" 2>"$work/bus.log" ||
  status=$?
if ((status != 0)); then
  echo "== the X server, the buses and the programs said:" >&2
  grep -v 'Failed to set fd limit' "$work/bus.log" >&2 || true
fi
exit "$status"
