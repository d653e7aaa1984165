#!/usr/bin/env bash
# Screenshots of the Standalone application's window at 0.75x and 1.5x, with the generated demo
# playing through it so the meters move, taken on a virtual X server: docs/editor-0.75x.png and
# docs/editor-1.5x.png, the preset browser, and the aliasing panel of the analysis
# (docs/oversampling-aliasing.png). Builds first if needed. Runs in a throwaway HOME; yours is not touched.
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

# The preset browser over the window at 1x, with the factory presets: a favourite marked with its
# heart, the Drums category open and the pointer on one of its presets. Positions are the design's;
# the window's content starts 4 pixels in and 30 down, below the title bar.
cat >"$home/.config/Application Support/TavorinProV3.settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="sizeRatio" val="1.0"/></PROPERTIES>
EOF
HOME=$home DISPLAY=$display "$app" >/dev/null 2>&1 &
app_pid=$!
sleep 5
window=$(DISPLAY=$display xdotool search --onlyvisible --name '^TavorinProV3$' | head -n 1)
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
content_x=$((X + 4)) content_y=$((Y + 30))
menu_x=$((content_x + 299)) menu_y=$((content_y + 51))
list_x=$((menu_x + 275))
category_y() { echo $((menu_y + 36 + 38 * $1 + 19)); }        # the middle of category row $1
preset_y() { echo $((menu_y + 36 + 38 * $1 + 32 * $2 + 16)); }  # preset $2 beside category row $1
point() { DISPLAY=$display xdotool mousemove "$1" "$2"; sleep 0.3; }
press() { point "$1" "$2"; DISPLAY=$display xdotool click 1; sleep 0.5; }
press $((content_x + 389)) $((content_y + 31))   # the preset name
press $((menu_x + 135)) "$(category_y 2)"         # Drums
press $((list_x + 270 - 47)) "$(preset_y 2 2)"    # the heart of its third preset: "Favorites" comes first
press $((menu_x + 135)) "$(category_y 3)"         # Drums, one row further down now
for step in 1 2 3 4 5; do point $((list_x + 40 + 20 * step)) "$(preset_y 3 1)"; done
DISPLAY=$display import -window root -crop "967x502+$content_x+$content_y" +repage docs/preset-browser.png
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "  $PWD/docs/preset-browser.png"

# The aliasing panel of the analysis (its last panel), for the README's section on oversampling.
HOME=$home build/tools/tavorin-render --analyze "$home/analysis.png" >/dev/null
convert "$home/analysis.png" -gravity South -crop 1500x548+0+0 +repage docs/oversampling-aliasing.png
echo "  $PWD/docs/oversampling-aliasing.png"
