#!/usr/bin/env bash
# tools/golden-run.sh OLD_DISPATCHSIM NEW_DISPATCHSIM CITY.city.json
# Runs both builds of `dispatchsim --run` over a few seeds, car counts and lengths, with and
# without a log, and fails unless the log, statistics, orders, summary and printed words are
# the same bytes (the run's wall time, which differs from run to run, left out).
set -euo pipefail
old="$1"
new="$2"
city="$3"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
run() { # run <side> <case> [options...]
  local side="$1" name="$2"
  shift 2
  local dir="$out/$side/$name"
  mkdir -p "$dir"
  "${!side}" --run "$city" "$@" --stats "$dir/stats.csv" --orders-out "$dir/orders.csv" \
    --summary "$dir/summary.csv" >"$dir/stdout" 2>"$dir/stderr" || echo "exit $?" >>"$dir/stdout"
  # The wall time: the summary's last column and the printed line that gives it.
  sed -i -E 's/,[0-9.]+$//' "$dir/summary.csv"
  sed -i -E '/^Час прогону:/d' "$dir/stdout"
}
cases=(
  "day-10000-s1|--minutes 1440 --orders-per-hour 6000 --seed 1 --cars 10000 --log LOG"
  "day-10000-s2-nolog|--minutes 1440 --orders-per-hour 6000 --seed 2 --cars 10000"
  "day-300-s3|--minutes 1440 --orders-per-hour 2000 --seed 3 --cars 300 --log LOG"
  "week-40-s4|--minutes 10080 --orders-per-hour 300 --seed 4 --cars 40 --log LOG"
  "hour-3-s5|--minutes 60 --orders-per-hour 600 --seed 5 --cars 3 --log LOG"
)
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  options="${entry#*|}"
  for side in old new; do
    dir="$out/$side/$name"
    # shellcheck disable=SC2086
    run "$side" "$name" ${options//LOG/$dir/day.log}
  done
  if diff -r "$out/old/$name" "$out/new/$name" >/dev/null; then
    echo "same: $name ($(ls "$out/new/$name" | tr '\n' ' '))"
  else
    echo "DIFFERENT: $name"
    diff -r "$out/old/$name" "$out/new/$name" | head -5
    failed=1
  fi
done
exit "$failed"
