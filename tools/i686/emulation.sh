#!/usr/bin/env bash
# Runs programs in the 32-bit root file system of tools/i686/setup.sh, where
# Wine's i386 programs run under qemu-i386.
#   emulation.sh start ROOT NAME DIR...   set up the emulation NAME
#   emulation.sh run ROOT NAME COMMAND... run COMMAND in it, in the current folder
#   emulation.sh stop NAME                end it
# start makes a mount namespace of its own, held by a process that only
# waits (its id in /run/hlvn-i686/NAME.pid), in which ROOT has /proc, /sys,
# /dev and /tmp (the X displays' sockets) of the host, and each DIR (the
# checkout, the build tree) at its own path, so that a path means the same
# inside and outside; the host sees none of those mounts. It registers
# qemu-i386 with the kernel for i386 programs (binfmt_misc entry NAME, with
# the F flag: the kernel opens qemu when the entry is made, so it runs in the
# root file system too). stop ends every process of that namespace, with
# which the namespace goes, and removes the entry. Run as root.
set -euo pipefail
state_dir=/run/hlvn-i686
binfmt=/proc/sys/fs/binfmt_misc
# An i386 ELF program or shared object (e_ident class 32-bit, little-endian;
# e_type executable or shared; e_machine 3).
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# The mount namespace of the emulation NAME, when it is there: that of its
# holding process, if that still runs and is in a namespace other than this
# script's (a process id left from before a restart may name another process).
namespace_of() {
    local pid namespace
    pid="$(cat "$state_dir/$1.pid" 2>/dev/null)" || return 1
    [[ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" == "sleep infinity " ]] || return 1
    namespace="$(readlink "/proc/$pid/ns/mnt" 2>/dev/null)" || return 1
    [[ $namespace != "$(readlink /proc/self/ns/mnt)" ]] || return 1
    echo "$namespace"
}

stop() {
    local name=$1 namespace pid
    if [[ -e $binfmt/$name ]]; then echo -1 >"$binfmt/$name"; fi
    if namespace="$(namespace_of "$name")"; then
        for pid in $(ps -e -o pid=); do
            if [[ $(readlink "/proc/$pid/ns/mnt" 2>/dev/null) == "$namespace" ]]; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        done
    fi
    rm -f "$state_dir/$name.pid"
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
    mkdir -p "$state_dir"
    stop "$name"
    mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt"
    ready="$state_dir/$name.ready"
    rm -f "$ready"
    setsid unshare --mount --propagation private sh -euc '
        root=$1 ready=$2; shift 2
        mount -t proc proc "$root/proc"
        for fs in sys dev tmp; do mount --rbind "/$fs" "$root/$fs"; done
        for dir in "$@"; do mkdir -p "$root$dir"; mount --bind "$dir" "$root$dir"; done
        touch "$ready"
        exec sleep infinity' emulation "$root" "$ready" "$@" </dev/null >/dev/null 2>&1 &
    echo $! >"$state_dir/$name.pid"
    for _ in $(seq 100); do
        [[ -e $ready ]] && break
        sleep 0.1
    done
    [[ -e $ready ]] || {
        echo "the mount namespace of $name was not set up" >&2
        stop "$name"
        exit 1
    }
    rm -f "$ready"
    printf ':%s:M::%s:%s:%s:F\n' "$name" "$i386_magic" "$i386_mask" "$qemu" >"$binfmt/register"
    echo "emulation $name: $root"
    ;;
run)
    root=$2 name=$3
    shift 3
    exec nsenter --target="$(cat "$state_dir/$name.pid")" --mount -- \
        chroot "$root" /bin/sh -c 'cd "$0" && exec "$@"' "$PWD" "$@"
    ;;
stop)
    stop "$2"
    ;;
*)
    echo "usage: $0 start ROOT NAME DIR... | run ROOT NAME COMMAND... | stop NAME" >&2
    exit 2
    ;;
esac
