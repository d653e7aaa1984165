#!/usr/bin/env bash
# Makes the Debian package dist/tavorinprov3_<version>_<arch>.deb and the portable archive
# dist/TavorinProV3-<version>-linux-<arch>.tar.gz from the Release build (building first if needed),
# both from what `cmake --install` lays out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh >&2 # the paths of what it made are its only output

package=tavorinprov3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p dist

# Everything the package carries, stripped of symbols as Debian's binaries are.
root=$work/debian/$package # where dpkg-shlibdeps expects a package's files
DESTDIR=$root cmake --install build --prefix /usr >/dev/null
mapfile -t binaries < <(find "$root/usr/bin" "$root/usr/lib" -type f \( -path '*/usr/bin/*' -o -name '*.so' \))
strip --strip-unneeded --remove-section=.comment --remove-section=.note "${binaries[@]}"

# The portable archive: the same files below one folder, with the per-user install script.
portable=TavorinProV3-$version-linux-$arch
mkdir -p "$work/$portable"
cp -R "$root/usr/bin" "$root/usr/lib" "$root/usr/share" "$work/$portable/"
cp packaging/user-install.sh "$work/$portable/install.sh"
tar -C "$work" --owner=0 --group=0 --numeric-owner -czf "dist/$portable.tar.gz" "$portable"

# Debian keeps the GNU GPL once, in /usr/share/common-licenses, where the copyright file points.
rm "$root/usr/share/doc/$package/LICENSE"
install -D -m 644 packaging/lintian-overrides "$root/usr/share/lintian/overrides/$package"

# Dependencies from the libraries the binaries link (dpkg-shlibdeps wants a debian/ folder), and
# the X libraries JUCE opens at run time for the Standalone's window, which no binary names.
touch "$work/debian/control"
mkdir -p "$root/DEBIAN"
linked=$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')
opened_at_run_time="libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1"

cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: Tavorin Audio <support@tavorin.audio>
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Depends: $linked, $opened_at_run_time
Suggests: jackd
Section: sound
Priority: optional
Homepage: https://tavorin.audio
Description: analogue tape-machine effect: VST3 and LV2 plug-ins, Standalone
 TavorinProV3 runs audio through an analogue tape machine: input gain, low-pass
 and high-pass filters, bias saturation, a tape compressor, one of six tape
 machine types at two tape speeds, stereo crosstalk and output gain, with a
 gain lock that drives the tape harder at the same level. It comes with 36
 factory presets and keeps your own in your home folder.
 .
 This package installs the VST3 plug-in into /usr/lib/vst3 and the LV2
 plug-in into /usr/lib/lv2, where every host looks; the Standalone
 application with its menu entry; tavorin-render, which runs audio files
 through the effect or measures it, and tavorin-demo, which writes music to
 try it on.
CONTROL
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=dist/${package}_${version}_${arch}.deb
# gzip: most of the bytes are the embedded pictures, already compressed; xz would take five times
# as long for a package 13 % smaller.
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$deb" >/dev/null
echo "$PWD/$deb"
echo "$PWD/dist/$portable.tar.gz"
