#!/usr/bin/env bash
# usage: installed-package-checks.sh PACKAGE.deb PORTABLE.tar.gz   (as root, in a bare Debian root)
# Run by scripts/check-package.sh. A user had the per-user copy from the portable archive and a
# preset of their own; then the package goes in with apt-get, and it must: pull in nothing from a
# build, give hosts one plug-in after the per-user copy is removed, load and process audio in a
# host made from JUCE's hosting classes as VST3 and LV2, be listed by lv2ls, answer --help and
# man, open the Standalone's window from the menu entry's command, and leave nothing behind when
# purged, while the user's presets stay.
set -euo pipefail
deb=$1 tarball=$2
uri=https://tavorin.audio/plugins/TavorinProV3
user=listener
presets="/home/$user/.config/Application Support/VX Presets/TavorinV3"
export DEBIAN_FRONTEND=noninteractive
step() { echo "== $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
as_user() { runuser -u "$user" -- env HOME="/home/$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"; }
installed() { dpkg-query -W -f '${Package}\n' | sort; }
copies() { as_user /check/tavorin-bundle-check copies; }

apt-get update -q >/dev/null
useradd -m "$user"

step "the per-user copy from the portable archive, and a preset of the user's own"
as_user mkdir -p /home/$user/portable "$presets/User"
as_user tar -C /home/$user/portable -xzf "$tarball"
as_user sh -c 'exec /home/listener/portable/*/install.sh' >/dev/null
as_user sh -c "printf 'my own preset\n' >\"$presets/User/Mine.tvx\""
preset_sum=$(md5sum "$presets/User/Mine.tvx")

step "apt-get install $(basename "$deb")"
before=$(installed)
apt-get install -y -q "$deb" >/tmp/install.log 2>&1 || { cat /tmp/install.log; fail "apt-get install"; }
pulled=$(comm -13 <(echo "$before") <(installed))
echo "  pulled in $(echo "$pulled" | wc -l) packages: $(echo "$pulled" | tr "\n" " ")"
from_a_build=$(echo "$pulled" | grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|cmake|ninja-build|make|binutils|juce|build-essential|pkg-config|help2man)' || true)
[[ -z "$from_a_build" ]] || fail "pulled in build tools: $from_a_build"
missing_libraries=$(ldd /check/tavorin-bundle-check | grep 'not found' || true)
[[ -z "$missing_libraries" ]] || fail "the host program needs libraries the package did not pull in: $missing_libraries"

step "hosts find the plug-in twice, then once after install.sh --uninstall"
[[ $(copies | wc -l) == 4 ]] || { copies; fail "expected the per-user and the system VST3 and LV2"; }
as_user sh -c 'exec /home/listener/portable/*/install.sh --uninstall' >/dev/null
expected=$'VST3 /usr/lib/vst3/TavorinProV3.vst3\nLV2 /usr/lib/lv2/TavorinProV3.lv2'
[[ "$(copies)" == "$expected" ]] || { copies; fail "expected exactly the system's copies"; }
[[ "$(md5sum "$presets/User/Mine.tvx")" == "$preset_sum" ]] || fail "the user's preset changed"

step "a host made from JUCE's hosting classes loads the installed bundles and processes audio"
as_user /check/tavorin-bundle-check process VST3 /usr/lib/vst3/TavorinProV3.vst3
as_user /check/tavorin-bundle-check process LV2 /usr/lib/lv2/TavorinProV3.lv2

step "tools to look with: lilv-utils, man-db, xvfb, xauth, xdotool"
apt-get install -y -q --no-install-recommends lilv-utils man-db xvfb xauth xdotool >/dev/null 2>&1

step "lv2ls"
as_user lv2ls | grep -x "$uri" || fail "lv2ls does not list $uri"

step "tavorin-render --help, man tavorin-render"
as_user tavorin-render --help | head -n 3
as_user env MANPAGER=cat MANWIDTH=100 man tavorin-render | grep -q 'tavorin-render' || fail "man tavorin-render"
as_user env MANPAGER=cat man TavorinProV3 | grep -q 'preset folder' || fail "man TavorinProV3"

step "the Standalone from the menu entry's command, under Xvfb"
entry=/usr/share/applications/audio.tavorin.TavorinProV3.desktop
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[fFuUdDnNickvm]//g')
icon=$(sed -n 's/^Icon=//p' "$entry")
window_class=$(sed -n 's/^StartupWMClass=//p' "$entry") # how docks tie the window to the entry's icon
ls /usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null || fail "no icon named $icon"
as_user xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
    $command >/dev/null 2>&1 & app=\$!
    for _ in \$(seq 100); do
        window=\$(xdotool search --onlyvisible --class '^$window_class\$' 2>/dev/null | head -n 1) && [ -n \"\$window\" ] && break
        sleep 0.2
    done
    [ -n \"\$window\" ] && xdotool getwindowgeometry \"\$window\"
    found=\$?
    kill \$app; wait \$app 2>/dev/null
    exit \$found" || fail "no window of class $window_class opened"

step "apt-get remove --purge"
files=$(dpkg-query -L tavorinprov3 | grep -i tavorin)
apt-get remove --purge -y -q tavorinprov3 >/dev/null 2>&1
left=$(for f in $files; do [[ -e "$f" ]] && echo "$f"; done; find / -xdev \( -path /home -o -path /tmp -o -path /check -o -path /proc \) -prune -o -iname '*tavorin*' -print)
[[ -z "$left" ]] || fail "left behind: $left"
[[ "$(md5sum "$presets/User/Mine.tvx")" == "$preset_sum" ]] || fail "the user's preset changed"
echo "  nothing left; the user's presets are still there"
