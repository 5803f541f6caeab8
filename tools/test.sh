#!/usr/bin/env bash
# Sets up the machine, builds everything for Windows x86_64 and i686, checks
# the machine type of every program and DLL, and runs every test under Wine.
# Tests run on x86_64 only: Wine here runs no 32-bit Windows programs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
deps_prefix="$(tools/setup.sh)"
cmake --preset cross -DHLVN_DEPS_PREFIX="$deps_prefix"
cmake --build --preset cross
python3 tools/check_pe_machine.py x86-64 build/cross/bin
deps_prefix_x86="$(tools/setup.sh i686-w64-mingw32)"
cmake --preset cross-x86 -DHLVN_DEPS_PREFIX="$deps_prefix_x86"
cmake --build --preset cross-x86
python3 tools/check_pe_machine.py i386 build/cross-x86
tools/run-tests.sh "$@"
