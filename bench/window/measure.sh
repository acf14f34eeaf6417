#!/usr/bin/env bash
# Measures the quote window against a bare Qt window in one run on one X server: start to first
# painted frame and peak memory, the busy indicator's CPU against repainting its region (both sides
# over the same number of frames), the main thread's share of a refresh of a 300 KB page,
# responsiveness while a server stays silent, and the idle and refreshing CPU of the real binary
# beside the bare window over a minute. The machine may be shared: read the ratios and medians, not
# single times.
#   measure.sh [BUILD_DIR]    (default: build; it must hold window_probe, zelora, zelora-demo-feed)
#   RUNS, INDICATOR_SECONDS, INDICATOR_ROUNDS, REFRESH_RUNS, SKIP_IDLE=1 tune or shorten the run.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${1:-build}"
probe=$(find "$build" -name window_probe -type f -perm -u+x | head -n 1)
widget=$(find "$build" -path '*app/zelora' -type f -perm -u+x | head -n 1)
feed=$(find "$build" -name zelora-demo-feed -type f -perm -u+x | head -n 1)
if [ -z "$probe" ] || [ -z "$widget" ] || [ -z "$feed" ]; then
    echo "Build window_probe, zelora and zelora-demo-feed in $build first." >&2
    exit 1
fi
probe=$(realpath "$probe")
widget=$(realpath "$widget")

# The demo feed on a free port: the widget's default source, with made-up prices.
feed_log=$(mktemp /tmp/measure-feed-XXXXXX.log)
"$feed" --port 0 >"$feed_log" 2>&1 &
feed_pid=$!
runtime_dir=""
cleanup() {
    kill "$feed_pid" 2>/dev/null || true
    wait "$feed_pid" 2>/dev/null || true
    rm -f "$feed_log"
    [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"
}
trap cleanup EXIT
port=""
for _ in $(seq 50); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$feed_log")
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "The demo feed did not start:" >&2
    cat "$feed_log" >&2
    exit 1
fi
export ZELORA_QUOTE_HOST="127.0.0.1:$port" ZELORA_COUNTER_HOST="127.0.0.1:$port"
export ZELORA_SITE_HOST="127.0.0.1:$port"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime_dir=$(mktemp -d /tmp/measure-runtime-XXXXXX)
    export XDG_RUNTIME_DIR="$runtime_dir"
fi

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); demo feed on port $port"

# Translucent windows need a 24-bit screen; xvfb-run's default is 8-bit.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    probe=$1 widget=$2 per_frame=$3
    echo; echo "== Start to first painted frame and peak memory (bare and zelora alternate)"
    "$probe" first-frame --runs "${RUNS:-20}" --stay 3000
    echo; echo "== Busy indicator: CPU against repainting a 24x24 region at 30 fps"
    "$probe" indicator --seconds "${INDICATOR_SECONDS:-5}" --rounds "${INDICATOR_ROUNDS:-5}"
    if [ "${SKIP_CALLGRIND:-0}" != 1 ] && command -v valgrind >/dev/null; then
        echo; echo "== Busy indicator under callgrind: main-thread instructions per frame"
        "$per_frame" "$probe"
    fi
    echo; echo "== A whole refresh of a 300 KB page: main-thread CPU"
    "$probe" refresh --runs "${REFRESH_RUNS:-30}" --size 307200
    echo; echo "== The main thread while a server accepts and never answers"
    "$probe" silent --seconds 3
    if [ "${SKIP_IDLE:-0}" != 1 ]; then
        echo; echo "== Idle and refreshing CPU of the real binary over a minute (takes 65 s)"
        "$probe" idle "$widget"
    fi
' _ "$probe" "$widget" "$PWD/bench/window/instructions_per_frame.sh" 2>&1 | grep --line-buffered -v '^QStandardPaths: '

echo
echo "demo feed: $(grep -c ' -> ' "$feed_log") requests served"
