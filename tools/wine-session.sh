#!/usr/bin/env bash
# Starts or stops the Wine session of one test run: an Xvfb display, a freshly
# booted prefix and a persistent wineserver. Reads WINEPREFIX and DISPLAY.
#   wine-session.sh start   boot a fresh prefix on a running display
#   wine-session.sh stop    end the wineserver and the display
# With HLVN_NETNS, the session lives in that network namespace, made afresh at
# the start and removed at the stop: its own loopback, and an interface with
# a default route, without which Windows programs count the machine offline.
# The wineserver opens every socket of its programs, so it runs in there, as
# must every program of the session (test-lane sees to that).
# With HLVN_WINE_ENTER, Wine's programs run through that command (a 32-bit
# tree's emulation, tools/i686/emulation.sh run ...); the display stays here.
set -euo pipefail
: "${WINEPREFIX:?}" "${DISPLAY:?}"
netns="${HLVN_NETNS:-}"
if [[ -n $netns && "$(ip netns identify)" != "$netns" ]]; then
    case "${1:-}" in
    start)
        ip netns del "$netns" 2>/dev/null || true
        ip netns add "$netns"
        ip -n "$netns" link set lo up
        ip -n "$netns" link add hlvn0 type veth peer name hlvn1
        ip -n "$netns" addr add 10.203.0.1/24 dev hlvn0
        ip -n "$netns" link set hlvn0 up
        ip -n "$netns" link set hlvn1 up
        ip -n "$netns" route add default via 10.203.0.2 dev hlvn0
        exec ip netns exec "$netns" "$0" "$@"
        ;;
    stop)
        # Without the namespace (never started), the stop below still runs.
        if [[ -e /run/netns/$netns ]]; then
            status=0
            ip netns exec "$netns" "$0" "$@" || status=$?
            ip netns del "$netns" || status=1
            exit "$status"
        fi
        ;;
    esac
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
read -ra enter <<<"${HLVN_WINE_ENTER:-}"
state="${WINEPREFIX}.session"
display_number="${DISPLAY#:}"

stop_session() {
    "${enter[@]}" wineserver -k >/dev/null 2>&1 || true
    if [[ -f "$state/xvfb.pid" ]]; then
        local pid
        pid="$(cat "$state/xvfb.pid")"
        kill "$pid" >/dev/null 2>&1 || true
        # A display still going down would pass for a running one at the next
        # start and vanish under the new session.
        for _ in $(seq 50); do
            kill -0 "$pid" >/dev/null 2>&1 || break
            sleep 0.1
        done
        rm -f "$state/xvfb.pid"
    fi
}

start_display() {
    if [[ -S "/tmp/.X11-unix/X${display_number}" ]] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    rm -f "/tmp/.X${display_number}-lock" "/tmp/.X11-unix/X${display_number}"
    setsid Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [[ -S "/tmp/.X11-unix/X${display_number}" ]] && return
        sleep 0.1
    done
    echo "Xvfb did not start on $DISPLAY" >&2
    exit 1
}

case "${1:-}" in
start)
    mkdir -p "$state"
    stop_session
    rm -rf "$WINEPREFIX"
    start_display
    # The persistent server keeps every test process's start-up short; its
    # output and that of Wine's services stay off the test runner's pipes.
    setsid "${enter[@]}" wineserver -p </dev/null >/dev/null 2>&1 &
    env LC_ALL=zh_CN.UTF-8 "${enter[@]}" wineboot --init </dev/null >/dev/null 2>&1
    env LC_ALL=zh_CN.UTF-8 "${enter[@]}" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '微软雅黑' /t REG_SZ \
        /d 'WenQuanYi Micro Hei' /f </dev/null >/dev/null 2>&1
    env LC_ALL=zh_CN.UTF-8 "${enter[@]}" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft YaHei' /t REG_SZ \
        /d 'WenQuanYi Micro Hei' /f </dev/null >/dev/null 2>&1
    # Without a window manager (Xvfb), a window Wine leaves to one waits two
    # seconds for it on every hide; Wine then places its windows itself.
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        "${enter[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            </dev/null >/dev/null 2>&1
    fi
    # Wine ends its services and the desktop's shell about a second after the
    # last program of the prefix has ended, and the next program to open a
    # window then waits 10 s for the shell to come back. A program that never
    # ends (it reads a pipe that nothing writes to) keeps them up, as on a
    # desktop where the shell always runs; the stop's wineserver -k ends it.
    rm -f "$state/keeper"
    mkfifo "$state/keeper"
    setsid "${enter[@]}" wine cmd.exe /c "set /p keep=" <>"$state/keeper" >/dev/null 2>&1 &
    echo "Wine prefix $WINEPREFIX booted on display $DISPLAY"
    ;;
stop)
    stop_session
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
