#!/usr/bin/env bash
# Runs the performance benchmarks in Release and prints one table: each figure (the median of
# at least three runs), its ratio to the size before it, and the limit it must keep.
#   tools/bench.sh              build, then run everything
#   BENCH_NO_BUILD=1 tools/bench.sh
#   BENCH_RUNS=5 tools/bench.sh (runs per figure, at least 3)
# The fill-and-start figures come from fresh processes, one per run: the first fill of a
# program is what a user meets. Timings are only as quiet as the machine is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
runs="${BENCH_RUNS:-3}"
((runs >= 3)) || runs=3
if [[ -z "${BENCH_NO_BUILD:-}" ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j6 >/dev/null)
fi
model="$build/dispatchsim/bench/dispatchsim_model_bench"
window="$build/dispatchsim/bench/dispatchsim_window_bench"
runbench="$build/dispatchsim/bench/dispatchsim_run_bench"
logbench="$build/formkit/bench/formkit_log_bench"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# Median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# "<time> <unit>" of a benchmark's console line, in the unit asked for.
in_unit() {
  awk -v want="$1" '{t = $2; u = $3
    f["ns"] = 1e-6; f["us"] = 1e-3; f["ms"] = 1; f["s"] = 1e3
    printf "%.6g\n", t * f[u] / f[want]}'
}
# The value of a counter (name=value) in a console line; k and M suffixes expanded.
counter() {
  awk -v name="$1" '{for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) {
    v = substr($i, length(name) + 2); sub(/\/s$/, "", v); m = 1
    if (v ~ /k$/) {m = 1e3; sub(/k$/, "", v)} else if (v ~ /M$/) {m = 1e6; sub(/M$/, "", v)} else if (v ~ /G$/) {m = 1e9; sub(/G$/, "", v)}
    printf "%.6g\n", v * m}}'
}

rows=()  # "name|figure|unit|ratio|limit|verdict"
add_row() { rows+=("$1|$2|$3|$4|$5|$6"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a > 0) printf "%.2f", b / a; else print "-"}'; }
within() { awk -v v="$1" -v max="$2" 'BEGIN {print (v <= max) ? "ok" : "OVER"}'; }
atleast() { awk -v v="$1" -v min="$2" 'BEGIN {print (v >= min) ? "ok" : "UNDER"}'; }

# The model: medians of the repetitions.
"$model" --benchmark_filter='BM_Tick/|BM_DrainOneCar/|BM_Confirm/[0-9]+/1000$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null \
  | grep '_median' >"$out/model.txt"
model_time() { grep -E "^$1_median " "$out/model.txt" | in_unit "$2"; }

previous=""
for cars in 5000 10000 20000 40000; do
  t="$(model_time "BM_Tick/$cars" us)"
  r="-"; verdict="-"
  if [[ -n "$previous" ]]; then r="$(ratio "$previous" "$t")"; verdict="$(within "$r" 2.2)"; fi
  limit="<= 2.2x per doubling"
  if [[ $cars == 20000 ]]; then
    limit="< 1000 us, <= 2.2x"
    [[ "$(within "$t" 999.999)" == ok && "$verdict" != OVER ]] || verdict=OVER
  fi
  add_row "BM_Tick/$cars" "$t" us "$r" "$limit" "$verdict"
  previous="$t"
done

a="$(model_time BM_DrainOneCar/100000 ms)"; b="$(model_time BM_DrainOneCar/200000 ms)"
add_row BM_DrainOneCar/100000 "$a" ms - "" -
add_row BM_DrainOneCar/200000 "$b" ms "$(ratio "$a" "$b")" "<= 2.2x" "$(within "$(ratio "$a" "$b")" 2.2)"
a="$(model_time BM_Confirm/10000/1000 ms)"; b="$(model_time BM_Confirm/20000/1000 ms)"
add_row BM_Confirm/10000/1000 "$a" ms - "" -
add_row BM_Confirm/20000/1000 "$b" ms "$(ratio "$a" "$b")" "<= 2.2x" "$(within "$(ratio "$a" "$b")" 2.2)"

# A simulated day through the Simulation, one fresh process a run for its peak memory.
for ((i = 0; i < runs; i++)); do
  "$runbench" --benchmark_filter='BM_SimulatedDay/10000' 2>/dev/null | grep '^BM_SimulatedDay' >>"$out/day.txt"
done
day="$(in_unit ms <"$out/day.txt" | median)"
daypeak="$(counter peak_rss_MB <"$out/day.txt" | median)"
add_row "simulated day/10000 cars" "$day" ms - "<= 500 ms" "$(within "$day" 500)"
add_row "peak memory, simulated day" "$daypeak" MB - "" -
add_row "record per minute" "$(counter B_per_minute <"$out/day.txt" | median)" B - "<= 64 B" \
  "$(within "$(counter B_per_minute <"$out/day.txt" | median)" 64)"
add_row "record per order" "$(counter B_per_order <"$out/day.txt" | median)" B - "<= 16 B" \
  "$(within "$(counter B_per_order <"$out/day.txt" | median)" 16)"

# The windows: the first fill and start of a fresh process, and the repeated one.
for points in 1000 1414; do
  for ((i = 0; i < runs; i++)); do
    "$window" --points="$points" --benchmark_filter='BM_First' 2>/dev/null | grep '^BM_First' >>"$out/first$points.txt"
  done
  "$window" --points="$points" --benchmark_filter='^BM_RandomFillAndStart/' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null \
    | grep '_median' >"$out/again$points.txt"
done
first1000="$(in_unit ms <"$out/first1000.txt" | median)"
first1414="$(in_unit ms <"$out/first1414.txt" | median)"
again1000="$(in_unit ms <"$out/again1000.txt" | median)"
again1414="$(in_unit ms <"$out/again1414.txt" | median)"
peak1000="$(counter peak_rss_MB <"$out/first1000.txt" | median)"
peak1414="$(counter peak_rss_MB <"$out/first1414.txt" | median)"
add_row "first fill + start/1000" "$first1000" ms - "<= 40 ms" "$(within "$first1000" 40)"
add_row "first fill + start/1414" "$first1414" ms "$(ratio "$first1000" "$first1414")" "<= 2.2x" \
  "$(within "$(ratio "$first1000" "$first1414")" 2.2)"
add_row "fill + start again/1000" "$again1000" ms - "" -
add_row "fill + start again/1414" "$again1414" ms "$(ratio "$again1000" "$again1414")" "<= 2.2x" \
  "$(within "$(ratio "$again1000" "$again1414")" 2.2)"
add_row "peak memory, fill + start/1000" "$peak1000" MB - "<= 64 MB" "$(within "$peak1000" 64)"
add_row "peak memory, fill + start/1414" "$peak1414" MB - "" -

# The log memo, where its benchmark is built.
if [[ -x "$logbench" ]]; then
  for ((i = 0; i < runs; i++)); do
    "$logbench" 2>/dev/null | grep -E '^BM_Log(Append|Save)' >>"$out/log.txt" || true
  done
  for name in BM_LogAppend BM_LogSave; do
    grep -E "^$name" "$out/log.txt" >"$out/$name.txt" || true
    [[ -s "$out/$name.txt" ]] || continue
    t="$(in_unit ms <"$out/$name.txt" | median)"
    peak="$(counter peak_MB <"$out/$name.txt" | median)"
    limit="peak <= 300 MB"; verdict="$(within "${peak:-0}" 300)"
    if [[ $name == BM_LogSave ]]; then
      limit="< 1 s, peak <= 300 MB"
      [[ "$(within "$t" 999.999)" == ok ]] || verdict=OVER
    else
      rate="$(counter items_per_second <"$out/$name.txt" | median)"
      if [[ -n "$rate" && "$rate" != nan ]]; then
        limit=">= 200k lines/s, peak <= 300 MB"
        [[ "$(atleast "$rate" 200000)" == ok ]] || verdict=UNDER
      fi
    fi
    add_row "$name" "$t" ms - "$limit" "$verdict"
    add_row "$name peak memory" "${peak:-?}" MB - "" -
  done
else
  add_row "formkit_log_bench" - - - "not built: skipped" -
fi

printf '\n%-32s %12s %-4s %7s  %-34s %s\n' benchmark median unit ratio limit verdict
printf '%s\n' "------------------------------------------------------------------------------------------------------"
for row in "${rows[@]}"; do
  IFS='|' read -r name figure unit r limit verdict <<<"$row"
  printf '%-32s %12s %-4s %7s  %-34s %s\n' "$name" "$figure" "$unit" "$r" "$limit" "$verdict"
done
printf '\nmedians of %d runs; ratio: to the row above (the size before it)\n' "$runs"
