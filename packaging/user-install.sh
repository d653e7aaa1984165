#!/bin/sh
# Installs TavorinProV3 from this folder for the current user, without root: the VST3 into ~/.vst3,
# the LV2 into ~/.lv2, the programs into ~/.local/bin, the menu entry, icon, manual pages and
# licences into ~/.local/share. With --uninstall it removes exactly those files again.
# Presets (~/.config/Application Support/VX Presets/TavorinV3) are never touched.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
share=${XDG_DATA_HOME:-$HOME/.local/share}
uninstall=false
[ "${1:-}" = --uninstall ] && uninstall=true

# Bundles and programs: each entry of the folder is replaced whole.
entries() {
    from=$1 to=$2
    for entry in "$here/$from"/*; do
        target="$to/$(basename "$entry")"
        rm -rf "$target"
        if $uninstall; then echo "Removed $target"; else mkdir -p "$to" && cp -R "$entry" "$target" && echo "  $target"; fi
    done
}

$uninstall || echo "Installed:"
entries lib/vst3 "$HOME/.vst3"
entries lib/lv2 "$HOME/.lv2"
entries bin "$HOME/.local/bin"

# Shared folders (applications, icons, man, doc): file by file.
(cd "$here/share" && find . -type f) | while read -r file; do
    target="$share/${file#./}"
    rm -f "$target"
    $uninstall && continue
    mkdir -p "$(dirname "$target")"
    cp "$here/share/$file" "$target"
done
if ! $uninstall; then
    # The desktop session's PATH may lack ~/.local/bin: the menu entry names the program in full.
    sed -i "s|^Exec=|Exec=$HOME/.local/bin/|" "$share"/applications/*TavorinProV3.desktop
    echo "  menu entry, icon and manual pages in $share"
fi
