#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zelora need; quick when all
# of them are already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
    xvfb xauth xdotool x11-utils openbox fonts-liberation
    pkgconf libxcb-xfixes0-dev xcompmgr qt6-wayland weston
    help2man lintian appstream desktop-file-utils debootstrap
    ca-certificates openssl
    dbus-daemon at-spi2-core
)

# --tests: also what only the tests need. The screen reader the orca-labelled tests listen with,
# speaking through speech-dispatcher into libao's null driver.
if [[ " $* " == *" --tests "* ]]; then
    packages+=(
        orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4
        libglib2.0-bin dconf-gsettings-backend
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
