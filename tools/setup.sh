#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tablinum
# need, and only those that are missing, so that a second run costs seconds.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libsqlcipher-dev sqlcipher libmd-dev libjpeg-dev libgsf-1-dev
  libfreexl-dev
  mdbtools-dev
  pxlib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-zenhei qt6-translations-l10n
  fonts-arphic-uming fonts-arphic-ukai poppler-utils
  python3 python3-dbf python3-xlrd
  mdbtools
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
