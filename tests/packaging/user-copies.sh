#!/usr/bin/env bash
# usage: user-copies.sh REPOSITORY BUNDLE_CHECK VST3_BUNDLE LV2_BUNDLE   (run with a temporary HOME)
# `scripts/install.sh --uninstall` removes the per-user copies that scripts/install.sh makes, so a
# host then finds only the installed package's plug-in; it keeps every preset and every other file.
set -euo pipefail
repository=$1 bundle_check=$2 vst3_bundle=$3 lv2_bundle=$4
[[ "$HOME" == *tavorin-test-home-* ]] || { echo "run me with a temporary HOME" >&2; exit 2; }

presets="$HOME/.config/Application Support/VX Presets/TavorinV3"
mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin" "$presets/User"
cp -R "$vst3_bundle" "$HOME/.vst3/"
cp -R "$lv2_bundle" "$HOME/.lv2/"
printf '#!/bin/sh\n' >"$HOME/.local/bin/TavorinProV3"
printf '#!/bin/sh\n' >"$HOME/.local/bin/other-tool"
printf 'not a plug-in, and not ours\n' >"$HOME/.vst3/notes.txt" # a fake bundle would trip JUCE's scan
printf 'a preset of mine\n' >"$presets/User/Mine.tvx"
printf 'User/Mine\n' >"$presets/Favorites.txt"

copies_in_home() { "$bundle_check" copies | grep -c " $HOME/" || true; }
[[ $(copies_in_home) == 2 ]] || { echo "FAIL: the per-user VST3 and LV2 copies are not found before" >&2; exit 1; }
# After a host has run the plug-in, which writes the factory presets beside the user's own.
before=$(cd "$HOME" && find . -path './.config/*' -type f -exec md5sum {} + | sort)
[[ "$before" == *User/Mine.tvx* ]] || { echo "FAIL: the user's own preset is not there before" >&2; exit 1; }

"$repository/scripts/install.sh" --uninstall
"$repository/scripts/install.sh" --uninstall # nothing left to remove: still fine

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[[ $(copies_in_home) == 0 ]] || fail "a host still finds a per-user copy"
[[ ! -e "$HOME/.local/bin/TavorinProV3" ]] || fail "the per-user Standalone is still there"
for kept in .vst3/notes.txt .local/bin/other-tool; do
    [[ -e "$HOME/$kept" ]] || fail "removed $kept, which is not ours"
done
after=$(cd "$HOME" && find . -path './.config/*' -type f -exec md5sum {} + | sort)
[[ "$before" == "$after" ]] || fail "the preset folder changed"
exit $((failures > 0))
