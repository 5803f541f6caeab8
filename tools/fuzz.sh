#!/usr/bin/env bash
# Builds the parsers' fuzz targets natively (clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for the given seconds,
# seeded from the tests' fixtures. Prints, per target, executions, seconds and
# findings; a finding's input is kept in build/fuzz/findings/<target>/ and
# fails the run.
#   tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$here/build/fuzz"
targets=(fuzz_order_text fuzz_config_ini fuzz_setting_xml fuzz_login_url)

cmake -S "$here/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

seed_folders() {
    case "$1" in
    fuzz_order_text) echo "$here/fuzz/seeds/order_text" ;;
    *) echo "$here/tests/launcher/settings/fixtures" ;;
    esac
}

status=0
printf '%-18s %12s %8s %9s\n' target executions seconds findings
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    log="$build/$target.log"
    run=0
    "$build/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" $(seed_folders "$target") >"$log" 2>&1 || run=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    took="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
    found="$(find "$findings" -type f | wc -l)"
    printf '%-18s %12s %8s %9s\n' "$target" "${executions:-?}" "${took:-?}" "$found"
    if ((run != 0 || found != 0)) || [[ -z $executions ]]; then
        echo "--- $target failed (exit code $run); its log: $log" >&2
        tail -n 30 "$log" >&2
        status=1
    fi
done
exit "$status"
