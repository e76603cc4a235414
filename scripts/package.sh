#!/usr/bin/env bash
# Builds the Debian package of hartconf with CPack into build-package/ (or $BUILD_DIR) and checks
# it with lintian. Prints the path of the .deb as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-package}

scripts/install-deps.sh
# Debian's hardening flags (fortified functions, full RELRO, bind now), as a Debian build uses them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DHART_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" >&2
rm -f "$BUILD_DIR"/*.deb
(cd "$BUILD_DIR" && fakeroot cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/hartconf_*.deb)

# Errors fail the build; warnings are shown.
lintian --allow-root --fail-on error "$deb" >&2
echo "$deb"
