#!/usr/bin/env bash
# Sets up the machine, builds everything for Windows x86_64 and i686, checks
# the machine type of every program and DLL, and runs every test under Wine:
# the x86_64 tree's, and the i686 tree's under emulation (tools/i686/).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
deps_prefix="$(tools/setup.sh)"
cmake --preset cross -DHLVN_DEPS_PREFIX="$deps_prefix"

# The i686 tree: its emulation's root file system, libraries, build, image
# check and tests, at low priority beside the x86_64 build and the tests,
# taking the time the cores would idle in link steps and while the tests
# wait on Wine and the engine; its output is shown when it has ended.
mkdir -p build
x86_log=build/cross-x86.log
nice -n 19 bash -euo pipefail -c '
    started=$(date +%s)
    emulation_root="$(tools/i686/setup.sh)"
    deps_prefix_x86="$(tools/setup.sh i686-w64-mingw32)"
    cmake --preset cross-x86 -DHLVN_DEPS_PREFIX="$deps_prefix_x86" \
        -DHLVN_EMULATION_ROOT="$emulation_root"
    cmake --build --preset cross-x86
    python3 tools/check_pe_machine.py i386 build/cross-x86/bin
    tests_started=$(date +%s)
    ctest --preset cross-x86 -j2
    echo "[i686] set-up and build $((tests_started - started)) s, tests $(($(date +%s) - tests_started)) s"
' >"$x86_log" 2>&1 &
x86_build=$!

status=0
cmake --build --preset cross || status=$?
if ((status == 0)); then
    python3 tools/check_pe_machine.py x86-64 build/cross/bin || status=$?
fi
if ((status == 0)); then
    tools/run-tests.sh "$@" || status=$?
fi

# A short run of each parser's fuzz target (tools/fuzz.sh runs them longer).
echo "--- fuzz targets, 20 s each"
tools/fuzz.sh 20 || status=1

x86_status=0
wait "$x86_build" || x86_status=$?
echo "--- i686 tree (set-up, build, image check and tests under emulation; full output in $x86_log)"
if ((x86_status == 0)); then
    grep -E '^\[(deps|i686)\] (cached|built|timings|set-up)|i386 PE images|tests passed' "$x86_log" || true
else
    tail -n 40 "$x86_log"
    echo "The i686 tree failed (exit code $x86_status)"
    status=1
fi
exit "$status"
