#!/usr/bin/env bash
# Runs programs in the 32-bit root file system of tools/i686/setup.sh, where
# Wine's i386 programs run under qemu-i386.
#   emulation.sh start ROOT NAME DIR...   set up the emulation NAME
#   emulation.sh run ROOT NAME COMMAND... run COMMAND in it, in the current folder
#   emulation.sh stop NAME                end it
# start makes a mount namespace of its own, kept in /run/hlvn-i686/NAME, in
# which ROOT has /proc, /sys, /dev and /tmp (the X displays' sockets) of the
# host, and each DIR (the checkout, the build tree) at its own path, so that
# a path means the same inside and outside; the host sees none of those
# mounts. It registers qemu-i386 with the kernel for i386 programs
# (binfmt_misc entry NAME, with the F flag: the kernel opens qemu when the
# entry is made, so it runs in the root file system too). stop ends every
# process of that namespace, removes the entry and lets the namespace go.
# Run as root.
set -euo pipefail
ns_dir=/run/hlvn-i686
binfmt=/proc/sys/fs/binfmt_misc
# An i386 ELF program or shared object (e_ident class 32-bit, little-endian;
# e_type executable or shared; e_machine 3).
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

stop() {
    local name=$1 ns="$ns_dir/$1"
    [[ -e $binfmt/$name ]] && echo -1 >"$binfmt/$name"
    if mountpoint -q "$ns" 2>/dev/null; then
        # Every process still in the namespace (a wineserver, the engine)
        # ends with it.
        local pid id
        id="$(cat "$ns.id" 2>/dev/null)"
        for pid in $(ps -e -o pid=); do
            if [[ -n $id && $(readlink "/proc/$pid/ns/mnt" 2>/dev/null) == "$id" ]]; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        done
        umount "$ns"
    fi
    rm -f "$ns" "$ns.id"
}

case "${1:-}" in
start)
    root=$2 name=$3
    shift 3
    qemu="$root/opt/qemu/usr/bin/qemu-i386"
    [[ -x $qemu ]] || {
        echo "no qemu-i386 in $root (tools/i686/setup.sh)" >&2
        exit 1
    }
    mkdir -p "$ns_dir"
    # A namespace can be kept only on a mount that does not share its
    # mounts with others.
    if ! mountpoint -q "$ns_dir"; then mount --bind "$ns_dir" "$ns_dir"; fi
    mount --make-private "$ns_dir"
    stop "$name"
    mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt"
    touch "$ns_dir/$name"
    unshare --mount="$ns_dir/$name" --propagation private sh -euc '
        root=$1; shift
        mount -t proc proc "$root/proc"
        for fs in sys dev tmp; do mount --rbind "/$fs" "$root/$fs"; done
        for dir in "$@"; do mkdir -p "$root$dir"; mount --bind "$dir" "$root$dir"; done' \
        emulation "$root" "$@"
    # The namespace's identity, by which stop finds the processes in it.
    nsenter --mount="$ns_dir/$name" readlink /proc/self/ns/mnt >"$ns_dir/$name.id"
    printf ':%s:M::%s:%s:%s:F\n' "$name" "$i386_magic" "$i386_mask" "$qemu" >"$binfmt/register"
    echo "emulation $name: $root"
    ;;
run)
    root=$2 name=$3
    shift 3
    exec nsenter --mount="$ns_dir/$name" -- chroot "$root" /bin/sh -c 'cd "$0" && exec "$@"' \
        "$PWD" "$@"
    ;;
stop)
    stop "$2"
    ;;
*)
    echo "usage: $0 start ROOT NAME DIR... | run ROOT NAME COMMAND... | stop NAME" >&2
    exit 2
    ;;
esac
