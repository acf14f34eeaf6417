#!/usr/bin/env bash
# Makes the README's pictures anew, docs/zelora.png (1x) and docs/zelora@2x.png (2x): the widget
# drawn off-screen on the demo feed, whose prices are made up. Run it after any change of look.
#   scripts/make-pictures.sh [BUILD_DIR]   (default: build-run, configured with the run preset if
#                                           missing; zelora and zelora-demo-feed are built first)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-"build-run"}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    [ "$build" = build-run ] || { echo "$build is not a configured build folder." >&2; exit 1; }
    cmake --preset run >/dev/null
fi
cmake --build "$build" --target zelora zelora-demo-feed >/dev/null

work=$(mktemp -d)
feed_pid=""
cleanup() {
    if [ -n "$feed_pid" ]; then
        kill "$feed_pid" 2>/dev/null || true
        wait "$feed_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A free port, which the feed names in its log.
"$build/tools/zelora-demo-feed" --port 0 >"$work/feed.log" 2>&1 &
feed_pid=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/feed.log")
    [ -n "$port" ] && break
    kill -0 "$feed_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "The demo feed did not start:" >&2
    cat "$work/feed.log" >&2
    exit 1
fi

# Settings and runtime folders of their own, so that no window position or row choice of the
# user's shows in the pictures.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export ZELORA_QUOTE_HOST="127.0.0.1:$port" ZELORA_COUNTER_HOST="127.0.0.1:$port"
export ZELORA_SITE_HOST="127.0.0.1:$port"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
for scale in 1 2; do
    picture=docs/zelora.png
    [ "$scale" = 1 ] || picture="docs/zelora@${scale}x.png"
    "$build/app/zelora" --snapshot "$work/picture.png" --scale "$scale"
    mv "$work/picture.png" "$picture"
    echo "$picture"
done
