#!/usr/bin/env bash
# A four-run sweep of fleet sizes under GNU parallel, as the README shows it, with the program of
# a build folder (default build/release) or the one on PATH: checks that every run appended one
# whole line to the shared summary, under one header.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/release/dispatchsim/dispatchsim}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A city of three points, as the configuration window would save it.
cat > "$work/city.city.json" <<'JSON'
{"format": "dispatchsim-city", "version": 1, "name": "Taxi", "cars": 5, "fee": 2, "points": 3,
 "distances": [[0, 5, 7, 3], [5, 0, 4, 6], [7, 4, 0, 2], [3, 6, 2, 0]]}
JSON

# No display: a run needs none.
env -u DISPLAY -u WAYLAND_DISPLAY parallel --will-cite --halt now,fail=1 \
  "$program" --run "$work/city.city.json" --minutes 1440 --orders-per-hour 120 --seed 1 \
  --cars {} --summary "$work/sweep.csv" '>' /dev/null ::: 1 2 5 10

header='cars,fee,points,minutes,orders,done,waiting,revenue,mean_wait_min,max_wait_min,city,city_file,orders_per_hour,seed,orders_file,picked_up,median_wait_min,p95_wait_min,cars_out_share,revenue_per_hour,confirmed_after_end,orders_beyond_end,wall_s'
[[ "$(head -n 1 "$work/sweep.csv")" == "$header" ]] || { echo "ci-sweep: bad header"; exit 1; }
[[ "$(wc -l < "$work/sweep.csv")" -eq 5 ]] || { echo "ci-sweep: expected 4 lines"; cat "$work/sweep.csv"; exit 1; }
cars="$(tail -n +2 "$work/sweep.csv" | cut -d, -f1 | sort -n | tr '\n' ' ')"
[[ "$cars" == "1 2 5 10 " ]] || { echo "ci-sweep: fleet sizes $cars"; exit 1; }
# Every line has all 23 fields (no text field here holds a comma).
awk -F, 'NR > 1 && NF != 23 { print "ci-sweep: line " NR " has " NF " fields"; bad = 1 } END { exit bad }' "$work/sweep.csv"
echo "ci-sweep: four runs under GNU parallel, one summary"
cat "$work/sweep.csv"
