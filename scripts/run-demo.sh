#!/usr/bin/env bash
# Installs what building and running need (not the tests' tools), builds the widget and the bundled
# demo feed in build-run/, and runs the widget on the feed, whose prices are made up (NOT real
# quotes). The feed is stopped when the widget exits. Without a display the widget is shown
# off-screen once and its picture written to build-run/zelora-demo.png.
#   ZELORA_DEMO_PORT   port of the demo feed on 127.0.0.1 (default 18080)
set -euo pipefail
cd "$(dirname "$0")/.."

port="${ZELORA_DEMO_PORT:-18080}"
build="build-run"
feed=$build/tools/zelora-demo-feed
widget=$build/src/app/zelora
feed_log=$build/zelora-demo-feed.log
feed_pid=""

scripts/setup.sh
# The run preset leaves the tests and benchmarks out, so their packages are not needed. Its
# configure output (a warning that the manual pages are not made, say) matters only when it fails.
if ! configure_log=$(cmake --preset run 2>&1); then
    echo "$configure_log" >&2
    exit 1
fi
cmake --build --preset run --target zelora zelora-demo-feed
if [ ! -x "$widget" ] || [ ! -x "$feed" ]; then
    echo "The build did not produce $widget and $feed." >&2
    exit 1
fi

# The about page of a running demo feed names it; anything else on the port is not ours to use.
# shellcheck disable=SC2016 # $1 is expanded by the inner shell
feed_answers() {
    timeout 3 bash -c '
        exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
        printf "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n" >&3
        grep -q "Zelora demo feed" <&3' _ "$port" 2>/dev/null
}

# shellcheck disable=SC2016
port_in_use() {
    timeout 3 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1"' _ "$port" 2>/dev/null
}

stop_feed() {
    if [ -n "$feed_pid" ]; then
        kill "$feed_pid" 2>/dev/null || true
        wait "$feed_pid" 2>/dev/null || true
        echo "Demo feed stopped."
    fi
}

start_feed() {
    "$feed" --port "$port" >"$feed_log" 2>&1 &
    feed_pid=$!
    trap stop_feed EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    for _ in $(seq 50); do
        if feed_answers; then
            return 0
        fi
        if ! kill -0 "$feed_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "The demo feed did not start; see $feed_log:" >&2
    cat "$feed_log" >&2
    exit 1
}

if feed_answers; then
    echo "Using the demo feed already running on 127.0.0.1:$port."
elif port_in_use; then
    echo "Port $port on 127.0.0.1 is taken by something other than the demo feed;" \
        "free it or set ZELORA_DEMO_PORT." >&2
    exit 1
else
    start_feed
    echo "Demo feed running on http://127.0.0.1:$port/ (log: $feed_log)."
fi
echo "NOTE: the demo feed's prices are made up and drift randomly; they are NOT real quotes."

export ZELORA_QUOTE_HOST="127.0.0.1:$port"
export ZELORA_COUNTER_HOST="127.0.0.1:$port"
export ZELORA_SITE_HOST="127.0.0.1:$port"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$widget"
else
    snapshot="$PWD/$build/zelora-demo.png"
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): writing a snapshot instead."
    status=0
    QT_QPA_PLATFORM=offscreen "$widget" --snapshot "$snapshot" || status=$?
    if [ "$status" -eq 0 ] && [ -f "$snapshot" ]; then
        echo "Snapshot of the widget: $snapshot"
    else
        echo "The snapshot failed (exit status $status)." >&2
    fi
    exit "$status"
fi
