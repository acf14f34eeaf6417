#!/bin/sh
# Peak memory of the widget with large bodies on both requests, against a run on a normal page.
# Usage: bench/body_memory/body_memory.sh BUILD_DIR [MIB]   (MIB defaults to 60)
set -eu
build=${1:?build directory}
mib=${2:-60}
probe="$build/bench/body_memory/body_memory"
zelora="$build/src/app/zelora"

normal=$("$probe" "$zelora" normal)
announced=$("$probe" "$zelora" "$mib")
endless=$("$probe" "$zelora" endless)

mibOf() { echo "$1" | awk '{ printf "%.1f", $1 / 1024 }'; }
echo "peak resident memory of the widget, one --snapshot run each"
echo "  normal page:                                   $(mibOf "$normal") MiB"
echo "  ${mib} MiB bodies on both requests:              $(mibOf "$announced") MiB" \
    "(+$(mibOf $((announced - normal))) MiB)"
echo "  endless bodies on both (cut at the 64 MiB bound): $(mibOf "$endless") MiB" \
    "(+$(mibOf $((endless - normal))) MiB)"
