#!/usr/bin/env bash
# Runs every test of the x86_64 build tree, three at a time: at most one that
# uses the display per test lane, the others beside them (see
# cmake/WineLanes.cmake). The tests mostly wait on Wine and the engine, so a
# third one fits beside the two lanes on two cores. A test that drives the
# engine, windows or input and failed its assertions is run once more, and
# counts as passed if it passes then; a time-out, a fault and any other test's
# failure fail the run (tools/retry_policy.py). The first try's log is kept
# beside ctest's, and tests that passed only on their second try are named.
#   tools/run-tests.sh [ctest options]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
results=build/cross/Testing/Temporary
console="$results/FirstTryConsole.log"
first_log="$results/FirstTry.log"
mkdir -p "$results"
rm -f "$results/LastTestsFailed.log" "$console" "$first_log"

ctest --preset cross -j3 "$@" | tee "$console"
status=${PIPESTATUS[0]}
if ((status == 0)); then
    exit 0
fi
cp "$results/LastTest.log" "$first_log"
display="$results/DisplayTests.txt"
ctest --preset cross -N -L '^display$' | sed -n 's/^ *Test *#[0-9]*: //p' >"$display"
echo "The first try's test log: $first_log"
if ! python3 tools/retry_policy.py "$console" "$first_log" "$display" >"$results/Retry.txt"; then
    exit 1
fi
mapfile -t retry <"$results/Retry.txt"
echo "Running again once: ${retry[*]}"
pattern="^($(IFS='|'; echo "${retry[*]}"))\$"
if ! ctest --preset cross -R "$pattern"; then
    echo "Failed twice: ${retry[*]}"
    exit 1
fi
echo "Passed only on the second try: ${retry[*]}"
