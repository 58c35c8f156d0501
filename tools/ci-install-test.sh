#!/usr/bin/env bash
# Installs the two packages that tools/package.sh built (as root, or through sudo), starts each
# installed program by its desktop entry's command in an empty folder under Xvfb, checks that
# its main window appears and that the program fails cleanly without a display and with a
# display that does not answer, then removes the packages again.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
mapfile -t debs < <(realpath build/package/packages/*.deb)
((${#debs[@]} == 2)) || { echo "ci-install-test: run tools/package.sh first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq dispatchsim drivesim \
    >/dev/null 2>&1 || true
}
trap cleanup EXIT

echo "== apt-get install ${debs[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${debs[@]}" >/dev/null

# A server of our own, on the first free display number it finds.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || { cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -1 "$work/display")"

# A display number that no server on this machine serves.
unserved=99
while [[ -e "/tmp/.X11-unix/X$unserved" ]]; do unserved=$((unserved + 1)); done
unserved=":$unserved"

declare -A titles=([dispatchsim]="Настройка конфігурацій" [drivesim]="Vorna Sedan")
for prog in dispatchsim drivesim; do
  entry="/usr/share/applications/ua.vehiclesims.$prog.desktop"
  # The command as a menu runs it: field codes (%f, %U, ...) dropped.
  command=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ *%[a-zA-Z]//g')
  folder=$(mktemp -d "$work/$prog.XXXX")
  echo "== $prog: '$command' in an empty folder"
  (cd "$folder" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
     LC_ALL=C.UTF-8 $command) 2>"$work/$prog.log" &
  pid=$!
  if ! window=$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name \
                  "^${titles[$prog]}\$" 2>/dev/null | head -1) || [[ -z "$window" ]]; then
    echo "ci-install-test: $prog showed no window \"${titles[$prog]}\"" >&2
    cat "$work/$prog.log" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  kill -0 "$pid" || { echo "ci-install-test: $prog ended" >&2; exit 1; }
  echo "$prog: main window \"${titles[$prog]}\" is shown (window $window)"
  kill -TERM "$pid"
  wait "$pid" || true

  set +e
  message=$(cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $command 2>&1)
  status=$?
  set -e
  if [[ $status -ne 1 || "$message" != *"графічний сеанс"*"graphical session"* ]]; then
    echo "ci-install-test: $prog without a display: status $status, \"$message\"" >&2
    exit 1
  fi
  echo "$prog without a display: status 1, \"$message\""

  set +e
  message=$(cd "$folder" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$unserved" \
              $command 2>&1)
  status=$?
  set -e
  if [[ $status -ne 1 || "$message" != "$prog: графічний сеанс DISPLAY=$unserved не відповідає"* ||
        "$message" == *$'\n'* ]]; then
    echo "ci-install-test: $prog with no server at $unserved: status $status, \"$message\"" >&2
    exit 1
  fi
  echo "$prog with no server at $unserved: status 1, \"$message\""
done
[[ -f /usr/share/drivesim/8.bmp ]] || { echo "ci-install-test: no pictures installed" >&2; exit 1; }

echo "== apt-get remove dispatchsim drivesim"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq dispatchsim drivesim >/dev/null
if dpkg-query -W -f='${Status}\n' dispatchsim drivesim 2>/dev/null | grep -q '^install ok installed'; then
  echo "ci-install-test: the packages are still installed" >&2
  exit 1
fi
echo "ci-install-test: both packages installed, started, shown and removed"
