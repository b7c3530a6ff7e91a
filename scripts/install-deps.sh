#!/usr/bin/env bash
# Installs, from Debian's packages, what a fresh Debian 12 machine lacks to build and test Deferro.
# Safe to run again: it installs only what is missing and says what it installs.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libicu-dev libplist-dev libpugixml-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libgmime-3.0-dev libmagic-dev python3-aiosmtpd openssl
  clang libclang-rt-14-dev clang-format
  libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-noto-color-emoji
  man-db groff-base bash-completion
  neomutt git-email libmailtools-perl
  libglib2.0-dev dbus
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
