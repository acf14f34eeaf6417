#!/usr/bin/env bash
# Installs the Debian 12 packages Zelora needs; quick when all of them are already there.
#   scripts/setup.sh           what building and running the widget and the demo feed need
#   scripts/setup.sh --tests   that, and what the tests, sanitizers, fuzzers and package checks need
set -euo pipefail

# Building and running: compiler, CMake, Ninja, Qt with its platform plugins (X11 and offscreen),
# the fonts the window is laid out for, and the X11 extension the window's input shape uses. The
# demo feed needs nothing beyond Qt.
run_packages=(
    cmake ninja-build g++
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins fonts-liberation
    pkgconf libxcb-xfixes0-dev
)

# The tests and their tools: GoogleTest and Google Benchmark, the JSON reader the tests compare
# with, clang and its sanitizer and fuzzer runtimes, X servers, window managers and a compositor,
# Wayland, the accessibility bus, mock session and network managers for a private system bus, TLS
# certificates made at test time, and the package checks (cpack's dependency scan needs dpkg-dev
# and file). The screen reader the orca-labelled tests listen with speaks through speech-dispatcher
# into libao's null driver.
test_packages=(
    clang libclang-rt-14-dev qt6-base-private-dev
    libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev libsimdjson-dev
    xvfb xauth xdotool x11-utils openbox xcompmgr qt6-wayland weston
    dbus-daemon at-spi2-core python3-dbusmock
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4
    libglib2.0-bin dconf-gsettings-backend
    ca-certificates openssl
    help2man lintian appstream desktop-file-utils dpkg-dev file debootstrap
)

packages=("${run_packages[@]}")
case "${1:-}" in
"") ;;
--tests) packages+=("${test_packages[@]}") ;;
*)
    echo "usage: $0 [--tests]" >&2
    exit 64
    ;;
esac

# One query for all of them: a package apt has never heard of is missing too.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null \
    | awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
