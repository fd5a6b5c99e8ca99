#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the references need; does nothing when all are there.
set -euo pipefail
packages=(cmake g++ make pkg-config zlib1g-dev libminizip-dev libtiff-dev libgtest-dev libgmock-dev libbenchmark-dev
          proj-data proj-bin libproj-dev libgdal-dev gdal-data geographiclib-tools time python3-gdal gdal-bin
          qt6-base-dev xvfb xauth imagemagick python3
          clang libclang-rt-14-dev clang-format
          dpkg-dev file lintian appstream man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
