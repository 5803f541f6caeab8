#!/usr/bin/env bash
# Runs every test of the x86_64 build tree, three at a time: at most one that
# uses the display per test lane, the others beside them (see
# cmake/WineLanes.cmake). The tests mostly wait on Wine and the engine, so a
# third one fits beside the two lanes on two cores. A test that drives the
# engine, windows or input (label "display") and fails is run once more and
# counts as passed if it passes then; any other failure fails the run. Tests
# that passed only on their second try are named at the end.
#   tools/run-tests.sh [ctest options]
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
failed_list=build/cross/Testing/Temporary/LastTestsFailed.log

if ctest --preset cross -j3 "$@"; then
    exit 0
fi
[[ -f $failed_list ]] || exit 1
mapfile -t failed < <(cut -d: -f2 "$failed_list")
mapfile -t display < <(ctest --preset cross -N -L '^display$' | sed -n 's/^ *Test *#[0-9]*: //p')
retry=()
for name in "${failed[@]}"; do
    if [[ " ${display[*]} " != *" $name "* ]]; then
        echo "Failed, and not run again (it drives no engine, window or input): $name"
        exit 1
    fi
    retry+=("$name")
done
echo "Running again once: ${retry[*]}"
pattern="^($(IFS='|'; echo "${retry[*]}"))\$"
if ! ctest --preset cross -R "$pattern"; then
    echo "Failed twice: $(cut -d: -f2 "$failed_list" | tr '\n' ' ')"
    exit 1
fi
echo "Passed only on the second try: ${retry[*]}"
