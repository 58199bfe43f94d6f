#!/usr/bin/env bash
# Configures a fresh build as the play command does, builds the program's target alone, installs
# it for /usr into a staging root, as a software centre needs it, and checks what a Linux desktop
# and a software centre take from there:
#   install_test.sh SOURCE_DIR CXX_COMPILER APP_ID DESKTOP_FILE_VALIDATE APPSTREAMCLI
# The build is a plain one whatever the calling build is, so a sanitizer build tests the same
# install; each run has a directory of its own, so two runs side by side do not meet.
set -euo pipefail
source_dir=$1 cxx=$2 id=$3 desktop_file_validate=$4 appstreamcli=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/nanten-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM
build=$work/build root=$work/root prefix=$work/root/usr

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DNANTEN_TESTS=OFF >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$build" --target nanten --parallel "$(nproc)" >"$work/build.log" ||
    { cat "$work/build.log"; exit 1; }
DESTDIR=$root cmake --install "$build" --prefix /usr

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

[[ -x $prefix/bin/nanten ]] || fail "bin/nanten is not an installed program"

# An icon theme PNG must be a PNG of its directory's size, read from the IHDR chunk.
for size in 16 32 64 128; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/nanten.png
    if [[ ! -f $png ]]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    header=($(od -An -v -tu1 -N24 "$png"))
    signature="${header[*]:0:8}"
    width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
    height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
    [[ $signature == "137 80 78 71 13 10 26 10" ]] || fail "$png is not a PNG"
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x${height}"
done

entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -f $entry ]] || fail "no desktop entry $id.desktop"
[[ -f $metainfo ]] || fail "no AppStream metadata $id.metainfo.xml"
# A validator may pass with warnings or hints: any line it prints beyond its verdict is a finding.
validate() {
    local out
    out=$("$@" 2>&1) || fail "$*"
    out=$(grep -v 'Validation was successful' <<<"$out" || true)
    [[ -z $out ]] || fail "$*: $out"
}
validate "$desktop_file_validate" "$entry"
validate "$appstreamcli" validate --no-net --pedantic --no-color "$metainfo"
validate "$appstreamcli" validate-tree --no-net --pedantic --no-color "$root"

# A software centre reads the catalogue that compose builds from an installed tree. The game must
# go in with its icon at the sizes a centre shows, and compose must raise no hint of any level:
# the full report prints every one between its progress lines.
catalogue=$work/catalogue
status=0
out=$("$appstreamcli" compose --no-net --no-color --print-report=full --prefix=/usr \
    --origin=nanten --result-root="$catalogue" "$root" 2>&1) || status=$?
out=$(grep -vxF -e "Processing directory: $root" -e 'Composing metadata...' -e 'Success!' \
    <<<"$out" || true)
[[ $status == 0 && -z $out ]] || fail "compose, status $status: $out"
swcatalog=$catalogue/usr/share/swcatalog
zgrep -q "<id>$id</id>" "$swcatalog/xml/nanten.xml.gz" 2>/dev/null ||
    fail "the catalogue does not hold $id"
for size in 64 128; do
    [[ -f $swcatalog/icons/nanten/${size}x${size}/$id.png ]] ||
        fail "the catalogue has no ${size}x${size} icon"
done

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "installed and valid"
