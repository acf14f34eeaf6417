#!/usr/bin/env bash
# Makes the README's pictures anew. Drawn off-screen on the demo feed, whose prices are made up:
# docs/zelora.png (1x) and docs/zelora@2x.png (2x), the same with rows of the user's choice,
# docs/zelora_chosen_rows.png and docs/zelora_chosen_rows@2x.png, and with holdings,
# docs/zelora_holdings.png and docs/zelora_holdings@2x.png. Shown by the widget on a private
# X server with openbox and grabbed from its screen, the settings window's pages:
# docs/settings-window.png ("Genel"), docs/settings-rows.png ("Satırlar"),
# docs/settings-alerts.png ("Alarmlar") and docs/settings-holdings.png ("Varlıklar"). The chart
# window of gold, off-screen from a prepared day of quotes: docs/chart-window.png. The "Genel"
# page with each price provider chosen, off-screen: docs/settings_general_<provider>.png. The
# grabs need the tools of scripts/setup.sh --tests:
# Xvfb, openbox, xdotool, x11-utils, and GTK's Gdk for Python, which orca brings. Run it after any
# change of look.
#   scripts/make-pictures.sh [BUILD_DIR]   (default: build-run, configured with the run preset if
#                                           missing; zelora and zelora-demo-feed are built first)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-"build-run"}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    [ "$build" = build-run ] || { echo "$build is not a configured build folder." >&2; exit 1; }
    cmake --preset run >/dev/null
fi
cmake --build "$build" --target zelora zelora-demo-feed zelora-chart-picture \
    zelora-settings-picture >/dev/null

work=$(mktemp -d)
feed_pid=""
x_pids=()
cleanup() {
    for pid in "${x_pids[@]}" $feed_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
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
# snapshot NAME: docs/NAME.png and docs/NAME@2x.png, with the settings of XDG_CONFIG_HOME.
snapshot() {
    local scale picture
    for scale in 1 2; do
        picture="docs/$1.png"
        [ "$scale" = 1 ] || picture="docs/$1@${scale}x.png"
        "$build/src/app/zelora" --snapshot "$work/picture.png" --scale "$scale"
        mv "$work/picture.png" "$picture"
        echo "$picture"
    done
}
snapshot zelora

# The rows the README's "Choosing the rows" names: a Tam coin, the pound and silver. The same
# settings file serves the settings window below, whose "Satırlar" page then shows these choices.
mkdir -p "$work/config/Zelora"
printf '%s\r\n' '<?xml version="1.0" encoding="utf-8"?>' '<config>' \
    '  <board row1="TAMALTIN" row2="GBPTRY" row3="XAGGR"/>' >"$work/config/Zelora/Zelora.cfg"
cp "$work/config/Zelora/Zelora.cfg" "$work/rows.cfg"
printf '%s\r\n' '</config>' >>"$work/config/Zelora/Zelora.cfg"
snapshot zelora_chosen_rows

# The holdings the README's "Holdings" names: 12,5 g of gold and three çeyrek bought at 9.800 TL.
holdings=('  <holdings>' '    <h1 amount="12.5" symbol="GLDGR"/>'
    '    <h2 cost="9800" amount="3" symbol="CEYREKALTIN"/>' '    <h3 amount="1500" symbol="USDTRY"/>'
    '  </holdings>')
printf '%s\r\n' '<?xml version="1.0" encoding="utf-8"?>' '<config>' "${holdings[@]}" '</config>' \
    >"$work/config/Zelora/Zelora.cfg"
snapshot zelora_holdings

# The settings window on each of its pages: the rows chosen above, on "Alarmlar" a few rules,
# one of them unreadable, and the second one selected (Alt+A reaches the list, whose first row is
# then current), and on "Varlıklar" the holdings above, the second one selected (Alt+V). The window manager draws the frame the README shows; each grab is cut to it.
for tool in Xvfb openbox xdotool xprop xwininfo /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh --tests" >&2; exit 1; }
done
{ cat "$work/rows.cfg"; printf '%s\r\n' '  <alerts>' \
    '    <a1 side="satis" above="3000" symbol="GLDGR"/>' \
    '    <a2 side="alis" below="34.5" symbol="USDTRY"/>' \
    '    <a3 side="satis" above="5150.75" symbol="CEYREKALTIN"/>' \
    '    <a4 side="alis" above="bin" symbol="EURTRY"/>' \
    '  </alerts>' "${holdings[@]}" '</config>'; } >"$work/config/Zelora/Zelora.cfg"
# -displayfd: the server picks a free display and writes its number to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
x_pids+=($!)
display=""
for _ in $(seq 100); do
    display=$(tr -dc '0-9' <"$work/display")
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
x_pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
# Without ZELORA_QUOTE_HOST: the "Genel" page would show above the source field that the
# environment overrides it, with the feed's passing port. This widget needs no prices (the rows'
# lists show the chosen rows either way); it asks the quote host of the build, as a user's would.
env -u ZELORA_QUOTE_HOST "$build/src/app/zelora" 2>"$work/zelora.log" &
x_pids+=($!)
widget=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zelora$' | head -n1)
# The menu from the keyboard starts at its first entry: down twice is "Ayarlar…".
xdotool windowfocus --sync "$widget" key --delay 200 shift+F10 Down Down Return
settings=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zelora Ayarları$' | head -n1)
sleep 1

# grab PICTURE: the settings window with its frame, from the screen.
grab() {
    local left right top bottom info X Y WIDTH HEIGHT
    read -r left right top bottom < <(xprop -id "$settings" _NET_FRAME_EXTENTS | tr -dc '0-9 \n')
    # xwininfo, not xdotool: xdotool adds the frame to a framed window's position once more.
    info=$(xwininfo -id "$settings")
    field() { sed -n "s/^ *$1: *\([0-9]*\)$/\1/p" <<<"$info"; }
    X=$(field 'Absolute upper-left X') Y=$(field 'Absolute upper-left Y')
    WIDTH=$(field Width) HEIGHT=$(field Height)
    /usr/bin/python3 - "$((X - left))" "$((Y - top))" "$((WIDTH + left + right))" \
        "$((HEIGHT + top + bottom))" "$1" <<'PY'
import sys
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk
x, y, width, height = (int(v) for v in sys.argv[1:5])
Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y, width, height).savev(sys.argv[5], "png", [], [])
PY
    echo "$1"
}

# Ctrl+Tab turns to the next page; each page is given a second to be drawn before its grab.
grab docs/settings-window.png
xdotool windowfocus --sync "$settings" key --delay 200 ctrl+Tab
sleep 1
grab docs/settings-rows.png
xdotool windowfocus --sync "$settings" key --delay 200 ctrl+Tab alt+a Down
sleep 1
grab docs/settings-alerts.png
xdotool windowfocus --sync "$settings" key --delay 200 ctrl+Tab alt+v Down
sleep 1
grab docs/settings-holdings.png

# The chart window from a prepared history: a made-up day of gold, a quote a minute from 09:00 to
# 17:30 Istanbul time, in the history's own format.
mkdir -p "$work/state"
awk 'BEGIN {
    OFS = "\t"
    print "# Zelora price history 1: time", "symbol", "buy", "sell"
    for (m = 0; m <= 510; m++) {
        sell = 5800 + 24 * sin(m / 70) + 7 * sin(m / 9) + m * 0.03
        printf "2026-12-15T%02d:%02d:00+03:00\tGLDGR\t%.2f\t%.2f\n", 9 + int(m / 60), m % 60,
            sell - 22.28, sell
    }
}' >"$work/state/history.tsv"
QT_QPA_PLATFORM=offscreen "$build/tools/zelora-chart-picture" "$work/state" GLDGR \
    2026-12-15T17:30:00+03:00 docs/chart-window.png
echo docs/chart-window.png

# The "Genel" page as each provider's choice leaves it: the interval list open to the live feeds
# only, "Adres" for "Özel adres" only.
for provider in altinkaynak truncgil tcmb page demo; do
    QT_QPA_PLATFORM=offscreen "$build/tools/zelora-settings-picture" "$provider" \
        "docs/settings_general_$provider.png"
    echo "docs/settings_general_$provider.png"
done
