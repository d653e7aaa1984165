#!/usr/bin/env bash
# Pictures of the editor at 0.75x, 1x and 1.5x and of the preset browser open, in fixed states
# (factory presets in a throwaway HOME, no audio, the pointer placed by XTest), written as PNG files
# into FOLDER. With --compare BEFORE, each picture is then compared with the one of the same name in
# BEFORE, pixel for pixel: prints the number of differing pixels per picture and writes a
# *-diff.png beside each picture that differs. Exits non-zero when any picture differs.
#
#   scripts/editor-snapshots.sh FOLDER [--compare BEFORE]
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 ]]; then
    echo "usage: $0 FOLDER [--compare BEFORE]" >&2
    exit 2
fi
folder=$(realpath -m "$1")
before=
if [[ "${2:-}" == "--compare" ]]; then
    before=$(realpath -m "${3:?--compare needs a folder}")
fi

scripts/deps.sh --screenshots
[[ -d build ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target tavorin_gui_tests

mkdir -p "$folder"
TAVORIN_SNAPSHOT_DIR=$folder xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/tests/tavorin_gui_tests --gtest_filter='EditorSnapshots.*' >/dev/null

ls "$folder"/*.png | grep -v -- '-diff\.png$'

[[ -z "$before" ]] && exit 0

status=0
for picture in "$folder"/*.png; do
    name=$(basename "$picture")
    [[ "$name" == *-diff.png ]] && continue
    if [[ ! -f "$before/$name" ]]; then
        echo "$name: missing in $before"
        status=1
        continue
    fi
    # AE: the number of pixels that differ at all (no fuzz).
    differing=$(compare -metric AE "$before/$name" "$picture" "$folder/${name%.png}-diff.png" 2>&1 >/dev/null || true)
    echo "$name: $differing pixels differ"
    if [[ "$differing" == "0" ]]; then
        rm -f "$folder/${name%.png}-diff.png"
    else
        status=1
    fi
done
exit $status
