#!/usr/bin/env bash
# Installs the Debian packages that building and testing hartconf need.
# Idempotent and non-interactive: does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-l10n-tools
  qt6-tools-dev qt6-translations-l10n
  qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libgl-dev
  clang libclang-rt-14-dev
  libbenchmark-dev
  fonts-dejavu-core
  locales
  poppler-utils
  dpkg-dev fakeroot lintian desktop-file-utils appstream
  tshark
  zsh
  # the foreign slave pyhartsim (a checkout named by PYHARTSIM_DIR) runs on these
  python3-serial python3-attr
  # the public HART-IP client (a checkout named by HARTIP_CLIENT_DIR) reads its PDUs with this
  python3-construct
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# Tests type and print numbers under a Russian locale (decimal comma) as well as under C, and
# check hartcli's machine output under the English and German locales too.
Locales=(ru_RU en_US de_DE)
need_locale() { ! locale -a 2>/dev/null | grep -qix "$1.utf8"; }
make_locales() {
  for l in "${Locales[@]}"; do
    if need_locale "$l"; then
      $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8"
    fi
  done
}

if [ ${#missing[@]} -eq 0 ]; then
  make_locales
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
make_locales
