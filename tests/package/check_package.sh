#!/usr/bin/env bash
# check_package.sh BUILD_DIR CPACK
#
# Makes the Debian package from BUILD_DIR the way the README does and checks it as a distribution
# would: lintian with no error and no warning, the AppStream metadata and the launcher valid with
# nothing to remark, the manual pages present with every option of --help and the sections that
# --help cannot give, and one version throughout.
set -uo pipefail
build_dir=$1
cpack=$2
skip=77

for tool in lintian appstreamcli desktop-file-validate dpkg-deb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh --tests installs it)"
        exit $skip
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A package directory of its own, so a run beside the README's `cpack` in BUILD_DIR disturbs nothing.
if ! (cd "$build_dir" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
deb=$(find "$work/out" -maxdepth 1 -name 'zelora_*.deb')
if [ ! -f "$deb" ]; then
    echo "FAIL: no zelora_*.deb in $work/out"
    exit 1
fi
echo "package: $(basename "$deb")"

# lintian warns on stderr that it runs as root; that is no finding about the package.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err"
status=$?
cat "$work/lintian.log"
if [ $status -ne 0 ] || grep -q '^[EW]: ' "$work/lintian.log"; then
    grep -v 'root privileges' "$work/lintian.err"
    fail "lintian reports errors or warnings (exit status $status)"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"

shopt -s nullglob
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
desktop=("$root"/usr/share/applications/*.desktop)
if [ ${#metainfo[@]} -ne 1 ] || [ ${#desktop[@]} -ne 1 ]; then
    fail "expected one AppStream file and one desktop file, found ${#metainfo[@]} and ${#desktop[@]}"
else
    if ! appstreamcli validate --no-net "${metainfo[0]}" >"$work/appstream.log" 2>&1 \
        || grep -q '^[EW]: ' "$work/appstream.log"; then
        cat "$work/appstream.log"
        fail "appstreamcli validate reports errors or warnings"
    fi
    # desktop-file-validate prints errors, warnings and hints alike; a clean file prints nothing.
    if ! desktop-file-validate "${desktop[0]}" >"$work/desktop.log" 2>&1 \
        || [ -s "$work/desktop.log" ]; then
        cat "$work/desktop.log"
        fail "desktop-file-validate has remarks"
    fi
    # Software centres find the launcher through the id; both must name the same file.
    id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "${metainfo[0]}")
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[0]}")
    [ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "AppStream file not named after id '$id'"
    [ "$launchable" = "$id.desktop" ] || fail "launchable '$launchable' is not '$id.desktop'"
    [ "$(basename "${desktop[0]}")" = "$id.desktop" ] || fail "desktop file not named '$id.desktop'"
    # The launcher must name the installed program, not a build path.
    grep -qx 'Exec=/usr/bin/zelora' "${desktop[0]}" || fail "launcher does not start /usr/bin/zelora"
fi

for program in src/app/zelora tools/zelora-demo-feed; do
    binary="$build_dir/$program"
    program=$(basename "$program")
    page="$root/usr/share/man/man1/$program.1.gz"
    if [ ! -f "$page" ]; then
        fail "no manual page for $program"
        continue
    fi
    zcat "$page" >"$work/$program.1"
    for section in OPTIONS ENVIRONMENT FILES 'EXIT STATUS'; do
        grep -q "^\.SH \"\?$section\"\?\$" "$work/$program.1" || fail "$program(1) lacks $section"
    done
    # help2man reads the include file byte by byte in the C locale and writes each byte of a
    # non-ASCII letter as '?': packaging/*.h2m spells them \[uXXXX], and no Turkish text may
    # come out as question marks.
    grep -n '??' "$work/$program.1" && fail "$program(1) shows letters as question marks"
    # Every long option the program itself lists (roff writes - as \-).
    while read -r option; do
        grep -qF -- "${option//-/\\-}" "$work/$program.1" || fail "$program(1) lacks $option"
    done < <(QT_QPA_PLATFORM=offscreen "$binary" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
done

version=$(dpkg-deb -f "$deb" Version)
program_version=$(QT_QPA_PLATFORM=offscreen "$build_dir/src/app/zelora" --version | awk '{print $NF}')
[ "$version" = "$program_version" ] || fail "package version $version, zelora --version $program_version"
zcat "$root/usr/share/doc/zelora/changelog.gz" | head -n 1 | grep -q "^zelora ($version) " \
    || fail "changelog does not start with version $version"
grep -q "<release version=\"$version\"" "${metainfo[0]:-/dev/null}" \
    || fail "AppStream has no release $version"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package checks passed"
