#!/usr/bin/env bash
# Builds (once) the root file system in which the 32-bit Windows programs run:
# Debian bookworm for amd64 with the i386 architecture added, Wine's 32-bit
# part (wine32:i386), the engine (Debian's 64-bit chromium), the zh_CN.UTF-8
# locale, and qemu-i386 from bookworm-backports' qemu-user, which runs the
# i386 Linux programs of Wine (tools/i686/emulation.sh hands them to it).
# This machine's processor runs no 32-bit code itself, so Wine's 32-bit half
# runs only under that full emulation; the host's own Wine stays as it is.
#
# The tree is kept in /var/cache/hlvn-i686/<key>/root, where <key> is a hash
# of this script, so a changed recipe builds a new one and an unchanged one is
# reused. Prints the tree's path as its last line; everything else goes to
# stderr. Run as root.
set -euo pipefail
exec 3>&1 1>&2

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
cache_root="${HLVN_I686_CACHE:-/var/cache/hlvn-i686}"
# Wine's libraries that its 32-bit part loads at run time only (so not among
# its package dependencies): X11 extensions of the display driver, fonts,
# and GnuTLS for Schannel (TLS of the statistics reports).
packages=(
    wine wine32:i386 libxrender1:i386 libxext6:i386 libxrandr2:i386 libxi6:i386
    libxcursor1:i386 libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386
    libfontconfig1:i386 libfreetype6:i386 libgnutls30:i386 libdbus-1-3:i386
    fonts-wqy-microhei chromium locales
)

log() { printf '[i686] %s\n' "$*"; }

for p in debootstrap; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' && continue
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$p"
done

key="$(sed -e '/^[[:space:]]*#/d' -e '/^[[:space:]]*$/d' "$script_path" | sha256sum | cut -c1-12)"
store="$cache_root/$key"
root="$store/root"
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9

started=$(date +%s)
if [[ -f "$root/.hlvn-complete" ]]; then
    log "cached: $root ($(($(date +%s) - started)) s)"
    echo "$root" >&3
    exit 0
fi

# A tree left half-built by an interrupted run is built again. debootstrap,
# and each command in the tree with /proc, /sys and /dev mounted for it, run
# in mount namespaces of their own: their mounts end with them, and nothing
# is ever mounted below the cache on the host.
work="$store.partial"
if findmnt -rn -o TARGET | grep -q "^$work/"; then
    log "$work has mounts below it; not removed"
    exit 1
fi
# The archives are the ones this machine's apt sources name: the one serving
# the machine's own release, and its security archive where one is set.
repository_of() {
    apt-get --print-uris update | sed -n -E "s#^'(.*)/dists/$1/InRelease'.*#\1#p" | head -n 1
}
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
mirror="$(repository_of "$codename")"
security_mirror="$(repository_of "$codename-security")"
if [[ -z $mirror ]]; then
    log "no Debian archive for $codename among this machine's apt sources"
    exit 1
fi

rm -rf "$work"
mkdir -p "$work"
log "debootstrap bookworm into $work/root"
unshare --mount --propagation private \
    debootstrap --variant=minbase --arch=amd64 bookworm "$work/root" "$mirror" >/dev/null

{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    echo "deb $mirror bookworm-backports main"
    if [[ -n $security_mirror ]]; then echo "deb $security_mirror bookworm-security main"; fi
} >"$work/root/etc/apt/sources.list"
cp /etc/resolv.conf "$work/root/etc/resolv.conf"
in_root() {
    unshare --mount --propagation private sh -c '
        root=$1; shift
        mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys" &&
            mount --rbind /dev "$root/dev" &&
            exec chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"' \
        in-root "$work/root" "$@"
}
in_root dpkg --add-architecture i386
in_root apt-get update >/dev/null
log "installing ${packages[*]}"
in_root apt-get install -y --no-install-recommends "${packages[@]}" >/dev/null
# Bookworm's own qemu 7.2 ignores MAP_FIXED_NOREPLACE, and every Wine process
# then spends about a minute reserving its address space; the backported one
# does not. Only the program is taken from the package, unpacked, so that
# no package script registers anything with the host's kernel.
log "unpacking qemu-i386 from bookworm-backports' qemu-user"
in_root sh -c 'cd /tmp && apt-get download qemu-user/bookworm-backports >/dev/null &&
    dpkg-deb -x qemu-user_*.deb /opt/qemu && rm qemu-user_*.deb'
[[ -x "$work/root/opt/qemu/usr/bin/qemu-i386" ]] || { log "qemu-user has no qemu-i386"; exit 1; }
if in_root ldd /opt/qemu/usr/bin/qemu-i386 >/dev/null 2>&1; then
    # A dynamic build finds its libraries in the tree, where it runs.
    in_root apt-get install -y --no-install-recommends -t bookworm-backports \
        $(in_root apt-cache depends -t bookworm-backports qemu-user |
            sed -n 's/^ *Depends: \([^<>]*\)$/\1/p' | sort -u) >/dev/null
fi
sed -i 's/^# *\(zh_CN\.UTF-8 UTF-8\)/\1/' "$work/root/etc/locale.gen"
in_root locale-gen >/dev/null
in_root apt-get clean
touch "$work/root/.hlvn-complete"
rm -rf "$store"
mv "$work" "$store"
log "built: $root ($(($(date +%s) - started)) s, $(du -sh "$root" | cut -f1))"
echo "$root" >&3
