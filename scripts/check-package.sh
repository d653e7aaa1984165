#!/usr/bin/env bash
# By hand, as root: installs the package from scripts/package.sh on a bare Debian bookworm root
# (debootstrap --variant=minbase, made afresh) as a user would, and checks it there
# (tests/packaging/installed-package-checks.sh says what). Prints how long it took.
# usage: scripts/check-package.sh [ROOT_FOLDER]   (default /tmp/tavorin-package-root)
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

arch=$(dpkg --print-architecture)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb=dist/tavorinprov3_${version}_${arch}.deb
tarball=dist/TavorinProV3-$version-linux-$arch.tar.gz
bundle_check=build/tests/tavorin-bundle-check
for needed in "$deb" "$tarball" "$bundle_check"; do
    [[ -f "$needed" ]] || { echo "check-package: $needed is missing: run scripts/package.sh first" >&2; exit 2; }
done

root=${1:-/tmp/tavorin-package-root}
mounts=(proc sys dev dev/pts)
unmount_all() { for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "$root/${mounts[i]}" 2>/dev/null || true; done; }
unmount_all
rm -rf --one-file-system "$root"

command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
mirror=$(sed -n 's/^URIs: //p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
echo "Making a bare Debian root in $root"
debootstrap --variant=minbase bookworm "$root" "${mirror:-http://deb.debian.org/debian}" >"$root.log" 2>&1 ||
    { echo "check-package: debootstrap failed, see $root.log" >&2; exit 1; }
echo "  $((SECONDS - started)) s"
# This machine's mirror, once: debootstrap's own sources.list would list it a second time.
if cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" 2>/dev/null; then
    rm -f "$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

trap unmount_all EXIT
for m in "${mounts[@]}"; do mount --bind "/$m" "$root/$m"; done

# Only the package, the portable archive, the checks and the host program go in; the host program
# must run on what the package pulled in (the checks say so when it cannot).
mkdir -p "$root/check"
cp "$deb" "$tarball" "$bundle_check" tests/packaging/installed-package-checks.sh "$root/check/"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    /bin/bash /check/installed-package-checks.sh "/check/$(basename "$deb")" "/check/$(basename "$tarball")"
echo "check-package: passed in $((SECONDS - started)) s"
