#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs, only those that are missing.
# Safe to run again: on a machine that has them all it installs nothing and
# needs neither root nor the network.
#
#   scripts/bootstrap.sh           what building and running the editor needs
#   scripts/bootstrap.sh --tests   that, and what the tests, the sanitizer
#                                  build, the benchmarks, fuzzing and the
#                                  package's checks need
#   ... --check                    only list what is missing (status 1 when
#                                  something is)
set -euo pipefail

# Real package names only: dpkg-query never reports a virtual package (one
# that other packages only provide) as installed.
editor_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
  libcups2-dev
  fonts-dejavu-core
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev time
  imagemagick poppler-utils
  cups-daemon cups-client cups-filters printer-driver-cups-pdf
  xvfb xauth xclip xdotool openbox
  desktop-file-utils shared-mime-info libglib2.0-bin xdg-utils libfile-mimeinfo-perl
  appstream lintian
)

tests=0
check=0
for arg in "$@"; do
  case "$arg" in
    --tests) tests=1 ;;
    --check) check=1 ;;
    *) echo "usage: scripts/bootstrap.sh [--tests] [--check]" >&2; exit 2 ;;
  esac
done

packages=("${editor_packages[@]}")
if [ "$tests" -eq 1 ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q " ok installed$"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$check" -eq 1 ]; then
  echo "bootstrap: missing ${missing[*]}"
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt or dpkg that holds the lock rather than fail at once.
$SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
