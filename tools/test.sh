#!/usr/bin/env bash
# Sets up the machine, builds everything for Windows x86_64 and i686, checks
# the machine type of every program and DLL, and runs every test under Wine.
# Tests run on x86_64 only: Wine here runs no 32-bit Windows programs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
deps_prefix="$(tools/setup.sh)"
cmake --preset cross -DHLVN_DEPS_PREFIX="$deps_prefix"

# The i686 tree is only built and checked. It builds at low priority beside
# the x86_64 build and the tests, taking the time the cores would idle in
# link steps and while the tests wait on Wine and the engine; its output is
# shown when it has ended.
mkdir -p build
x86_log=build/cross-x86.log
nice -n 19 bash -euo pipefail -c '
    deps_prefix_x86="$(tools/setup.sh i686-w64-mingw32)"
    cmake --preset cross-x86 -DHLVN_DEPS_PREFIX="$deps_prefix_x86"
    cmake --build --preset cross-x86
    python3 tools/check_pe_machine.py i386 build/cross-x86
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
echo "--- i686 tree (set-up, build and image check; full output in $x86_log)"
if ((x86_status == 0)); then
    grep -E '^\[deps\] (cached|timings)|i386 PE images' "$x86_log" || true
else
    tail -n 40 "$x86_log"
    echo "The i686 tree failed (exit code $x86_status)"
    status=1
fi
exit "$status"
