#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root and runs it there, as a user of a clean
# machine would: `apt install ./zelora_*.deb`, then the demo feed, `zelora --once` and
# `zelora --snapshot`. Shows that the package declares every dependency. Needs root, debootstrap
# and a network path to a Debian mirror; takes a few minutes. Not part of the test suite.
#   scripts/check-install-debian12.sh [PACKAGE.deb]   (default: build/zelora_*.deb, made if missing)
#   DEBIAN_MIRROR   the mirror to bootstrap from (default: the first one this machine's apt uses)
#   KEEP_ROOT=1     keep the root folder afterwards
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root: debootstrap and chroot need it." >&2
    exit 1
fi
command -v debootstrap >/dev/null || { echo "debootstrap is missing; scripts/setup.sh --tests installs it." >&2; exit 1; }

deb="${1:-}"
if [ -z "$deb" ]; then
    if ! compgen -G 'build/zelora_*.deb' >/dev/null; then
        (cd build && cpack -G DEB)
    fi
    deb=$(find build -maxdepth 1 -name 'zelora_*.deb' -printf '%T@ %p\n' | sort -rn | head -n 1 | cut -d' ' -f2-)
fi
deb=$(realpath "$deb")
echo "== package: $deb"

mirror="${DEBIAN_MIRROR:-}"
if [ -z "$mirror" ]; then
    shopt -s nullglob
    sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    shopt -u nullglob
    mirror=$(grep -hv -- '-security' "${sources[@]}" 2>/dev/null \
        | sed -n -e 's/^URIs: *\([^ ]*\).*/\1/p' -e 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' \
        | head -n 1 || true)
fi
[ -n "$mirror" ] || { echo "No Debian mirror found; set DEBIAN_MIRROR." >&2; exit 1; }

root=$(mktemp -d /var/tmp/zelora-debian12.XXXXXX)
feed=""
cleanup() {
    if [ -n "$feed" ]; then
        kill "$feed" 2>/dev/null || true
        wait "$feed" 2>/dev/null || true
    fi
    # Whatever is still mounted inside (ours, or debootstrap's after a failure), innermost first;
    # and never cross into a mount while removing the folder.
    findmnt -rn -o TARGET | grep "^$root/" | sort -r | xargs -r -n 1 umount -l 2>/dev/null || true
    if [ "${KEEP_ROOT:-0}" = 1 ]; then
        echo "Root kept in $root"
    else
        rm -rf --one-file-system "$root"
        if [ -e "$root" ]; then echo "Could not remove all of $root" >&2; fi
    fi
}
trap cleanup EXIT

echo "== debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 \
    || { tail -n 20 "$root.log" >&2; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"

# A plain command, not a function: started in the background, its process id is the program's own.
in_root=(chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
         DEBIAN_FRONTEND=noninteractive)

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
# The root's _apt user cannot read the host's temporary folders; apt may as well fetch as root.
apt_options=(-o APT::Sandbox::User=root -qq)
"${in_root[@]}" apt-get "${apt_options[@]}" update
"${in_root[@]}" apt-get "${apt_options[@]}" install -y "/tmp/$(basename "$deb")" >/dev/null
"${in_root[@]}" dpkg-query -W zelora qt6-wayland

echo "== demo feed, zelora --once, zelora --snapshot"
"${in_root[@]}" zelora-demo-feed --port 0 >"$root/tmp/feed.log" 2>&1 &
feed=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$root/tmp/feed.log")
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    cat "$root/tmp/feed.log" >&2
    exit 1
fi
hosts=("ZELORA_QUOTE_HOST=127.0.0.1:$port" "ZELORA_COUNTER_HOST=127.0.0.1:$port"
       "ZELORA_SITE_HOST=127.0.0.1:$port")
status=0
"${in_root[@]}" "${hosts[@]}" zelora --once || status=$?
"${in_root[@]}" "${hosts[@]}" QT_QPA_PLATFORM=offscreen zelora --snapshot /tmp/zelora.png || status=$?
kill "$feed" 2>/dev/null || true
wait "$feed" 2>/dev/null || true
feed=""
if [ $status -ne 0 ]; then
    echo "FAILED: zelora ended with status $status on the fresh root." >&2
    exit 1
fi
if [ "$(head -c 8 "$root/tmp/zelora.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    echo "FAILED: the snapshot is not a PNG." >&2
    exit 1
fi
mkdir -p build
cp "$root/tmp/zelora.png" build/zelora-debian12.png
echo "== OK: installed and ran on a fresh Debian 12 root; snapshot in build/zelora-debian12.png"
