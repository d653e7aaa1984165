#!/usr/bin/env bash
# Screenshots of the Standalone application's window at 0.75x and 1.5x, with the generated demo
# playing through it so the meters move, taken on a virtual X server: docs/editor-0.75x.png and
# docs/editor-1.5x.png. Builds first if needed. Runs in a throwaway HOME; yours is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --screenshots
[[ -x build/TavorinProV3_artefacts/Release/Standalone/TavorinProV3 ]] || scripts/build.sh

app=$PWD/build/TavorinProV3_artefacts/Release/Standalone/TavorinProV3
home=$(mktemp -d /tmp/tavorin-screenshots-XXXXXX)
xvfb_pid= app_pid=

cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

# Sound without a sound card: ALSA's file plug-in plays the demo (a 24-bit WAV) into the input of
# a null device, and the Standalone's input is not muted.
build/tools/tavorin-demo "$home/demo.wav" --rate 48000 >/dev/null
cat >"$home/.asoundrc" <<EOF
pcm.!default {
    type plug
    slave { pcm "demo"; format S24_3LE; rate 48000; channels 2 }
}
pcm.demo {
    type file
    slave.pcm "null"
    file "/dev/null"
    infile "$home/demo.wav"
    format "raw"
}
EOF
mkdir -p "$home/.config/Application Support"
cat >"$home/.config/TavorinProV3.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="shouldMuteInput" val="0"/></PROPERTIES>
EOF

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$home/display" ]] && break; sleep 0.1; done
display=:$(cat "$home/display")

mkdir -p docs
for scale in 0.75 1.5; do
    cat >"$home/.config/Application Support/TavorinProV3.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="sizeRatio" val="$scale"/></PROPERTIES>
EOF
    HOME=$home DISPLAY=$display "$app" >/dev/null 2>&1 &
    app_pid=$!
    sleep 5 # opened, and the meters up to the music's level
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^TavorinProV3$' | head -n 1)
    DISPLAY=$display import -window "$window" "docs/editor-${scale}x.png"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    echo "  $PWD/docs/editor-${scale}x.png"
done
