#!/usr/bin/env bash
# Runs the performance benchmarks in Release and prints one table: each figure (the median of
# at least three runs), its ratio to the size before it, and the limit it must keep.
#   tools/bench.sh              build, then run everything
#   BENCH_NO_BUILD=1 tools/bench.sh
#   BENCH_RUNS=5 tools/bench.sh (runs per figure, at least 3)
# Figures are read from Google Benchmark's JSON output: the median aggregate of repetitions in
# one process, or the median over fresh processes where the first run of a process is what a
# user meets (the first fill and start) or where a peak memory must be a benchmark's own (the
# log), through python3's json module. A benchmark or counter missing from the output stops the
# script with its name.
# Timings are only as quiet as the machine is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
runs="${BENCH_RUNS:-3}"
((runs >= 3)) || runs=3
if [[ -z "${BENCH_NO_BUILD:-}" ]]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j6 >/dev/null)
fi
model="$build/dispatchsim/bench/dispatchsim_model_bench"
citybench="$build/dispatchsim/bench/dispatchsim_city_bench"
window="$build/dispatchsim/bench/dispatchsim_window_bench"
runbench="$build/dispatchsim/bench/dispatchsim_run_bench"
logbench="$build/formkit/bench/formkit_log_bench"
encodebench="$build/formkit/bench/formkit_1251_bench"
operation="$build/dispatchsim/bench/dispatchsim_operation_bench"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# bench <json file> <binary> [arguments...]: one run of a benchmark binary, its results as JSON.
bench() {
  local json="$1"
  shift
  if ! "$@" --benchmark_out="$json" --benchmark_out_format=json >"$json.log" 2>&1; then
    echo "bench.sh: $* failed:" >&2
    cat "$json.log" >&2
    exit 1
  fi
}

# value <json file>... -- <benchmark> <field> [unit]: the benchmark's field in each file, one a
# line: "time" (real time, in the unit asked for) or a counter's name. The benchmark is named
# without the suffixes Google Benchmark adds (/real_time, /manual_time, /iterations:N); where
# repetitions were aggregated the median is taken. Exits 1, naming what is missing, when a file
# lacks it.
value() {
  python3 - "$@" <<'PY'
import json, re, sys
args = sys.argv[1:]
split = args.index("--")
files, (name, field, *unit) = args[:split], args[split + 1:]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def plain(run):
    return re.sub(r"(/(real_time|manual_time|iterations:\d+|repeats:\d+|threads:\d+))+$", "", run)
for path in files:
    with open(path) as f:
        entries = [b for b in json.load(f)["benchmarks"]
                   if plain(b.get("run_name", b["name"])) == name]
    medians = [b for b in entries if b.get("aggregate_name") == "median"]
    chosen = medians or [b for b in entries if b.get("run_type", "iteration") == "iteration"]
    if not chosen:
        sys.exit(f"bench.sh: no benchmark {name} in {path}")
    entry = chosen[0]
    if field == "time":
        print("%.6g" % (entry["real_time"] * scale[entry["time_unit"]] / scale[unit[0]]))
    elif field in entry:
        print("%.6g" % entry[field])
    else:
        sys.exit(f"bench.sh: benchmark {name} has no counter {field} in {path}")
PY
}

# Median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

rows=()  # "name|figure|unit|ratio|limit|verdict"
add_row() { rows+=("$1|$2|$3|$4|$5|$6"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a > 0) printf "%.2f", b / a; else print "-"}'; }
within() { awk -v v="$1" -v max="$2" 'BEGIN {print (v <= max) ? "ok" : "OVER"}'; }
atleast() { awk -v v="$1" -v min="$2" 'BEGIN {print (v >= min) ? "ok" : "UNDER"}'; }

# The model: medians of the repetitions in one process.
bench "$out/model.json" "$model" \
  --benchmark_filter='BM_Tick/|BM_TickMemoryFloor/20000|BM_DrainOneCar/|BM_Confirm/[0-9]+/1000$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true
model_time() { value "$out/model.json" -- "$1" time "$2"; }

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

floor="$(model_time BM_TickMemoryFloor/20000 us)"
r="$(ratio "$floor" "$(model_time BM_Tick/20000 us)")"
add_row "BM_Tick/20000 over its floor" "$floor" us "$r" "<= 3.5x BM_TickMemoryFloor" "$(within "$r" 3.5)"

a="$(model_time BM_DrainOneCar/100000 ms)"; b="$(model_time BM_DrainOneCar/200000 ms)"
add_row BM_DrainOneCar/100000 "$a" ms - "" -
add_row BM_DrainOneCar/200000 "$b" ms "$(ratio "$a" "$b")" "<= 2.2x" "$(within "$(ratio "$a" "$b")" 2.2)"
a="$(model_time BM_Confirm/10000/1000 ms)"; b="$(model_time BM_Confirm/20000/1000 ms)"
add_row BM_Confirm/10000/1000 "$a" ms - "" -
add_row BM_Confirm/20000/1000 "$b" ms "$(ratio "$a" "$b")" "<= 2.2x" "$(within "$(ratio "$a" "$b")" 2.2)"

# A simulated day through the Simulation, one fresh process a run for its peak memory.
day=()
for ((i = 0; i < runs; i++)); do
  bench "$out/day-$i.json" "$runbench" --benchmark_filter='BM_SimulatedRun/10000/1440$'
  day+=("$out/day-$i.json")
done
day_value() { value "${day[@]}" -- BM_SimulatedRun/10000/1440 "$@" | median; }
t="$(day_value time ms)"
add_row "simulated day/10000 cars" "$t" ms - "<= 500 ms" "$(within "$t" 500)"
add_row "peak memory, simulated day" "$(day_value peak_rss_MB)" MB - "" -
t="$(day_value B_per_minute)"
add_row "run record per minute, a day" "$t" B - "its block of 4096 rows ahead" -
# What a minute adds to the record as the run grows: a week's rows' bytes less a day's.
bench "$out/week.json" "$runbench" --benchmark_filter='BM_SimulatedRun/10000/10080$'
week_value() { value "$out/week.json" -- BM_SimulatedRun/10000/10080 "$@"; }
t="$(awk -v a="$(day_value record_rows_bytes)" -v b="$(week_value record_rows_bytes)" \
  -v m="$(day_value rows)" -v n="$(week_value rows)" 'BEGIN {printf "%.4g", (b - a) / (n - m)}')"
add_row "run record per added minute" "$t" B - "<= 64 B" "$(within "$t" 64)"
t="$(day_value B_per_order)"
add_row "run record per order" "$t" B - "<= 16 B" "$(within "$t" 16)"

# The windows: the first fill and start of a fresh process, and the repeated one.
for points in 1000 1414; do
  first=()
  for ((i = 0; i < runs; i++)); do
    bench "$out/first$points-$i.json" "$window" --points="$points" --benchmark_filter='BM_First'
    first+=("$out/first$points-$i.json")
  done
  bench "$out/again$points.json" "$window" --points="$points" --benchmark_filter='^BM_RandomFillAndStart/' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true
  values="$(value "${first[@]}" -- "BM_FirstRandomFillAndStart/$points" time ms)"
  declare "first$points=$(median <<<"$values")"
  values="$(value "${first[@]}" -- "BM_FirstRandomFillAndStart/$points" peak_rss_MB)"
  declare "peak$points=$(median <<<"$values")"
  values="$(value "$out/again$points.json" -- "BM_RandomFillAndStart/$points" time ms)"
  declare "again$points=$values"
done
add_row "first fill + start/1000" "$first1000" ms - "<= 40 ms" "$(within "$first1000" 40)"
add_row "first fill + start/1414" "$first1414" ms "$(ratio "$first1000" "$first1414")" "<= 2.2x" \
  "$(within "$(ratio "$first1000" "$first1414")" 2.2)"
add_row "fill + start again/1000" "$again1000" ms - "" -
add_row "fill + start again/1414" "$again1414" ms "$(ratio "$again1000" "$again1414")" "<= 2.2x" \
  "$(within "$(ratio "$again1000" "$again1414")" 2.2)"
add_row "peak memory, fill + start/1000" "$peak1000" MB - "<= 64 MB" "$(within "$peak1000" 64)"
add_row "peak memory, fill + start/1414" "$peak1414" MB - "" -

# The operation window at the fastest speed, one fresh process a run for its peak memory; the
# chart's redraw after a week.
operation_files=()
for ((i = 0; i < runs; i++)); do
  bench "$out/operation-$i.json" "$operation"
  operation_files+=("$out/operation-$i.json")
done
of_day() { value "${operation_files[@]}" -- BM_FastestDay/1000/10000/6000 "$@" | median; }
fastest="$(of_day time ms)"
chart="$(value "${operation_files[@]}" -- BM_ChartRedrawAfterWeek time ms | median)"
add_row "window day, fastest, log+chart" "$fastest" ms - "<= 3000 ms" "$(within "$fastest" 3000)"
for figure in "longest gap between events|max_gap_ms|ms|<= 50 ms|within 50" \
  "repaints of the log a second|repaints_per_s|/s|>= 20|atleast 20" \
  "peak memory, window day|peak_rss_MB|MB|<= 500 MB|within 500"; do
  IFS='|' read -r name key unit limit check <<<"$figure"
  figure_value="$(of_day "$key")"
  add_row "$name" "$figure_value" "$unit" - "$limit" "$(${check% *} "$figure_value" "${check#* }")"
done
add_row "chart redraw after a week" "$chart" ms - "< 16 ms" "$(within "$chart" 15.999)"

# A day's log lines to Windows-1251: the table against iconv(3), which it must beat by 0.6.
bench "$out/encode.json" "$encodebench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true
table="$(value "$out/encode.json" -- BM_Encode1251Table time ms)"
iconv="$(value "$out/encode.json" -- BM_Encode1251Iconv time ms)"
add_row "day's log to 1251, iconv" "$iconv" ms - "" -
add_row "day's log to 1251, table" "$table" ms "$(ratio "$iconv" "$table")" "<= 0.6x iconv" \
  "$(within "$(ratio "$iconv" "$table")" 0.6)"

# City files of a 1000-point city: opening and saving in the window, the file, and the peak
# memory of an opening above what the window already holds.
bench "$out/city.json" "$citybench" --benchmark_filter='BM_OpenCity/|BM_SaveCity/' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true
t="$(value "$out/city.json" -- BM_OpenCity/1000 time ms)"
add_row "open city/1000" "$t" ms - "<= 150 ms" "$(within "$t" 150)"
peak="$(value "$out/city.json" -- BM_OpenCity/1000 peak_above_window_MB)"
add_row "peak memory, open city/1000" "$peak" MB - "<= 40 MB above the window" "$(within "$peak" 40)"
t="$(value "$out/city.json" -- BM_SaveCity/1000 time ms)"
add_row "save city/1000" "$t" ms - "<= 150 ms" "$(within "$t" 150)"
size="$(value "$out/city.json" -- BM_SaveCity/1000 file_MB)"
add_row "city file/1000" "$size" MB - "<= 6 MB" "$(within "$size" 6)"
# The reading of that file in a process of its own, beside simdjson's walk of it.
bench "$out/read.json" "$citybench" --benchmark_filter='BM_ReadInFreshProcess/' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true
parse="$(value "$out/read.json" -- BM_ReadInFreshProcess/1000/simdjson time ms)"
t="$(value "$out/read.json" -- BM_ReadInFreshProcess/1000/program time ms)"
add_row "simdjson's walk, fresh process" "$parse" ms - "" -
add_row "read city/1000, fresh process" "$t" ms "$(ratio "$parse" "$t")" "<= 1.2x simdjson's walk" \
  "$(within "$(ratio "$parse" "$t")" 1.2)"

# The log memo, where its benchmark is built: each benchmark in processes of its own, so that
# its peak memory is its own.
if [[ -x "$logbench" ]]; then
  log_figures() { # <benchmark> <counter>...: the median of each over fresh processes
    local name="$1" files=() i counter values
    shift
    for ((i = 0; i < runs; i++)); do
      bench "$out/log-$i.json" "$logbench" --benchmark_filter="^$name/"
      files+=("$out/log-$i.json")
    done
    for counter in time "$@"; do
      values="$(value "${files[@]}" -- "$name" "$counter" ms)"
      median <<<"$values"
    done
  }
  log_figures BM_LogAppend peak_MB lines_per_s >"$out/figures.txt"
  { read -r t; read -r peak; read -r rate; } <"$out/figures.txt"
  verdict="$(within "$peak" 300)"
  [[ "$(atleast "$rate" 200000)" == ok ]] || verdict=UNDER
  add_row BM_LogAppend "$t" ms - ">= 200k lines/s, peak <= 300 MB" "$verdict"
  add_row "BM_LogAppend lines per second" "$(printf "%.0f" "$rate")" "/s" - "" -
  add_row "BM_LogAppend peak memory" "$peak" MB - "" -
  log_figures BM_LogSave peak_MB >"$out/figures.txt"
  { read -r t; read -r peak; } <"$out/figures.txt"
  verdict="$(within "$peak" 300)"
  [[ "$(within "$t" 999.999)" == ok ]] || verdict=OVER
  add_row BM_LogSave "$t" ms - "< 1 s, peak <= 300 MB" "$verdict"
  add_row "BM_LogSave peak memory" "$peak" MB - "" -
  log_figures BM_LogClear/1 peak_MB >"$out/figures.txt"
  { read -r t; read -r peak; } <"$out/figures.txt"
  add_row "BM_LogClear/1 (a reader on)" "$t" ms - "peak <= 300 MB" "$(within "$peak" 300)"
  add_row "BM_LogClear/1 peak memory" "$peak" MB - "" -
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
