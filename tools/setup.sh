#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine (as
# root) and cross-builds the third-party libraries. Safe to run again: it
# installs only what is missing and reuses the library cache.
# Prints the prefix of the cross-built libraries as its last line: for
# x86_64, or for the target given as argument (i686-w64-mingw32).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
    cmake ninja-build ccache make perl python3 openssl ca-certificates dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev rapidjson-dev googletest
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    wine wine64 xvfb x11-utils xauth xdotool imagemagick fonts-wqy-microhei chromium chromium-l10n locales procps iproute2
    clang libclang-rt-14-dev libssl-dev libtinyxml-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    apt-get update >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

# Wine takes its Unix code page from this locale; without it every non-ASCII
# path or variable reaching a Windows program loses its high bits.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    echo "Generating the zh_CN.UTF-8 locale" >&2
    sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >&2
fi

"$here/deps/build-deps.sh" "$@" | tail -n 1
