#!/usr/bin/env bash
# Runs every fuzz target (built by `cmake --preset asan && cmake --build build/asan`) for SECONDS
# each, one after the other. Each keeps its corpus in build/asan/corpus/TARGET, started from the
# seeds (real content files) and the earlier reproducers; an input that breaks a target is kept
# in fuzz/regressions/TARGET/, where the ordinary test build replays it from then on.
# Prints the executions and time per target; exits 1 when any target broke.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# libFuzzer ends a timed run without the process's clean-up, so the targets' scratch folders go
# into one of ours, removed at the end.
export TMPDIR=$PWD/build/asan/tmp
mkdir -p "$TMPDIR"
status=0
for target in SettingsFile Scene Art Script Ads Png ReplayFile; do
    corpus=build/asan/corpus/$target
    mkdir -p "$corpus" fuzz/regressions/$target
    cp -n fuzz/seeds/$target/* "$corpus"/ 2>/dev/null
    log=build/asan/$target.log
    ./build/asan/fuzz/fuzz_$target "$corpus" fuzz/regressions/$target -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=3072 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix=fuzz/regressions/$target/ >"$log" 2>&1
    code=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    time=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*')
    if [ $code -eq 0 ]; then
        echo "fuzz $target: ${runs:-?} executions in ${time:-$seconds} s, nothing found"
    else
        status=1
        echo "fuzz $target: BROKE after ${runs:-?} executions (exit $code); reproducer kept in fuzz/regressions/$target/"
        grep -m3 -E 'ERROR|SUMMARY|runtime error|deadly signal' "$log"
    fi
done
rm -rf "$TMPDIR"
exit $status
