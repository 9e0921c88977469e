#!/usr/bin/env bash
# Runs the libFuzzer targets (fuzz/<name>.cpp, built by the asan preset as
# tevra_fuzz_<name>) from their seed corpora fuzz/corpus/<name>/.
#
#   scripts/fuzz.sh smoke            about 25 s for all targets together; new inputs are
#                                    thrown away (scripts/test.sh runs this)
#   scripts/fuzz.sh long [SECONDS [RUNS] [NAME...]]
#                                    each target (or the NAMEd ones) for SECONDS (default 600),
#                                    or until it has run RUNS inputs when that comes first,
#                                    one target at a time; keeps what it finds in
#                                    build/asan/fuzz-corpus/<name>/
#   scripts/fuzz.sh list             the targets
#
# Each target prints the inputs it ran, the time, the inputs per second and its peak memory.
#
# A crash, sanitizer report, leak or hang (over 10 s for one input) stops the script with a
# failure; the input is kept in build/asan/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-smoke}
build=build/asan
smoke_budget=25
runs=-1

mapfile -t names < <(find fuzz -maxdepth 1 -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
if [ "$mode" = long ] && (($# > 3)); then
    names=("${@:4}")
fi
if ((${#names[@]} == 0)); then
    echo "No fuzz targets."
    exit 0
fi
if [ "$mode" = list ]; then
    printf '%s\n' "${names[@]}"
    exit 0
fi

[ -f "$build/CMakeCache.txt" ] || cmake --preset asan >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("tevra_fuzz_$n"); done
cmake --build --preset asan -j2 --target "${targets[@]}"

case "$mode" in
    smoke)
        seconds=$((smoke_budget / ${#names[@]}))
        ((seconds >= 3)) || seconds=3
        ;;
    long)
        seconds=${2:-600}
        runs=${3:--1}
        ;;
    *)
        echo "usage: scripts/fuzz.sh smoke | long [SECONDS [RUNS] [NAME...]] | list" >&2
        exit 2
        ;;
esac

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for n in "${names[@]}"; do
    seeds=fuzz/corpus/$n
    mkdir -p "$seeds"
    if [ "$mode" = long ]; then
        corpus=$build/fuzz-corpus/$n
    else
        corpus=$scratch/$n
    fi
    mkdir -p "$corpus"
    echo "== $n: ${seconds} s"
    # Wall and processor time: on a shared machine the inputs per processor second are the
    # figure that compares.
    TIMEFORMAT='%R %U %S'
    {
        # -reload=0: one target runs at a time, so no other process adds to its corpus.
        time "$build/fuzz/tevra_fuzz_$n" -max_total_time="$seconds" -runs="$runs" -timeout=10 \
            -rss_limit_mb=2048 -reload=0 -print_final_stats=1 -artifact_prefix="$artifacts/$n-" \
            "$corpus" "$seeds" 2>"$scratch/$n.log"
    } 2>"$scratch/$n.time" || {
        tail -n 60 "$scratch/$n.log" >&2
        echo "fuzz target $n failed; inputs in $artifacts/" >&2
        exit 1
    }
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$n.log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$scratch/$n.log")
    read -r wall user system <"$scratch/$n.time"
    awk -v n="$n" -v u="$units" -v w="$wall" -v c="$user + $system" -v r="$rss" \
        'BEGIN { split(c, p, " + "); c = p[1] + p[2]; if (w <= 0) w = 1; if (c <= 0) c = 1;
                 printf "%s: %d inputs in %.0f s, %.0f per second, %.0f per processor second, peak RSS %d MB\n",
                        n, u, w, u / w, u / c, r }'
done
echo "Fuzzing passed."
