#!/usr/bin/env bash
# Installs the two packages that tools/package.sh built (as root, or through sudo), starts each
# installed program by its desktop entry's command in an empty folder under Xvfb, checks that
# its main window appears and that the program fails cleanly without a display and with a
# display that does not answer, opens a city file through the desktop entry's command as a file
# manager does, runs a city without windows and a sweep under GNU parallel, then removes the
# packages again.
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

# The window titled exactly $1 that program $2 (PID $3, its errors in file $4) shows within 30 s;
# otherwise the program is ended and the check fails.
window_of() {
  local window
  if ! window=$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name \
                  "^${1//./\\.}\$" 2>/dev/null | head -1) || [[ -z "$window" ]]; then
    echo "ci-install-test: $2 showed no window \"$1\"" >&2
    cat "$4" >&2
    kill "$3" 2>/dev/null || true
    return 1
  fi
  echo "$window"
}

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
  window=$(window_of "${titles[$prog]}" "$prog" "$pid" "$work/$prog.log")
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

# A city file opened as a file manager opens it: its type known to the system, named by the
# desktop entry, and the entry's command given the file. The recent cities it notes go to a
# settings folder of the check's own.
mime=application/x-dispatchsim-city+json
entry=/usr/share/applications/ua.vehiclesims.dispatchsim.desktop
grep -q "^MimeType=.*$mime;" "$entry" || { echo "ci-install-test: $entry names no $mime" >&2; exit 1; }
grep -q "^[0-9]*:$mime:\*\.city\.json" /usr/share/mime/globs2 ||
  { echo "ci-install-test: the mime database has no $mime for *.city.json" >&2; exit 1; }
city="$work/Lviv.city.json"
cat >"$city" <<'CITY'
{"format": "dispatchsim-city", "version": 1, "name": "Lviv", "cars": 3, "fee": 4, "points": 1,
 "distances": [[0, 6], [6, 0]]}
CITY
command=$(sed -n 's/^Exec=//p' "$entry" | head -1)
command=${command//%f/$city}
echo "== dispatchsim: '$command'"
(cd "$work" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" LC_ALL=C.UTF-8 \
   XDG_CONFIG_HOME="$work/config" $command) 2>"$work/city.log" &
pid=$!
title="Настройка конфігурацій — Lviv.city.json"
window=$(window_of "$title" dispatchsim "$pid" "$work/city.log")
echo "dispatchsim: \"$title\" is shown (window $window)"
kill -TERM "$pid"
wait "$pid" || true

# A bad city file: its message first, then the empty window, as without a file.
echo '{"format": "spreadsheet"}' >"$work/bad.city.json"
(cd "$work" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" LC_ALL=C.UTF-8 \
   XDG_CONFIG_HOME="$work/config" ${command//$city/$work/bad.city.json}) 2>"$work/bad.log" &
pid=$!
box=$(window_of dispatchsim dispatchsim "$pid" "$work/bad.log")
DISPLAY="$display" xdotool windowfocus --sync "$box" key Return
window=$(window_of "Настройка конфігурацій" dispatchsim "$pid" "$work/bad.log")
echo "dispatchsim: a bad city's message, then the empty window (window $window)"
kill -TERM "$pid"
wait "$pid" || true
# A run without windows from the installed program, with no display at all, and a sweep of two
# fleet sizes under GNU parallel appending to one summary.
echo "== dispatchsim --run, no display"
cat >"$work/Kyiv.city.json" <<'CITY'
{"format": "dispatchsim-city", "version": 1, "name": "Kyiv", "cars": 2, "fee": 3, "points": 3,
 "distances": [[0, 5, 7, 3], [5, 0, 4, 6], [7, 4, 0, 2], [3, 6, 2, 0]]}
CITY
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM dispatchsim --run Kyiv.city.json \
   --minutes 600 --orders-per-hour 30 --seed 5 --log run.log --stats run.csv >run.txt)
grep -q "Сума виручки" "$work/run.txt" || { echo "ci-install-test: no summary" >&2; exit 1; }
[[ "$(head -c 6 "$work/run.csv")" == "minute" && -s "$work/run.log" ]] ||
  { echo "ci-install-test: --run wrote no statistics or log" >&2; exit 1; }
tools/ci-sweep.sh dispatchsim
zgrep -q -- 'orders\\-per\\-hour' /usr/share/man/man1/dispatchsim.1.gz ||
  { echo "ci-install-test: the manual page does not document --run" >&2; exit 1; }
echo "dispatchsim --run: done without a display, its log and statistics written"
for page in /usr/share/man/uk/man1/dispatchsim.1.gz /usr/share/man/uk/man1/drivesim.1.gz; do
  [[ -f "$page" ]] || { echo "ci-install-test: no $page" >&2; exit 1; }
done

echo "== apt-get remove dispatchsim drivesim"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq dispatchsim drivesim >/dev/null
if dpkg-query -W -f='${Status}\n' dispatchsim drivesim 2>/dev/null | grep -q '^install ok installed'; then
  echo "ci-install-test: the packages are still installed" >&2
  exit 1
fi
echo "ci-install-test: both packages installed, started, shown and removed"
