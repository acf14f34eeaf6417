#!/usr/bin/env bash
# Installs what is missing, then builds and tests through the CI presets of CMakePresets.json, where
# warnings are errors:
#   ci           every test (widget tests offscreen, X11 tests on a private Xvfb display);
#   ci-generic   the generic desktop build (-DZELORA_X11=OFF): its tests that need no X server, with
#                no display at all, and the widget as a client of the test's own headless weston;
#   ci-sanitize  the readers of outside input again under AddressSanitizer + UndefinedBehaviorSanitizer;
#   ci-fuzz      the libFuzzer targets for a bounded time each, one after the other.
# CMAKE_CXX_COMPILER_LAUNCHER in the environment (ccache, say) is used when set, never required.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
build() {
    echo "== $1"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j"$jobs"
}

build ci
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset ci -j"$jobs"
build ci-generic
ctest --preset ci-generic -j"$jobs"
ctest --preset ci-generic-wayland
build ci-sanitize
ctest --preset ci-sanitize -j"$jobs"
build ci-fuzz
ctest --preset ci-fuzz
