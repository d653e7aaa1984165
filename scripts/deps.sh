#!/usr/bin/env bash
# Installs the Debian packages that building TavorinProV3 needs, and with --test what testing needs,
# with --screenshots what scripts/screenshots.sh needs.
# Uses apt-get as root, or through sudo; otherwise names the missing packages and stops.
set -euo pipefail

# fonts-manrope: the editor's embedded font, read from the installed package at build time.
# patch: applies the project's fixes (patches/juce) to the build's copy of JUCE's modules.
# build-essential's g++ brings the sanitizer runtimes (libasan8, libubsan1) the tests' second build links.
# help2man: the tools' manual pages are made from their --help at build time.
packages=(build-essential cmake ninja-build pkg-config juce-modules-source libfftw3-dev
          libgtest-dev libbenchmark-dev fonts-manrope patch help2man)
# lintian and desktop-file-utils: the tests check the Debian package and its menu entry.
# clang, libclang-rt-14-dev and lld: the sanitized build and the fuzz targets (libFuzzer).
case "${1:-}" in
    --test) packages+=(xvfb xauth fonts-dejavu-core libxtst-dev lintian desktop-file-utils
                       clang libclang-rt-14-dev lld) ;;
    --screenshots) packages+=(xvfb xauth fonts-dejavu-core imagemagick xdotool) ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}")
update=(apt-get update -q)

if [[ "$(id -u)" -eq 0 ]]; then
    "${update[@]}" && "${install[@]}"
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    sudo "${update[@]}" && sudo "${install[@]}"
else
    echo "Cannot install packages: not root and sudo is not available." >&2
    echo "Please install these Debian packages, then run this command again:" >&2
    echo "    apt-get install ${missing[*]}" >&2
    exit 1
fi
