#!/usr/bin/env bash
# Installs what is missing, then builds and tests through the CI presets of CMakePresets.json, where
# warnings are errors:
#   ci           every test (widget tests offscreen, X11 tests on a private Xvfb display);
#   ci-generic   the generic desktop build (-DZELORA_X11=OFF): its tests that need no X server, with
#                no display at all, and the widget as a client of the test's own headless weston;
#   ci-sanitize  the readers of outside input again under AddressSanitizer + UndefinedBehaviorSanitizer;
#   ci-fuzz      the libFuzzer targets for a bounded time each, one after the other.
# A preset that runs no test fails. Every skipped test is listed at the end with its reason: on the
# CI machine a skip is a fault to mend, not a pass.
# CMAKE_CXX_COMPILER_LAUNCHER in the environment (ccache, say) is used when set, never required.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests

jobs=$(nproc)
failed=0
skips=$(mktemp)
trap 'rm -f "$skips"' EXIT

build() {
    echo "== $1"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j"$jobs"
}

# The skipped tests of the last run in build directory $1, one line each with GoogleTest's reason.
list_skips() {
    local log="$1/Testing/Temporary/LastTest.log"
    [[ -f $log ]] || return 0
    awk '
        /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); grab = 0; next }
        /: Skipped$/ { grab = 1; reason = ""; next }
        grab && /^\[  SKIPPED \]/ {
            grab = 0
            print "  " name ": " (reason == "" ? "(no reason given)" : reason)
            next
        }
        grab && NF { reason = reason (reason == "" ? "" : " ") $0 }
    ' "$log"
}

# run_tests PRESET BUILD_DIR [WRAPPER...]: a failure is remembered, the other presets still run.
run_tests() {
    local preset=$1 dir=$2
    shift 2
    "$@" ctest --preset "$preset" -j"$jobs" || failed=1
    list_skips "$dir" >>"$skips"
}

build ci
run_tests ci build-ci xvfb-run -a -s "-screen 0 1280x1024x24"
build ci-generic
run_tests ci-generic build-ci-generic
jobs=1 run_tests ci-generic-wayland build-ci-generic
build ci-sanitize
run_tests ci-sanitize build-ci-asan
build ci-fuzz
# One fuzzer at a time: each one uses a core for its whole run.
jobs=1 run_tests ci-fuzz build-ci-fuzz

if [[ -s $skips ]]; then
    echo "== skipped tests"
    cat "$skips"
fi
exit "$failed"
