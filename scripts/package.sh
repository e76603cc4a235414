#!/usr/bin/env bash
# Builds the Debian package of hartconf (and its -dbgsym package) with CPack into build-package/
# (or $BUILD_DIR) and checks it with lintian. Standard output carries the path of the .deb alone;
# everything else goes to standard error. Extra arguments go to cmake, e.g.
#   scripts/package.sh -DHART_MAINTAINER="Name <name@example.com>" -DHART_HOMEPAGE=https://...
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-package}

# What building and checking the package needs, and no more (no sanitizers, test or bench tools).
PACKAGES=(
  build-essential cmake ninja-build pkg-config file
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools libgl-dev
  dpkg-dev fakeroot lintian
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >&2
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# Debian's hardening flags (fortified functions, full RELRO, bind now), as a Debian build uses them;
# their -g keeps the debug information that CPack splits into the -dbgsym package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DHART_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" >&2
cmake --build "$BUILD_DIR" --parallel "$(nproc)" >&2
rm -f "$BUILD_DIR"/*.deb "$BUILD_DIR"/*.ddeb
(cd "$BUILD_DIR" && fakeroot cpack -G DEB) >&2
deb=$(ls "$BUILD_DIR"/hartconf_*.deb)

# CPack 3.25 lists the -dbgsym package's files in md5sums by the staging folder's absolute paths
# and gives the package no documentation folder. Laid out again as debhelper lays out a dbgsym
# package: the debug files not executable, usr/share/doc/hartconf-dbgsym a link to hartconf's
# folder (a debug package holds debug files alone), md5sums relative to the root.
ddeb=$(ls "$BUILD_DIR"/hartconf-dbgsym_*.ddeb)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -R "$ddeb" "$tree"
find "$tree/usr/lib/debug" -type f -exec chmod 0644 {} +
mkdir -p "$tree/usr/share/doc"
ln -s hartconf "$tree/usr/share/doc/hartconf-dbgsym"
(cd "$tree" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
dpkg-deb --root-owner-group --build "$tree" "$ddeb" >&2

# Errors fail the build; warnings are shown.
lintian --allow-root --fail-on error "$deb" "$ddeb" >&2
echo "$deb"
